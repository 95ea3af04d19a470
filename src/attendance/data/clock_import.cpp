/*
 * Moves the punches of a ClockSheet into regingresos, using the chosen ClockColumns. run checks
 * the sheet and the columns and takes a WorkLock. Private then reads every row up to the first
 * unreadable one, maps clock codes to employees and loads the punch keys already stored for the
 * file's dates. Each row in turn is counted as not found, shared, a duplicate or new; new rows are
 * queued and flushed in multi-row INSERTs. Counts and both logs are members of ClockImport and are
 * reset at each run, so they describe the last run even when it throws.
 */
#include "attendance/data/clock_import.h"

#include "attendance/data/clock_values.h"
#include "store/db_connection.h"
#include "store/sql_params.h"
#include "store/user_error.h"
#include "store/work_lock.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariantList>

#include <unordered_set>

namespace {

const QString rule = QString(56, u'=');
// The date part a time-only cell gives `Hora`: the zero of the old desktop date type.
const QDate zeroDate(1899, 12, 30);
constexpr int insertColumns = 13;

// A punch as read from its row, before the employee is known.
struct ReadRow {
    qint64 code = 0;
    QDate date;
    QDateTime hora;
    int event = 0;
    QString machine;
};

// Employee, punch date and minute of the day in one number: the duplicate key.
quint64 punchKey(int codemp, QDate date, int hmin)
{
    // Packs the three values into one number. The minute of the day (0..1439) goes in the low 11
    // bits, the days since 1900-01-01 start at bit 11, and the employee fills the high 32 bits.
    // Example: employee 5, day 1 (1900-01-02), 08:00 (480) gives (5 << 32) | (1 << 11) | 480 =
    // 21474839008.
    static const qint64 firstDay = QDate(1900, 1, 1).toJulianDay();
    return (quint64(quint32(codemp)) << 32) | (quint64(date.toJulianDay() - firstDay) << 11) | quint64(hmin);
}

QString insertSql(int rows)
{
    // One 13-placeholder tuple per row, in the order queue appends the values, so a batch of n
    // rows binds 13·n values.
    QString sql = QStringLiteral("INSERT INTO regingresos (Fecha, Dia, Mes, Anio, Hora, H, M, S, CodEmp, Maquina, Evento,"
                                 " FeIngreso, hmin) VALUES ");
    const QString one = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < rows; ++i) {
        if (i)
            sql += u',';
        sql += one;
    }
    return sql;
}

} // namespace

// Holds the state of one run; run builds it and drops it at the end. It refers to the importer and
// the sheet without copying them, so both must outlive it. read has one entry per row before
// badRow, in row order, so read.at(row) is valid for every row that run reaches.
struct ClockImport::Private {
    Private(ClockImport &importer, const ClockSheet &rows) : owner(importer), sheet(rows) {}

    ClockImport &owner;
    const ClockSheet &sheet;
    QList<ReadRow> read;
    // The first row that cannot be read (0-based) and why; -1 when every row reads.
    int badRow = -1;
    QString badRowMessage;
    // Maps a clock code to the CODEMP values that carry it; a list longer than one marks a shared
    // code.
    QHash<qint64, QList<int>> employeesByCode;
    std::unordered_set<quint64> stored;
    QVariantList pending;
    int pendingRows = 0;
    int pendingFirstRow = 0;
    // The statement for a full batch, prepared once and then reused. A partial batch comes only
    // from the flush at the end or before a read error, and it is prepared each time.
    QSqlQuery fullBatch;
    bool fullBatchPrepared = false;

    void readRows();
    void loadEmployees();
    void loadStoredPunches();
    void queue(int row, const ReadRow &r, int codemp);
    void flush();
};

ClockImport::ClockImport(const QSqlDatabase &db, const ClockColumns &columns)
    : m_db(db), m_columns(columns), m_loadDate(QDate::currentDate())
{
}

QString ClockImport::emptySheetRefusal()
{
    return QStringLiteral("Primero cargue una hoja de datos por favor ...");
}

