// Payroll headers: creation, finding, deletion, signatures and the historical state.
#include "payroll/data/payroll_operations.h"

#include "payroll/calc/annual_bonus.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_texts.h"
#include "store/user_error.h"

#include <QSqlQuery>

namespace PayrollOps {

QStringList creationCategories()
{
    return {PayrollCalc::categorySalarios, PayrollCalc::categoryBono14, PayrollCalc::categoryAguinaldo};
}

QStringList allCategories()
{
    return creationCategories()
           + QStringList{QStringLiteral("LIQUIDACION"), QStringLiteral("VARIOS"), QStringLiteral("EXTRAS"),
                         QStringLiteral("OTROS BONOS")};
}

int createPayroll(PayrollData &p, const QString &category, const QVariantMap &values)
{
    p.hasRight(8, true);
    const QString code = category.trimmed().toUpper();
    if (!allCategories().contains(code))
        throw UserError(QStringLiteral("La categoría de planilla \"%1\" no existe ...").arg(category));
    if (!p.Pla.isOpen())
        p.openPayroll(0);
    p.Pla.checkBrowseMode();
    p.Pla.append();
    p.Pla.setValue(QStringLiteral("CODCATEGORIA"), code);
    // The annual bonuses bear no quotas.
    if (code != PayrollCalc::categorySalarios)
        for (const char *name : {"PorPatIGSS", "PorLabIGSS", "pIrtra", "pIntecap", "pIgss"})
            p.Pla.setValue(QLatin1String(name), 0.0);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        p.Pla.setValue(it.key(), it.value());
    // A bonus payroll starts with the period the law gives its date; the clerk may change it.
    const auto [from, to] = proposedBonusPeriod(code, p.Pla.value(QStringLiteral("FECHA")).toDate());
    if (from.isValid() && !values.contains(QStringLiteral("bono_fecha_inicial"))
        && !values.contains(QStringLiteral("bono_fecha_final"))) {
        p.Pla.setValue(QStringLiteral("bono_fecha_inicial"), from.startOfDay());
        p.Pla.setValue(QStringLiteral("bono_fecha_final"), to.startOfDay());
    }
    p.Pla.post();
    const int idpla = p.Pla.value(QStringLiteral("IDPLA")).toInt();
    p.openPayroll(idpla);
    return idpla;
}

QString PayrollSummary::state() const
{
    return historical ? PayrollTexts::stateHistorical : PayrollTexts::stateEditing;
}

QString payrollListSql()
{
    return QStringLiteral(
        "SELECT IDPLA, FECHA, CODCATEGORIA, Titulo_Planilla, "
        "CASE WHEN Operado = 0 THEN 'EN EDICION' ELSE 'HISTORICA' END AS ESTADO, Operado "
        "FROM pla WHERE Anio = :anio ORDER BY FECHA DESC, IDPLA DESC");
}

QList<PayrollSummary> findPayrolls(PayrollData &p, int year)
{
    Dataset list(p.db(), payrollListSql());
    list.setReadOnly(true);
    list.setParam(QStringLiteral("anio"), year);
    list.open();
    QList<PayrollSummary> out;
    for (list.first(); !list.eof(); list.next()) {
        PayrollSummary s;
        s.idpla = list.value(QStringLiteral("IDPLA")).toInt();
        s.fecha = list.value(QStringLiteral("FECHA")).toDate();
        s.category = list.value(QStringLiteral("CODCATEGORIA")).toString();
        s.title = list.value(QStringLiteral("Titulo_Planilla")).toString();
        s.historical = list.value(QStringLiteral("Operado")).toInt() != 0;
        out << s;
    }
    return out;
}

void loadPayroll(PayrollData &p, int idpla)
{
    p.openPayroll(idpla);
    if (!p.isPayrollLoaded())
        throw UserError(PayrollTexts::unknownPayroll.arg(idpla));
}

void deletePayroll(PayrollData &p)
{
    p.requirePayroll();
    // Not while another workstation generates or changes its lines.
    const PayrollLock lock(p);
    // The header's delete rule removes the lines with it.
    p.Pla.remove();
}

QString payrollName(PayrollData &p)
{
    p.requirePayroll();
    QString title = p.Pla.value(QStringLiteral("Titulo_Planilla")).toString().trimmed();
    if (title.isEmpty())
        title = p.category() + QLatin1Char(' ')
                + p.Pla.value(QStringLiteral("FECHA")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return QStringLiteral("la planilla %1 «%2»").arg(p.payrollId()).arg(title);
}

QString payrollWithLinesName(PayrollData &p)
{
    const QString name = payrollName(p);
    // What the server holds, not only what the window has read.
    const int lines = p.storedLineCount(p.payrollId());
    if (lines == 0)
        return name + QStringLiteral(" sin recibos");
    if (lines == 1)
        return name + QStringLiteral(" con su recibo");
    return name + QStringLiteral(" con sus %1 recibos").arg(lines);
}

void sign(PayrollData &p, Signature which)
{
    int right = 12;
    QString column = QStringLiteral("aprobado");
    if (which == Signature::Accounting) {
        right = 11;
        column = QStringLiteral("verifContabilidad");
    } else if (which == Signature::Audit) {
        right = 13;
        column = QStringLiteral("verifAuditoria");
    }
    p.requirePayroll();
    if (!p.hasRight(right, false))
        throw UserError(PayrollTexts::noSignRight);
    p.Pla.checkBrowseMode();
    // A signature approves the lines as they are: not while another workstation writes them.
    const PayrollLock lock(p);
    // The bypass lasts for this one change only, whatever happens.
    struct Bypass {
        bool &flag;
        explicit Bypass(bool &f) : flag(f) { flag = true; }
        ~Bypass() { flag = false; }
    } bypass(p.b_mpla);
    PendingEdit signature(p.Pla);
    p.Pla.setValue(column, p.userCode());
    signature.post();
}

bool toggleHistorical(PayrollData &p)
{
    p.requirePayroll();
    p.hasRight(19, true);
    // Closed half-way through a generation, a payroll would become history with part of its
    // lines: closing and reopening wait for the bulk work to end, as bulk work waits for them.
    const PayrollLock lock(p);
    const int idpla = p.payrollId();
    const int operado = p.isHistorical() ? 0 : 1;
    // The clerk asked to change the state seen on the screen: another user may have changed it
    // meanwhile, and toggling again would undo that.
    const int stored = Dataset::scalar(p.db(), QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :idpla"),
                                       {{QStringLiteral("idpla"), idpla}}).toInt();
    if (stored == operado) {
        p.openPayroll(idpla);
        throw UserError(PayrollTexts::stateChangedMeanwhile.arg(operado ? PayrollTexts::stateHistorical : PayrollTexts::stateEditing));
    }
    // Straight to the table: the header's own rules refuse any change to a historical payroll.
    Dataset::exec(p.db(), QStringLiteral("UPDATE pla SET Operado = :operado WHERE IDPLA = :idpla"),
                  {{QStringLiteral("operado"), operado}, {QStringLiteral("idpla"), idpla}});
    p.openPayroll(idpla);
    return p.isHistorical();
}

}
