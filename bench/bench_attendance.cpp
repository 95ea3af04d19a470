// The clock import and the month grid at the size of a large employer: a clock file of
// 100,000 punches of 2,000 employees (2 % of them with codes no employee has, 5 % already
// stored) transferred through the import window, against the server's own bulk load
// (LOAD DATA LOCAL INFILE by the command-line client) of the same rows already resolved to
// employee codes into a copy of the punch table; then the month grid of 60,000 punches and
// its department filter.
//   bench_attendance [EMPLOYEES]   (a smaller count for a profiler run)
#include "bench_common.h"
#include "attendance/windows/attendance_report_window.h"
#include "attendance/windows/clock_import_window.h"
#include "grid/dbgrid7.h"
#include "store/datos1.h"
#include "store/user_error.h"
#include "program_fixture.h"
#include "recording_messages.h"
#include "test_company.h"
#include "test_server.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int departments = 20;
// Fifteen working days in November and ten in December: November holds 60 % of the punches.
const QDate firstDay(2026, 11, 1);

QList<QDate> workingDays()
{
    QList<QDate> days;
    for (QDate d = firstDay; days.size() < 25; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        if (d.month() == 11 && days.size() >= 15)
            continue;
        days.append(d);
    }
    return days;
}

struct Punch {
    int code;       // clock code as written in the file
    int codemp;     // 0: unknown code
    QDate date;
    QTime time;
    int event;
};

void fillCompany(TestCompany &company, int employees)
{
    QStringList rows;
    for (int d = 1; d <= departments; ++d)
        rows << QStringLiteral("(%1, 'Departamento %1', %1, 'D%1')").arg(d);
    company.exec(QStringLiteral("INSERT INTO deptos (DEPTOID, Departamento, orden, CodRef) VALUES ") + rows.join(u','));
    company.exec(QStringLiteral("INSERT INTO pts (PTOID, Puesto, Orden) VALUES (1, 'Puesto', 1)"));
    company.exec(QStringLiteral("INSERT INTO pers (CODEMP, nombres, nombre, apellido, DEPTO, PUESTO, PUESTOJEFE, Laborando,"
                                " codmarcaje, FechaIngreso) SELECT seq, CONCAT('Apellido', LPAD(seq, 5, '0'), ', Nombre'),"
                                " 'Nombre', CONCAT('Apellido', seq), 1 + seq MOD %2, 1, 1, 1, 1000 + seq, '2015-01-01'"
                                " FROM seq_1_to_%1")
                     .arg(employees)
                     .arg(departments));
}

QList<Punch> punches(int employees)
{
    std::mt19937 dice(20261101u);
    QList<Punch> out;
    for (const QDate &day : workingDays())
        for (int e = 1; e <= employees; ++e) {
            const int in = 6 * 60 + 30 + int(dice() % 60);
            const int out2 = 17 * 60 + int(dice() % 60);
            for (const auto &[minute, event] : {std::pair{in, 1}, std::pair{out2, 2}}) {
                const bool unknown = dice() % 100 < 2;
                out.append({unknown ? 900000 + int(dice() % 1000) : 1000 + e, unknown ? 0 : e, day,
                            QTime(minute / 60, minute % 60, int(dice() % 60)), event});
            }
        }
    return out;
}

QByteArray clockFile(const QList<Punch> &list)
{
    QByteArray out = "\"Reloj\";\"Codigo\";\"Evento\";\"Fecha\";\"Hora\"\r\n";
    out.reserve(list.size() * 48);
    for (const Punch &p : list)
        out += QStringLiteral("\"RELOJ01\";\"%1\";\"%2\";\"%3\";\"%4\"\r\n")
                   .arg(p.code, 6, 10, QLatin1Char('0'))
                   .arg(p.event)
                   .arg(p.date.toString(QStringLiteral("dd/MM/yyyy")), p.time.toString(QStringLiteral("HH:mm:ss")))
                   .toLatin1();
    return out;
}

// The stored form of a punch, as the import writes it, one line of a bulk-load file.
QByteArray resolvedLine(const Punch &p, int codemp, const QDate &loadDate)
{
    return QStringLiteral("%1 00:00:00,%2,%3,%4,1899-12-30 %5,%6,%7,%8,%9,RELOJ01,%10,%11 00:00:00,%12\n")
        .arg(p.date.toString(Qt::ISODate))
        .arg(p.date.day())
        .arg(p.date.month())
        .arg(p.date.year())
        .arg(p.time.toString(QStringLiteral("HH:mm:ss")))
        .arg(p.time.hour())
        .arg(p.time.minute())
        .arg(p.time.second())
        .arg(codemp)
        .arg(p.event)
        .arg(loadDate.toString(Qt::ISODate))
        .arg(p.time.hour() * 60 + p.time.minute())
        .toLatin1();
}