void ClockImport::Private::readRows()
{
    const ClockColumns &c = owner.m_columns;
    read.reserve(sheet.rowCount());
    // Stops at the first row that cannot be read and leaves badRow and badRowMessage set. Later
    // rows are never read, so read.size() then equals badRow.
    for (int row = 0; row < sheet.rowCount(); ++row) {
        ReadRow r;
        auto fail = [&](int column, const QString &what) {
            badRow = row;
            // valueError gets the 1-based row and the column's title, so row index 2 is reported
            // as Fila 3.
            badRowMessage = ClockValues::valueError(row + 1, sheet.columnTitle(column), sheet.cell(row, column), what);
        };
        const std::optional<qint64> code = ClockValues::code(sheet.cell(row, c.code));
        if (!code) {
            fail(c.code, QStringLiteral("un código válido"));
            return;
        }
        const std::optional<QDate> date = ClockValues::date(sheet.cell(row, c.date));
        if (!date) {
            fail(c.date, QStringLiteral("una fecha válida"));
            return;
        }
        const QString timeText = sheet.cell(row, c.time);
        const std::optional<QTime> time = ClockValues::time(timeText);
        if (!time) {
            fail(c.time, QStringLiteral("una hora válida"));
            return;
        }
        // The event is read only when its column is in use; otherwise it stays 0.
        if (c.useEvent) {
            const std::optional<int> event = ClockValues::event(sheet.cell(row, c.event));
            if (!event) {
                fail(c.event, QStringLiteral("un número de evento válido"));
                return;
            }
            r.event = *event;
        }
        r.code = *code;
        r.date = *date;
        // When the time cell holds a date as well, Hora keeps that full date-time; a time-only
        // cell is put on zeroDate. Fecha and the duplicate key always take the date column's date.
        const std::optional<QDateTime> withDate = ClockValues::dateTime(timeText);
        r.hora = withDate ? *withDate : QDateTime(zeroDate, *time);
        if (c.useClock)
            r.machine = sheet.cell(row, c.clock).left(50);
        read.append(r);
    }
}

void ClockImport::Private::loadEmployees()
{
    QSqlQuery q(owner.m_db);
    q.setForwardOnly(true);
    // Only employees with a clock code are loaded; Laborando 1 marks an active worker.
    if (!q.exec(QStringLiteral("SELECT CODEMP, codmarcaje, Laborando FROM pers WHERE codmarcaje <> 0")))
        throw DbConnection::serverError(SqlParams::serverText(q));
    // A code handed on to a new worker often stays on the card of the one who left: the punches
    // are the active worker's. Former workers count only where no active one has the code.
    QHash<qint64, QList<int>> former;
    while (q.next()) {
        const qint64 code = q.value(1).toLongLong();
        (q.value(2).toInt() == 1 ? employeesByCode : former)[code].append(q.value(0).toInt());
    }
    // The merge waits until the whole result has been read, so the order in which the server
    // returns rows does not matter.
    for (auto it = former.cbegin(); it != former.cend(); ++it)
        if (!employeesByCode.contains(it.key()))
            employeesByCode.insert(it.key(), it.value());
}

