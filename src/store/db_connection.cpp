/*
 * Opens, names and closes the program's named Qt MySQL connections, and turns server error text
 * into Spanish sentences for the user. tryOpen drops any connection already under the name, fills
 * a new QMYSQL connection from the settings and the server limits through configure, and hands it
 * to ConnectionRevival once it opens; open wraps tryOpen to throw instead. describeError runs the
 * readable server text through an ordered chain of known messages. It names columns only through
 * the caller's ColumnNaming callbacks and otherwise quotes the server's text. exec and serverError
 * package that sentence into a UserError whose details keep the server's own words.
 */
#include "store/db_connection.h"

#include "store/connection_revival.h"
#include "store/server_text.h"
#include "store/sql_params.h"
#include "store/server_limits.h"
#include "store/user_error.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace DbConnection {


// Sets every connection property before open. The options form one semicolon-joined string: with
// no socket, a 10-second connect timeout and compression on, it reads
// "MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=r;MYSQL_OPT_WRITE_TIMEOUT=w;CLIENT_COMPRESS",
// with r and w taken from the limits.
static void configure(QSqlDatabase &db, const ConnectionSettings &s, const ServerLimits &limits)
{
    // The client library takes the socket only for the host "localhost".
    db.setHostName(s.socket.isEmpty() ? s.host : QStringLiteral("localhost"));
    // The port is set even when a socket is used; with the host set to "localhost" it then goes
    // unused.
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    QStringList options;
    options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(s.connectTimeoutSeconds);
    if (!s.socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=%1").arg(s.socket);
    // A server that stops answering in the middle of a statement is given up, not waited for.
    options << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(limits.readTimeoutSeconds);
    options << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(limits.writeTimeoutSeconds);
    if (s.compress)
        options << QStringLiteral("CLIENT_COMPRESS");
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

// Closing an existing registration first frees the name for addDatabase, and through close it also
// makes ConnectionRevival forget the old handle.
bool tryOpen(const ConnectionSettings &settings, const QString &connectionName, QString *error)
{
    if (QSqlDatabase::contains(connectionName))
        close(connectionName);
    // The limits are read again on every call, so changed read and write timeouts apply from the
    // next connection opened.
    const ServerLimits limits = ServerLimits::load();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    configure(db, settings, limits);
    // Only an opened connection is handed to ConnectionRevival. A failed one stays registered
    // under the name, so both callers shown, open and TDatos1::tryConnect, close it afterwards.
    if (db.open()) {
        ConnectionRevival::startSession(db);
        return true;
    }
    // The error text is written only on failure and only when the caller passed a pointer.
    if (error)
        *error = readableServerText(db.lastError().text());
    return false;
}

QSqlDatabase open(const ConnectionSettings &settings, const QString &connectionName)
{
    QString error;
    if (!tryOpen(settings, connectionName, &error)) {
        close(connectionName);
        const QString where = settings.socket.isEmpty() ? QStringLiteral("%1:%2").arg(settings.host).arg(settings.port)
                                                        : settings.socket;
        throw UserError(QStringLiteral("No se pudo conectar con el servidor %1. %2").arg(where, describeError(error)),
                        error.trimmed());
    }
    return QSqlDatabase::database(connectionName, false);
}

// Does nothing for an unknown name. The handle lives in its own block so that no QSqlDatabase copy
// is still alive when removeDatabase runs; otherwise Qt warns that the connection is still in use.
void close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        ConnectionRevival::forget(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QString uniqueName(const QString &prefix)
{
    // One counter serves every prefix and starts at zero: the first call gives "datos1_1", and the
    // next call, whatever its prefix, ends in "_2". No name repeats within a run.
    static QAtomicInt counter;
    return QStringLiteral("%1_%2").arg(prefix).arg(counter.fetchAndAddRelaxed(1) + 1);
}

// The statement runs unprepared and without parameters. A failure goes through serverError with no
// column naming, so the sentence names no field.
void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw serverError(SqlParams::serverText(q));
}

namespace {

// A column as the server names it: 'name', `name` or `db`.`table`.`name`.
QString bareColumn(const QString &named)
{
    // Example: "`db`.`pers`.`Sueldos`" keeps "`Sueldos`" after the last dot and then loses the
    // backquotes, giving "Sueldos"; "'NIT'" gives "NIT".
    QString n = named.trimmed();
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        n = n.mid(dot + 1);
    n.remove(QLatin1Char('`'));
    n.remove(QLatin1Char('\''));
    return n;
}

QString shortened(const QString &value)
{
    // A 50-character value shows as its first 40 characters plus "...", 43 in all; 40 characters
    // or fewer pass unchanged.
    constexpr int kLongest = 40;
    return value.size() > kLongest ? value.left(kLongest) + QStringLiteral("...") : value;
}

QString quoted(const QString &text) { return QStringLiteral("«%1»").arg(text); }

// Empty when the caller gave no callback, which makes the sentences below leave out the field.
QString captionOf(const ColumnNaming &naming, const QString &column)
{
    return naming.caption ? naming.caption(column).trimmed() : QString();
}

QString valueOf(const ColumnNaming &naming, const QString &column)
{
    return naming.value ? shortened(naming.value(column)) : QString();
}

} // namespace

// Order matters. The lost-connection, lock-wait and closed-payroll texts are checked before any
// pattern, and the access-denied form with a database comes before the general one, which would
// match it too.
QString describeError(const QString &serverText, const ColumnNaming &naming)
{
    const QString text = readableServerText(serverText).trimmed();
    auto match = [&text](const char *pattern) {
        return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption).match(text);
    };
    // " de «Código»" after a value, or nothing when the column has no caption.
    auto ofField = [&naming](const QString &column) {
        const QString caption = captionOf(naming, column);
        return caption.isEmpty() ? QString() : QStringLiteral(" de ") + quoted(caption);
    };

    // A connection the server dropped (restart, time-out, killed) says so in plain words; the
    // next try opens it again.
    if (ConnectionRevival::saysLost(text)) {
        // Describing this error also records the loss with ConnectionRevival, so the call has a
        // side effect beyond the sentence.
        ConnectionRevival::noteLost();
        return lostConnectionText();
    }
    if (text.contains(QLatin1String("Lock wait timeout exceeded"), Qt::CaseInsensitive))
        return lockedText();
    // The guard of the closed payrolls on the server speaks the program's own words.
    if (const qsizetype at = text.indexOf(u"PLANILLA HISTÓRICA"); at >= 0)
        return QStringLiteral("PLANILLA HISTÓRICA, Imposible modificar, eliminar ...");

    // If any column of the key has no caption, the whole list is dropped, so a key is never named
    // in part. A key whose single column has the caption «Código», hit with value A01, reads "Ya
    // existe un registro con «Código» igual a «A01»".
    if (auto m = match("^Duplicate entry '(.*)' for key '?([^']*)'?$"); m.hasMatch()) {
        const QString key = bareColumn(m.captured(2));
        QStringList captions;
        for (const QString &column : naming.keyColumns ? naming.keyColumns(key) : QStringList()) {
            const QString caption = captionOf(naming, column);
            if (caption.isEmpty()) {
                captions.clear();
                break;
            }
            captions << quoted(caption);
        }
        const QString value = quoted(shortened(m.captured(1)));
        if (captions.isEmpty())
            return QStringLiteral("Ya existe un registro con el valor %1").arg(value);
        return QStringLiteral("Ya existe un registro con %1 igual a %2").arg(captions.join(QStringLiteral(" y ")), value);
    }
    // The written value comes from the caller, since the server names only the column. The limit
    // is added only when size reports more than zero.
    if (auto m = match("^Data too long for column (.+) at row \\d+$"); m.hasMatch()) {
        const QString column = bareColumn(m.captured(1));
        const int size = naming.size ? naming.size(column) : 0;
        const QString value = valueOf(naming, column);
        QString sentence = value.isEmpty() ? QStringLiteral("El texto%1 es demasiado largo").arg(ofField(column))
                                           : QStringLiteral("El texto %1%2 es demasiado largo").arg(quoted(value), ofField(column));
        if (size > 0)
            sentence += QStringLiteral(": admite hasta %1 caracteres").arg(size);
        return sentence;
    }
    if (auto m = match("^(?:Field (.+) doesn't have a default value|Column (.+) cannot be null)$"); m.hasMatch()) {
        // Only one of the two alternatives captures, so joining both groups yields the single
        // column name.
        const QString caption = captionOf(naming, bareColumn(m.captured(1) + m.captured(2)));
        if (caption.isEmpty())
            return QStringLiteral("Falta un dato obligatorio");
        return QStringLiteral("El dato %1 es obligatorio").arg(quoted(caption));
    }
    if (auto m = match("^Out of range value for column (.+) at row \\d+$"); m.hasMatch()) {
        const QString column = bareColumn(m.captured(1));
        const QString value = valueOf(naming, column);
        return QStringLiteral("El valor%1%2 está fuera del rango permitido")
            .arg(value.isEmpty() ? QString() : QLatin1Char(' ') + value, ofField(column));
    }
    // The caller's text for the value is preferred; the value quoted by the server is used only
    // when the callback gives nothing.
    if (auto m = match("^Incorrect \\w+ value: '(.*)' for column (.+) at row \\d+$"); m.hasMatch()) {
        const QString column = bareColumn(m.captured(2));
        const QString caption = captionOf(naming, column);
        QString value = valueOf(naming, column);
        if (value.isEmpty())
            value = shortened(m.captured(1));
        return QStringLiteral("%1 no es un valor válido%2")
            .arg(quoted(value), caption.isEmpty() ? QString() : QStringLiteral(" para ") + quoted(caption));
    }
    // Only the first backquoted column after FOREIGN KEY is read, so a key of several columns is
    // named by its first.
    if (auto m = match("^Cannot add or update a child row: a foreign key constraint fails .*FOREIGN KEY \\(`([^`]+)`");
        m.hasMatch()) {
        const QString column = m.captured(1);
        const QString value = valueOf(naming, column);
        return QStringLiteral("El valor%1%2 no corresponde a ningún registro existente")
            .arg(value.isEmpty() ? QString() : QLatin1Char(' ') + quoted(value), ofField(column));
    }
    // What a sign-in meets: the client library's words, with Qt's " QMYSQL: Unable to connect" after them.
    if (auto m = match("^Can't connect to (?:local )?(?:MySQL |MariaDB )?server(?: on '([^']*)')?"); m.hasMatch())
        return m.captured(1).isEmpty()
                   ? QStringLiteral("El servidor de base de datos no responde: revise que esté en marcha")
                   : QStringLiteral("El servidor de base de datos %1 no responde: revise el nombre del servidor y el "
                                    "puerto, y que el servidor esté en marcha")
                         .arg(quoted(m.captured(1)));
    if (auto m = match("^Unknown (?:MySQL |MariaDB )?server host '([^']*)'"); m.hasMatch())
        return QStringLiteral("No se encontró el servidor %1: revise el nombre del servidor").arg(quoted(m.captured(1)));
    // This must come before the next pattern, whose prefix also matches messages that name a
    // database.
    if (auto m = match("^Access denied for user '([^']*)'@'[^']*' to database '([^']*)'"); m.hasMatch())
        return QStringLiteral("La cuenta %1 no tiene acceso a la base de datos %2")
            .arg(quoted(m.captured(1)), quoted(m.captured(2)));
    if (auto m = match("^Access denied for user '([^']*)'"); m.hasMatch())
        return QStringLiteral("El servidor no aceptó la cuenta %1 o su contraseña").arg(quoted(m.captured(1)));
    if (auto m = match("^Unknown database '([^']*)'"); m.hasMatch())
        return QStringLiteral("No existe la base de datos %1 en el servidor").arg(quoted(m.captured(1)));
    // The text is not parsed further, so this sentence names neither record nor field.
    if (text.startsWith(QLatin1String("Cannot delete or update a parent row"), Qt::CaseInsensitive))
        return QStringLiteral("No es posible eliminar ni cambiar este registro: otros datos dependen de él");
    return QStringLiteral("Error del servidor de base de datos: %1").arg(text);
}

QString lostConnectionText()
{
    // The server may have done the work just before the answer was lost (a time-out above all).
    return QStringLiteral("Se perdió la conexión con el servidor de base de datos y no se sabe si la operación se completó. "
                          "Intente de nuevo: el programa vuelve a conectarse. Si estaba agregando un registro, revise "
                          "después que no haya quedado dos veces.");
}

QString lockedText()
{
    return QStringLiteral("La información está bloqueada por otro usuario o el servidor no responde. Intente de nuevo.");
}

// The message is the plain sentence; the details keep the trimmed server text for whoever needs
// the original wording.
UserError serverError(const QString &serverText, const ColumnNaming &naming)
{
    return UserError(describeError(serverText, naming), readableServerText(serverText).trimmed());
}

} // namespace DbConnection
