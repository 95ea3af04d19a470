#include "personnel/data/employee_import.h"

#include "personnel/data/personnel_rules.h"
#include "store/amount_reader.h"
#include "store/datos1.h"
#include "store/employee_query.h"
#include "store/temporal.h"
#include "store/user_error.h"
#include "store/work_lock.h"

#include <QHash>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace EmployeeImport {

namespace {

// Columns a row never writes: the key, the name the rules build, the photo.
bool skippedQuietly(const QString &column)
{
    static const QStringList names{QStringLiteral("CODEMP"), QStringLiteral("nombres"), QStringLiteral("Foto")};
    for (const QString &n : names)
        if (n.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A code or a name of one of the organisation lists.
class Lookup {
public:
    Lookup(const QSqlDatabase &db, const QString &sql, const QString &what) : m_what(what)
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw UserError(q.lastError().text());
        while (q.next()) {
            const int id = q.value(0).toInt();
            m_ids.insert(id);
            const QString name = q.value(1).toString().trimmed().toLower();
            if (!name.isEmpty() && !m_byName.contains(name))
                m_byName.insert(name, id);
        }
    }
    int find(const QString &text) const
    {
        bool isNumber = false;
        const int id = text.trimmed().toInt(&isNumber);
        if (isNumber) {
            if (!m_ids.contains(id))
                throw UserError(QStringLiteral("No existe %1 con código %2.").arg(m_what).arg(id));
            return id;
        }
        const auto it = m_byName.constFind(text.trimmed().toLower());
        if (it == m_byName.constEnd())
            throw UserError(QStringLiteral("No existe %1 «%2».").arg(m_what, text.trimmed()));
        return it.value();
    }

private:
    QString m_what;
    QSet<int> m_ids;
    QHash<QString, int> m_byName;
};

QVariant typedValue(const FieldInfo &field, const QString &column, const QString &text)
{
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Double: {
        // Yes/no switches as the card shows them.
        const QString word = text.trimmed().toUpper();
        if (word == u"SI" || word == u"SÍ")
            return 1;
        if (word == u"NO")
            return 0;
        AmountReader::Column c;
        c.caption = column;
        c.whole = field.type == FieldType::Integer;
        return AmountReader::read(text.trimmed(), c, QLocale::c());
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        qint64 key = 0;
        QString why;
        if (!Temporal::parseKey(text.trimmed(), field.type, &key, &why))
            throw UserError(QStringLiteral("La fecha «%1» de «%2» no es válida%3.")
                                .arg(text.trimmed(), column, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        return Temporal::variantOf(key, field.type);
    }
    case FieldType::String:
        // The card's rule: the letter or the word; anything else is refused for this row.
        if (column.compare(QLatin1String("Genero"), Qt::CaseInsensitive) == 0)
            return PersonnelRules::genderLetter(text);
        return text;
    default:
        throw UserError(QStringLiteral("La columna «%1» no se puede importar.").arg(column));
    }
}

// A server TIME column reads as text and holds up to 838 hours; the card shows and takes a time
// of day, and so does the import.
QString timeOfDay(const QString &column, const QString &text)
{
    qint64 key = 0;
    if (!Temporal::parseKey(text.trimmed(), FieldType::Time, &key))
        throw UserError(QStringLiteral("La hora «%1» de «%2» no es válida: escríbala de 00:00 a 23:59.").arg(text.trimmed(), column));
    return Temporal::text(key, FieldType::Time);
}

// The rows of one transaction. Many rows per commit keep a large import fast; a refused row
// is taken out of it alone.
constexpr int rowsPerTransaction = 250;

// A column of the file and the employee field it fills.
struct Target {
    int column;
    FieldInfo field;
};

// One row of the file, read and checked before anything is written.
struct Row {
    int line = 0;            // as the clerk counts in the file: the titles are line 1
    bool creating = true;
    int code = 0;            // the employee's: given, or made by the server function
    QList<QPair<QString, QVariant>> values;
};

// What became of a row, told once its transaction is committed.
struct Outcome {
    enum Kind { Created, Updated, Refused };
    int line = 0;
    Kind kind = Refused;
    QString why;
};

Outcome refusal(int line, const UserError &e)
{
    return {line, Outcome::Refused, QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' '))};
}

// The server itself failed during a shared transaction (not a rule refusing a row): the
// transaction is gone and its rows are written again one by one.
class TransactionLost : public UserError {
public:
    using UserError::UserError;
};

// The shared employee dataset, lent to an import: it reads many employees at once, writes the
// rows of a transaction together, and does not read each saved row back (pers has no triggers
// or computed columns). It goes back to the card's query, closed, and to the card's way of
// saving: each row at once, then read back.
class BorrowedEmployees {
public:
    explicit BorrowedEmployees(Dataset &pers) : m_pers(pers), m_sql(pers.sql())
    {
        m_pers.close();
        m_pers.setRefreshAfterPost(false);
        m_pers.setGroupedUpdates(true);
    }
    ~BorrowedEmployees()
    {
        for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it)
            m_pers.setFieldCaption(it.key(), it.value());
        m_pers.dropPendingUpdates();
        m_pers.setGroupedUpdates(false);
        m_pers.close();
        m_pers.setSql(m_sql);
        m_pers.setRefreshAfterPost(true);
    }
    BorrowedEmployees(const BorrowedEmployees &) = delete;
    BorrowedEmployees &operator=(const BorrowedEmployees &) = delete;

