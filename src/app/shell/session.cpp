#include "app/shell/session.h"

#include "app/shell/main_window.h"
#include "app/shell/sign_in_dialog.h"
#include "app/kit/utils/temp_dir.h"
#include "app/kit/wait_window.h"
#include "controls/messages.h"
#include "store/datos1.h"
#include "store/db_connection.h"
#include "store/server_port.h"
#include "store/tdact.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace Session {

namespace {

// The wait window goes when the sequence ends, however it ends.
struct WaitWindowCloser {
    ~WaitWindowCloser() { closeWait(); }
};

// One connection attempt with one server account; no message on failure, the server's words in *error.
bool tryAccount(const QStringList &request, const ServerAccount &account, QString *error)
{
    showWait(QStringLiteral("Procesando conectividad ..."));
    bool portOk = false;
    const int port = requestValue(request, QStringLiteral("PUERTO")).toInt(&portOk);
    bool connected = false;
    // Port 0 would reach the client library's default port, not the one typed.
    if (portOk && ServerPort::isValid(port)) {
        ConnectionSettings settings;
        settings.host = requestValue(request, QStringLiteral("SERVIDOR"));
        settings.port = port;
        settings.database = requestValue(request, QStringLiteral("CATALOGO"));
        settings.user = account.user;
        settings.password = account.password;
        connected = Datos1->tryConnect(settings, error);
    }
    if (!connected)
        closeWait();
    return connected;
}

// Tries the accounts in the order of attemptOrder(); the index of the one that connected, or -1
// with the last refusal in *error.
int connectAnyAccount(const QStringList &request, const QList<ServerAccount> &accounts, QString *error)
{
    for (int index : attemptOrder(readRememberedIndex(), int(accounts.size())))
        if (tryAccount(request, accounts[index], error))
            return index;
    return -1;
}

void upgradeSchema()
{
    showWait(QStringLiteral("Actualizando ..."));
    Tdact dact(
        Datos1->c(), [](const QString &text) { Messages::showError(text, FMain); },
        waitWindowReporter());
    dact.pActualizar23();
    // Tables may have gained columns: datasets must read the new column lists.
    Dataset::clearSchemaCache();
}

} // namespace

QString noServerMessage()
{
    return QStringLiteral("No se ha podido establecer la conectividad con las credenciales dadas ...");
}

QString refusedMessage()
{
    return QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ...");
}

QString rememberedAccountPath()
{
    return temporaryFilePath(QStringLiteral("planillas_temp_d54d52d66ddfd.txt"));
}

int readRememberedIndex()
{
    QFile file(rememberedAccountPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    bool ok = false;
    const int index = QString::fromLocal8Bit(file.readLine()).trimmed().toInt(&ok);
    return ok ? index : 0;
}

void writeRememberedIndex(int index)
{
    QFile file(rememberedAccountPath());
    // Only a shortcut for the next sign-in: a folder we cannot write to changes nothing else.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(index) + "\r\n");
}

QList<int> attemptOrder(int rememberedIndex, int accountCount)
{
    QList<int> order;
    if (rememberedIndex > 0 && rememberedIndex < accountCount)
        order.append(rememberedIndex);
    for (int i = 0; i < accountCount; ++i)
        order.append(i);
    return order;
}

Outcome connectWith(const QStringList &request, const QList<ServerAccount> &accounts)
{
    WaitWindowCloser closer;
    Datos1->disconnect();
    showWait(QStringLiteral("Conectando con origen de datos ..."));

    QString error;
    const int chosen = connectAnyAccount(request, accounts, &error);
    if (chosen < 0) {
        closeWait();
        // Why, in Spanish, then the server's own words (unless the description already quotes them).
        QString details;
        if (!error.trimmed().isEmpty()) {
            details = Messages::withFullStop(DbConnection::describeError(error));
            if (!details.contains(error.trimmed()))
                details += QStringLiteral("\n\n") + error.trimmed();
        }
        Messages::plain(noServerMessage(), FMain, details);
        return Outcome::NoServer;
    }

    if (requestValue(request, QStringLiteral("ACTUALIZAR")) == QLatin1String("SI"))
        upgradeSchema();
    Datos1->runServerReadyHooks();

    showWait(QStringLiteral("Verificando usuario ..."));
    if (!Datos1->signIn(requestValue(request, QStringLiteral("USUARIO")),
                        requestValue(request, QStringLiteral("PASSWORD")))) {
        closeWait();
        Messages::info(refusedMessage(), FMain);
        return Outcome::Refused;
    }

    Datos1->Dat.close();
    Datos1->Dat.open();
    if (FMain)
        FMain->showSignedIn(Datos1->c().databaseName(), Datos1->SEG.field(QStringLiteral("Nombre")).asString());
    Datos1->DirectorioArranque = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    writeRememberedIndex(chosen);
    return Outcome::SignedIn;
}

void connect()
{
    QStringList request;
    if (!tMsgPassword::execute(&request, FMain))
        return;
    connectWith(request);
}

void disconnect()
{
    if (Datos1)
        Datos1->disconnect();
}

void install(TFMain *mainWindow)
{
    mainWindow->connectHook = [] { connect(); };
    mainWindow->disconnectHook = [] { disconnect(); };
    mainWindow->rightsCheck = [](int right) { Datos1->DetPermiso(right, true); };
    if (Datos1)
        Datos1->beforeRefusal = [] {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        };
}

}