void ClockImport::Private::loadStoredPunches()
{
    // Only employees whose code matches exactly one worker can have rows inserted. So only their
    // stored punches matter, and only between the first and last dates of their rows.
    QSet<int> matched;
    QDate first, last;
    for (const ReadRow &r : read) {
        const auto found = employeesByCode.constFind(r.code);
        if (found == employeesByCode.cend() || found->size() != 1)
            continue;
        matched.insert(found->first());
        if (!first.isValid() || r.date < first)
            first = r.date;
        if (!last.isValid() || r.date > last)
            last = r.date;
    }
    if (matched.isEmpty())
        return;
    // One read of the file's days; the employees are sorted out here rather than in a long IN list.
    QSqlQuery q(owner.m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT CodEmp, Fecha, hmin FROM regingresos WHERE Fecha >= ? AND Fecha < ?"));
    q.addBindValue(QDateTime(first, QTime(0, 0)));
    // The upper bound is midnight after the last date, exclusive, so punches at any time of that
    // day are included: rows from the 3rd to the 5th read Fecha >= 3rd 00:00 and < 6th 00:00.
    q.addBindValue(QDateTime(last.addDays(1), QTime(0, 0)));
    if (!q.exec())
        throw DbConnection::serverError(SqlParams::serverText(q));
    while (q.next()) {
        const int codemp = q.value(0).toInt();
        const int hmin = q.value(2).toInt();
        // Keys are kept only for matched employees and for hmin in 0..2047, the 11 bits that
        // punchKey gives the minute. An out-of-range stored value therefore cannot spill into the
        // date bits.
        if (matched.contains(codemp) && hmin >= 0 && hmin < 2048)
            stored.insert(punchKey(codemp, q.value(1).toDateTime().date(), hmin));
    }
}

void ClockImport::Private::queue(int row, const ReadRow &r, int codemp)
{
    // pendingFirstRow is the sheet row of the batch's first punch, used in flush's error message.
    if (pendingRows == 0)
        pendingFirstRow = row;
    const QTime t = r.hora.time();
    // hmin is the minute of the day of Hora: 07:45 gives 465. Seconds go only to S, so two punches
    // in the same minute share a key.
    const int hmin = t.hour() * 60 + t.minute();
    // Thirteen values in insertSql's column order. Maquina is bound as a null string when the
    // clock column is unused, and Fecha and FeIngreso are bound as midnight of their dates.
    pending << QDateTime(r.date, QTime(0, 0)) << r.date.day() << r.date.month() << r.date.year() << r.hora << t.hour()
            << t.minute() << t.second() << codemp
            << (owner.m_columns.useClock ? QVariant(r.machine) : QVariant(QMetaType(QMetaType::QString))) << r.event
            << QDateTime(owner.m_loadDate, QTime(0, 0)) << hmin;
    // A batch is written as soon as it reaches m_batchSize rows.
    if (++pendingRows >= owner.m_batchSize)
        flush();
}

void ClockImport::Private::flush()
{
    if (pendingRows == 0)
        return;
    // Only a batch of exactly m_batchSize rows uses fullBatch. The first such batch swaps in a
    // fresh query and prepares it; later ones only rebind by position and execute again.
    const bool full = pendingRows == owner.m_batchSize;
    QSqlQuery partial(owner.m_db);
    QSqlQuery &q = full ? fullBatch : partial;
    if (!full || !fullBatchPrepared) {
        if (full)
            q = QSqlQuery(owner.m_db);
        if (!q.prepare(insertSql(pendingRows)))
            throw DbConnection::serverError(SqlParams::serverText(q));
        fullBatchPrepared = fullBatchPrepared || full;
    }
    for (int i = 0; i < pending.size(); ++i)
        q.bindValue(i, pending.at(i));
    const int rows = pendingRows;
    const int firstRow = pendingFirstRow;
    // The batch's row numbers are saved first, because the queue is emptied before exec.
    pending.clear();
    pendingRows = 0;
    if (!q.exec()) {
        const UserError cause = DbConnection::serverError(SqlParams::serverText(q));
        // Reports 1-based sheet rows: firstRow 500 with 250 rows prints 501 and 750.
        // m_counts.inserted is not yet raised for this batch, so it counts only earlier batches.
        throw UserError(QStringLiteral("No se pudieron guardar los registros de las filas %1 a %2: %3 Quedaron guardados %4 "
                                       "registros de este traslado.")
                            .arg(firstRow + 1)
                            .arg(firstRow + rows)
                            .arg(cause.message())
                            .arg(owner.m_counts.inserted),
                        cause.details());
    }
    owner.m_counts.inserted += rows;
}

void ClockImport::run(const ClockSheet &sheet, const Step &step)
{
    // Counts and logs are reset before any check, so after a throw they describe this run only.
    m_counts = Counts{};
    m_counts.rows = sheet.rowCount();
    m_stopped = false;
    m_log.clear();
    m_notFoundLog.clear();
    if (sheet.rowCount() == 0)
        throw UserError(emptySheetRefusal());
    const int columnCount = sheet.columnCount();
    // A chosen column must lie within the widest row or the header. The clock and event columns
    // are checked only when they are in use.
    auto checkColumn = [&](int column, const QString &label) {
        if (column < 0 || column >= columnCount)
            throw UserError(QStringLiteral("La columna %1 elegida para \"%2\" no existe: la hoja tiene %3 columnas (de 0 a %4).")
                                .arg(column)
                                .arg(label)
                                .arg(columnCount)
                                .arg(columnCount - 1));
    };
    checkColumn(m_columns.code, QStringLiteral("Código Empleado"));
    checkColumn(m_columns.date, QStringLiteral("Fecha"));
    checkColumn(m_columns.time, QStringLiteral("Hora"));
    if (m_columns.useClock)
        checkColumn(m_columns.clock, QStringLiteral("Reloj"));
    if (m_columns.useEvent)
        checkColumn(m_columns.event, QStringLiteral("Evento"));

    // The lock is taken after the checks, so a refused sheet or column never takes it.
    const WorkLock lock(m_db, QStringLiteral("reloj:carga"), m_userCode,
                        QStringLiteral("Otro usuario está cargando registros de reloj (%1). Intente de nuevo cuando termine."));
    Private d(*this, sheet);
    d.readRows();
    d.loadEmployees();
    d.loadStoredPunches();
    d.fullBatch = QSqlQuery(m_db);

    const int total = sheet.rowCount();
    for (int row = 0; row < total; ++row) {
        // The step is asked before each row. A false answer counts that row and every later one as
        // not processed, and the run still reaches the final flush and summary.
        if (step && !step(row + 1, total)) {
            m_stopped = true;
            m_counts.notProcessed = total - row;
            break;
        }
        // Rows before the unreadable one have been processed; they are flushed and summarised
        // before the read error is thrown. badRow is -1 when every row reads, so no row matches
        // then.
        if (row == d.badRow) {
            m_counts.notProcessed = total - row;
            d.flush();
            appendSummary();
            throw UserError(d.badRowMessage);
        }
        const ReadRow &r = d.read.at(row);
        const QList<int> employees = d.employeesByCode.value(r.code);
        if (employees.isEmpty()) {
            const QString line = QStringLiteral("Cod Reloj: %1 Cod. Trabajador:  -  NO ENCONTRADO ").arg(r.code);
            m_log.append(line);
            m_notFoundLog.append(line);
            ++m_counts.notFound;
            continue;
        }
        if (employees.size() > 1) {
            m_log.append(QStringLiteral("%1 -  VARIOS TRABAJADORES TIENEN EL MISMO CODIGO - REVISAR  ").arg(r.code));
            ++m_counts.shared;
            continue;
        }
        const int codemp = employees.first();
        const QTime t = r.hora.time();
        // insert both tests the key and records it, so it catches a repeat later in the file as
        // well as a punch already stored. The log quotes the time and date cells as they are
        // written in the file.
        if (!d.stored.insert(punchKey(codemp, r.date, t.hour() * 60 + t.minute())).second) {
            m_log.append(QStringLiteral("CodReloj: %1- Cod. Persona: %2 -  YA FUE INGRESADO   HORA: %3 - FECHA: %4")
                             .arg(r.code)
                             .arg(codemp)
                             .arg(sheet.cell(row, m_columns.time), sheet.cell(row, m_columns.date)));
            ++m_counts.alreadyEntered;
            continue;
        }
        d.queue(row, r, codemp);
    }
    // Writes the last batch, which may be partial.
    d.flush();
    appendSummary();
}

void ClockImport::appendSummary()
{
    // Two blank lines and a rule of 56 "=" set the summary apart from the row lines; the not-found
    // log gets its own count between two rules.
    m_log << QString() << QString() << rule
          << QStringLiteral("Ingresados: %1 de: %2").arg(m_counts.inserted).arg(m_counts.rows)
          << QStringLiteral("Códigos No Encontrados: %1").arg(m_counts.notFound)
          << QStringLiteral("Registros que ya se habían ingresado: %1").arg(m_counts.alreadyEntered)
          << QStringLiteral("Códigos de varios trabajadores (no ingresados): %1").arg(m_counts.shared);
    if (m_counts.notProcessed > 0)
        m_log << QStringLiteral("Filas sin procesar (traslado interrumpido): %1").arg(m_counts.notProcessed);
    m_log << rule;
    m_notFoundLog << rule << QStringLiteral("Códigos No Encontrados: %1").arg(m_counts.notFound) << rule;
}