    // Refusals name a field by the title of its column in the file, not by the card's label.
    void nameField(const QString &field, const QString &title)
    {
        const int index = m_pers.fieldIndex(field);
        if (index < 0)
            return;
        if (!m_captions.contains(field))
            m_captions.insert(field, m_pers.fieldInfo(index).caption);
        m_pers.setFieldCaption(field, title);
    }

private:
    Dataset &m_pers;
    QString m_sql;
    QHash<QString, QString> m_captions;   // the card's, given back at the end
};

class Importer {
public:
    Importer(TDatos1 &datos, bool update, const QStringList &titles, const std::function<void(const QString &)> &say)
        : m_datos(datos), m_pers(datos.Pers), m_db(datos.c()), m_update(update), m_borrowed(m_pers),
          m_departments(m_db, QStringLiteral("SELECT DEPTOID, Departamento FROM deptos"), QStringLiteral("el departamento")),
          m_positions(m_db, QStringLiteral("SELECT PTOID, Puesto FROM pts"), QStringLiteral("el puesto"))
    {
        load({});
        for (int c = 0; c < titles.size(); ++c) {
            const QString title = titles[c].trimmed();
            if (title.isEmpty())
                continue;
            if (title.compare(QLatin1String("CODEMP"), Qt::CaseInsensitive) == 0)
                m_codeColumn = c;
            if (skippedQuietly(title))
                continue;
            const int index = m_pers.fieldIndex(title);
            if (index < 0) {
                say(QStringLiteral("Columna «%1»: no es un dato del empleado; se ignora.").arg(title));
                continue;
            }
            const FieldInfo &info = m_pers.fieldInfo(index);
            if (info.calculated || info.readOnly)
                continue;   // the card's names and computed values, read back on export
            m_targets.append({c, info});
            m_borrowed.nameField(info.name, title);
        }
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT CODEMP FROM pers")))
            throw UserError(q.lastError().text());
        while (q.next())
            m_known.insert(q.value(0).toInt());
        if (!q.exec(QStringLiteral("SELECT LOWER(COLUMN_NAME) FROM information_schema.COLUMNS "
                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pers' AND DATA_TYPE = 'time'")))
            throw UserError(q.lastError().text());
        while (q.next())
            m_timeColumns.insert(q.value(0).toString());
    }

    Row read(const QStringList &cells, int line) const
    {
        Row row;
        row.line = line;
        const QString codeText = m_codeColumn >= 0 ? cells.value(m_codeColumn).trimmed() : QString();
        if (!codeText.isEmpty()) {
            AmountReader::Column c;
            c.caption = QStringLiteral("CODEMP");
            c.whole = true;
            c.minimum = 1;
            c.maximum = 2147483647;
            const int code = AmountReader::read(codeText, c, QLocale::c()).toInt();
            const bool known = m_known.contains(code);
            if (m_update && !known)
                throw UserError(QStringLiteral("No existe el empleado con código %1.").arg(code));
            if (!m_update && known)
                throw UserError(QStringLiteral("Ya existe el empleado con código %1 (use --actualizar para modificarlo).").arg(code));
            if (m_update) {
                row.creating = false;
                row.code = code;
            }
        }
        for (const Target &t : m_targets) {
            const QString text = cells.value(t.column);
            if (text.trimmed().isEmpty())
                continue;
            const QString upper = t.field.name.toUpper();
            QVariant value;
            if (upper == u"DEPTO")
                value = m_departments.find(text);
            else if (upper == u"PUESTO" || upper == u"PUESTOJEFE")
                value = m_positions.find(text);
            else if (m_timeColumns.contains(t.field.name.toLower()))
                value = timeOfDay(t.field.name, text);
            else
                value = typedValue(t.field, t.field.name, text);
            row.values.append({t.field.name, value});
        }
        return row;
    }

    // The rows in one transaction: the server function makes each new employee, one read
    // brings them all into Pers, each row is saved through Pers and its rules, and their
    // changes reach the server together before the commit. A row the rules refuse is taken out
    // again (its new employee deleted) and the others go on.
    // Throws TransactionLost when the server failed: nothing of these rows stays.
    QList<Outcome> writeTogether(QList<Row> &rows)
    {
        QList<Outcome> outcomes;
        QList<int> kept;   // the new employees that stay
        try {
            Transaction transaction(m_db);
            QList<Row *> made, created;
            for (Row &row : rows) {
                if (row.creating) {
                    try {
                        m_datos.DetPermiso(15, true);
                    } catch (const UserError &e) {
                        outcomes << refusal(row.line, e);
                        continue;
                    }
                    created << &row;
                }
                made << &row;
            }
            const QList<int> codes = create(int(created.size()));
            for (qsizetype i = 0; i < created.size(); ++i)
                created[i]->code = codes[i];
            load(made);
            for (Row *row : std::as_const(made)) {
                try {
                    save(*row);
                    if (row->creating)
                        kept << row->code;
                    outcomes << Outcome{row->line, row->creating ? Outcome::Created : Outcome::Updated, QString()};
                } catch (const UserError &e) {
                    outcomes << refusal(row->line, e);
                    if (row->creating)
                        drop(row->code);
                }
            }
            m_pers.flushUpdates();
            transaction.commit();
        } catch (const UserError &e) {
            m_pers.dropPendingUpdates();
            throw TransactionLost(e.message(), e.details());
        }
        for (int code : std::as_const(kept))
            m_known.insert(code);
        return outcomes;
    }

    // One row in a transaction of its own: a refusal rolls back all of it.
    Outcome writeAlone(Row &row)
    {
        try {
            Transaction transaction(m_db);
            if (row.creating) {
                m_datos.DetPermiso(15, true);
                row.code = PersonnelRules::createEmployee(m_datos);
            }
            load({&row});
            save(row);
            m_pers.flushUpdates();
            transaction.commit();
            if (row.creating)
                m_known.insert(row.code);
            return {row.line, row.creating ? Outcome::Created : Outcome::Updated, QString()};
        } catch (const UserError &e) {
            m_pers.dropPendingUpdates();
            return refusal(row.line, e);
        }
    }

    bool serverAnswers() const
    {
        try {
            Dataset::scalar(m_db, QStringLiteral("SELECT 1"));
            return true;
        } catch (const UserError &) {
            return false;
        }
    }

private:
    // The server function once per new employee, all in one statement.
    QList<int> create(int count)
    {
        QList<int> codes;
        if (count == 0)
            return codes;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "SELECT f_crear_persona() AS icodigo FROM n")))
            throw UserError(q.lastError().text());
        q.addBindValue(count);
        if (!q.exec())
            throw UserError(q.lastError().text());
        while (q.next())
            codes << q.value(0).toInt();
        if (codes.size() != count || QSet<int>(codes.begin(), codes.end()).size() != count || codes.contains(0))
            throw UserError(QStringLiteral("El servidor no creó los empleados."));
        return codes;
    }