// The command-line client loading a file into the copy of the punch table.
double loadDataMilliseconds(const ConnectionSettings &server, const QString &database, const QString &path)
{
    const QByteArray sql = QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE regingresos_carga FIELDS TERMINATED BY ','"
                                          " (Fecha, Dia, Mes, Anio, Hora, H, M, S, CodEmp, Maquina, Evento, FeIngreso, hmin);\n")
                               .arg(path)
                               .toUtf8();
    return mariadbClientMilliseconds(server, database, sql, {QStringLiteral("--local-infile=1")});
}

void run(int employees)
{
    TestCompany company;
    company.addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    fillCompany(company, employees);
    const QList<Punch> list = punches(employees);
    QTemporaryDir dir;
    const QString clockPath = dir.filePath(QStringLiteral("reloj.csv"));
    {
        QFile f(clockPath);
        f.open(QIODevice::WriteOnly);
        f.write(clockFile(list));
    }
    // 5 % of the matched punches are stored already, loaded on an earlier day.
    {
        QByteArray lines;
        int n = 0;
        for (const Punch &p : list)
            if (p.codemp != 0 && ++n % 20 == 0)
                lines += resolvedLine(p, p.codemp, QDate(2026, 11, 20));
        const QString path = dir.filePath(QStringLiteral("anteriores.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(lines);
        f.close();
        company.exec(QStringLiteral("CREATE TABLE regingresos_carga LIKE regingresos"));
        loadDataMilliseconds(TestServer::settings(), company.name(), path);
        company.exec(QStringLiteral("INSERT INTO regingresos (Fecha, Dia, Mes, Anio, Hora, H, M, S, CodEmp, Maquina, Evento,"
                                    " FeIngreso, hmin) SELECT Fecha, Dia, Mes, Anio, Hora, H, M, S, CodEmp, Maquina, Evento,"
                                    " FeIngreso, hmin FROM regingresos_carga"));
        company.exec(QStringLiteral("TRUNCATE TABLE regingresos_carga"));
    }
    // The copy does the server-side work the punch table does on every row: its load-date trigger.
    company.exec(QStringLiteral("CREATE TRIGGER regingresos_carga_bi BEFORE INSERT ON regingresos_carga FOR EACH ROW"
                                " SET NEW.anio = YEAR(NEW.feingreso), NEW.mes = MONTH(NEW.feingreso), NEW.dia = DAY(NEW.feingreso)"));
    figure("punches in file", list.size(), "rows");

    installRecordingMessages();
    auto program = startShownProgram();
    TDatos1 &datos = program->datos();
    datos.connect(company.settings());
    datos.runServerReadyHooks();
    datos.loadSEG(QStringLiteral("ADMIN"));

    auto *window = new ClockImportWindow;
    window->show();
    QElapsedTimer t;
    t.start();
    window->loadFile(clockPath);
    const double loadMs = milliseconds(t);
    t.restart();
    window->pTrasladar();
    const double transferMs = milliseconds(t);
    const double importMs = loadMs + transferMs;
    figure("file load", loadMs, "ms");
    figure("transfer", transferMs, "ms");
    figure("import", importMs, "ms");
    const QStringList log = window->logView()->toPlainText().split(u'\n');
    for (const QString &line : log.mid(log.size() - 4))
        std::printf("  %s\n", line.toUtf8().constData());
    window->close();
    delete window;

    // The reference: the same rows, already resolved, through the server's bulk load.
    QByteArray resolved;
    for (const Punch &p : list)
        resolved += resolvedLine(p, p.codemp, QDate(2026, 12, 14));
    const QString resolvedPath = dir.filePath(QStringLiteral("resueltas.txt"));
    {
        QFile f(resolvedPath);
        f.open(QIODevice::WriteOnly);
        f.write(resolved);
    }
    const double loadDataMs = loadDataMilliseconds(TestServer::settings(), company.name(), resolvedPath);
    figure("LOAD DATA LOCAL INFILE", loadDataMs, "ms");

    auto *grid = new AttendanceReportWindow;
    grid->show();
    grid->yearBox()->setValue(2026);
    grid->monthBox()->setValue(11);
    t.restart();
    grid->pRecargar();
    QCoreApplication::processEvents();
    figure("month grid", milliseconds(t), "ms");
    figure("month grid rows", grid->month().recordCount(), "rows");
    const int department = grid->departmentBox()->findText(QStringLiteral("D7-Departamento 7"));
    grid->departmentBox()->setCurrentIndex(department);
    t.restart();
    grid->pAplicarFiltros();
    QCoreApplication::processEvents();
    figure("department filter", milliseconds(t), "ms");
    figure("department rows", grid->month().recordCount(), "rows");
    delete grid;

    std::printf("ratio: %.2f\n", importMs / loadDataMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 2000;
    try {
        run(employees > 0 ? employees : 2000);
    } catch (const UserError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
