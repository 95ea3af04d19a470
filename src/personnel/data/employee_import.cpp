#include "personnel/data/employee_import.h"

#include "store/amount_reader.h"
#include "store/datos1.h"
#include "store/temporal.h"
#include "store/user_error.h"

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

bool exists(const QSqlDatabase &db, int codemp)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pers WHERE CODEMP = :codemp"));
    q.bindValue(QStringLiteral(":codemp"), codemp);
    if (!q.exec())
        throw UserError(q.lastError().text());
    return q.next();
}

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
        if (column.compare(QLatin1String("Genero"), Qt::CaseInsensitive) == 0) {
            // "Masculino"/"Femenino" or their letters.
            const QString letter = text.trimmed().left(1).toUpper();
            if (letter == u"M" || letter == u"F")
                return letter;
        }
        return text;
    default:
        throw UserError(QStringLiteral("La columna «%1» no se puede importar.").arg(column));
    }
}

} // namespace

Result importRows(TDatos1 &datos, const QList<QStringList> &table, bool update, const std::function<void(const QString &)> &say)
{
    Result result;
    if (table.isEmpty())
        return result;
    const QSqlDatabase db = datos.c();
    Dataset &pers = datos.Pers;
    // The columns of the employee table, as the shared dataset reads them.
    pers.close();
    pers.setParam(QStringLiteral("codemp"), -1);
    pers.open();

    const QStringList &titles = table.first();
    struct Target {
        int column;       // in the file
        QString name;     // in the dataset
    };
    QList<Target> targets;
    int codeColumn = -1;
    for (int c = 0; c < titles.size(); ++c) {
        const QString title = titles[c].trimmed();
        if (title.isEmpty())
            continue;
        if (title.compare(QLatin1String("CODEMP"), Qt::CaseInsensitive) == 0)
            codeColumn = c;
        if (skippedQuietly(title))
            continue;
        const int index = pers.fieldIndex(title);
        if (index < 0) {
            say(QStringLiteral("Columna «%1»: no es un dato del empleado; se ignora.").arg(title));
            continue;
        }
        const FieldInfo &info = pers.fieldInfo(index);
        if (info.calculated || info.readOnly)
            continue;   // the card's names and computed values, read back on export
        targets.append({c, info.name});
    }
    const Lookup departments(db, QStringLiteral("SELECT DEPTOID, Departamento FROM deptos"), QStringLiteral("el departamento"));
    const Lookup positions(db, QStringLiteral("SELECT PTOID, Puesto FROM pts"), QStringLiteral("el puesto"));

    // Lists elsewhere reload once at the end, not after every row.
    bool anySaved = false;
    {
        const QSignalBlocker quiet(&datos);
        for (int r = 1; r < table.size(); ++r) {
            const QStringList &row = table[r];
            if (row.join(QString()).trimmed().isEmpty())
                continue;
            try {
                int code = 0;
                const QString codeText = codeColumn >= 0 ? row.value(codeColumn).trimmed() : QString();
                if (!codeText.isEmpty()) {
                    AmountReader::Column c;
                    c.caption = QStringLiteral("CODEMP");
                    c.whole = true;
                    c.minimum = 1;
                    c.maximum = 2147483647;
                    code = AmountReader::read(codeText, c, QLocale::c()).toInt();
                    const bool known = exists(db, code);
                    if (update && !known)
                        throw UserError(QStringLiteral("No existe el empleado con código %1.").arg(code));
                    if (!update && known)
                        throw UserError(QStringLiteral("Ya existe el empleado con código %1 (use --actualizar para modificarlo).")
                                            .arg(code));
                }
                const bool creating = !(update && code > 0);
                Transaction transaction(db);
                if (creating) {
                    // The server function makes the row; a refusal below rolls it back.
                    datos.DetPermiso(15, true);
                    datos.qcrearper.close();
                    datos.qcrearper.open();
                    code = datos.qcrearper.value(QStringLiteral("icodigo")).toInt();
                    datos.qcrearper.close();
                }
                pers.close();
                pers.setParam(QStringLiteral("codemp"), code);
                pers.open();
                if (pers.isEmpty())
                    throw UserError(QStringLiteral("No existe el empleado con código %1.").arg(code));
                PendingEdit edit(pers);
                for (const Target &t : targets) {
                    const QString text = row.value(t.column);
                    if (text.trimmed().isEmpty())
                        continue;
                    const QString upper = t.name.toUpper();
                    QVariant value;
                    if (upper == u"DEPTO")
                        value = departments.find(text);
                    else if (upper == u"PUESTO" || upper == u"PUESTOJEFE")
                        value = positions.find(text);
                    else
                        value = typedValue(pers.fieldInfo(pers.fieldIndex(t.name)), t.name, text);
                    pers.setValue(t.name, value);
                }
                edit.post();
                transaction.commit();
                anySaved = true;
                ++(creating ? result.created : result.updated);
            } catch (const UserError &e) {
                ++result.refused;
                say(QStringLiteral("Fila %1: %2").arg(r + 1).arg(QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            }
        }
    }
    pers.close();
    if (anySaved)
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
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
           + QStringLiteral(", pto.Puesto AS bPuesto, jefe.Puesto AS bPtsJefe, dep.Departamento AS bDepto FROM pers"
                            " LEFT JOIN pts pto ON pto.PTOID = pers.PUESTO LEFT JOIN pts jefe ON jefe.PTOID = pers.PUESTOJEFE"
                            " LEFT JOIN deptos dep ON dep.DEPTOID = pers.DEPTO ORDER BY pers.CODEMP");
}

}