    // The employees of these rows, in Pers.
    void load(const QList<Row *> &rows)
    {
        QStringList marks;
        for (qsizetype i = 0; i < rows.size(); ++i)
            marks << QStringLiteral(":c%1").arg(i);
        m_pers.close();
        m_pers.setSql(employeeQuery(QStringLiteral("pers.*"), marks.isEmpty() ? QStringLiteral("WHERE FALSE")
                                                                              : QStringLiteral("WHERE pers.CODEMP IN (%1)")
                                                                                    .arg(marks.join(QLatin1Char(',')))));
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_pers.setParam(marks[i].mid(1), rows[i]->code);
        m_pers.open();
    }

    void save(const Row &row)
    {
        if (!m_pers.locate(QStringLiteral("CODEMP"), row.code))
            throw UserError(QStringLiteral("No existe el empleado con código %1.").arg(row.code));
        PendingEdit edit(m_pers);
        for (const auto &[name, value] : row.values)
            m_pers.setValue(name, value);
        edit.post();
    }

    // Takes back what the server function made for a refused row.
    void drop(int code)
    {
        if (Dataset::exec(m_db, QStringLiteral("DELETE FROM pers WHERE CODEMP = :codemp"), {{QStringLiteral("codemp"), code}}) != 1)
            throw UserError(QStringLiteral("Se perdió la transacción de la importación."));
    }

    TDatos1 &m_datos;
    Dataset &m_pers;
    QSqlDatabase m_db;
    bool m_update;
    BorrowedEmployees m_borrowed;
    Lookup m_departments;
    Lookup m_positions;
    QList<Target> m_targets;
    int m_codeColumn = -1;
    QSet<int> m_known;
    QSet<QString> m_timeColumns;   // lower-case
};

} // namespace

Result importRows(TDatos1 &datos, const QList<QStringList> &table, bool update, const std::function<void(const QString &)> &say)
{
    Result result;
    if (table.isEmpty())
        return result;
    {
        // Two clerks bringing in the same sheet at once would each create every employee.
        const WorkLock lock(datos.c(), QStringLiteral("empleados:importar"),
                            datos.SEG.isOpen() ? datos.SEG.value(QStringLiteral("CODEMP")).toString() : QString(),
                            QStringLiteral("Otro usuario está importando empleados (%1). Intente de nuevo cuando termine."));
        // Lists elsewhere reload once at the end, not after every row.
        const QSignalBlocker quiet(&datos);
        Importer importer(datos, update, table.first(), say);
        for (int start = 1; start < table.size(); start += rowsPerTransaction) {
            QList<Outcome> outcomes;
            QList<Row> rows;
            for (int r = start; r < std::min<qsizetype>(table.size(), start + rowsPerTransaction); ++r) {
                const QStringList &cells = table[r];
                if (cells.join(QString()).trimmed().isEmpty())
                    continue;
                try {
                    rows << importer.read(cells, r + 1);
                } catch (const UserError &e) {
                    outcomes << refusal(r + 1, e);
                }
            }
            try {
                outcomes << importer.writeTogether(rows);
            } catch (const TransactionLost &lost) {
                if (!importer.serverAnswers()) {
                    // The server is gone: the rest of the file waits for another run.
                    for (int r = start; r < table.size(); ++r)
                        if (!table[r].join(QString()).trimmed().isEmpty())
                            ++result.refused;
                    say(QStringLiteral("Fila %1: %2").arg(start + 1).arg(lost.message()));
                    say(QStringLiteral("La importación se detuvo: las filas %1 a %2 no se importaron.").arg(start + 1).arg(table.size()));
                    break;
                }
                for (Row &row : rows)
                    outcomes << importer.writeAlone(row);
            }
            std::stable_sort(outcomes.begin(), outcomes.end(), [](const Outcome &a, const Outcome &b) { return a.line < b.line; });
            for (const Outcome &o : std::as_const(outcomes)) {
                switch (o.kind) {
                case Outcome::Created: ++result.created; break;
                case Outcome::Updated: ++result.updated; break;
                case Outcome::Refused:
                    ++result.refused;
                    say(QStringLiteral("Fila %1: %2").arg(o.line).arg(o.why));
                    break;
                }
            }
        }
    }
    if (result.created + result.updated > 0)
        datos.notifyEmployeesChanged();
    return result;
}

QString exportSql(const QSqlDatabase &db)
{
    QStringList columns;
    const QSqlRecord record = db.record(QStringLiteral("pers"));
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(QLatin1String("Foto"), Qt::CaseInsensitive) != 0)
            columns << QStringLiteral("pers.`%1`").arg(record.fieldName(i));
    if (columns.isEmpty())
        throw UserError(QStringLiteral("No se pudo leer la tabla de empleados."));
    return employeeQuery(columns.join(QStringLiteral(", ")), QStringLiteral("ORDER BY pers.CODEMP"));
}

}
