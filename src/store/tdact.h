#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "store/progress.h"

struct SchemaUpgrade;

// The schema upgrade (dact): brings an opened company database up to the structure the program
// expects by running each numbered upgrade of SchemaUpgrades at most once; the database records
// the numbers that have run in table actualizaciones. No windows here: the caller passes how
// to show an error and how to set the wait window's text.
class Tdact {
public:
    using TextCallback = std::function<void(const QString &)>;

    // c: the open shared connection. showError receives, for each statement the server rejects,
    // the Spanish error text (DbConnection::describeError of the server's text). waitText
    // receives the wait window's text of each step. Either may be empty.
    Tdact(QSqlDatabase c, TextCallback showError, Progress waitText);
    ~Tdact();
    Tdact(const Tdact &) = delete;
    Tdact &operator=(const Tdact &) = delete;

    // Runs the upgrades not yet recorded. Returns silently, running nothing, when the private
    // connection cannot be opened. Throws UserError when "show tables", creating
    // actualizaciones or reading the applied numbers fails; a statement the server rejects
    // inside an upgrade is reported through showError and the upgrade goes on (and is marked).
    void pActualizar23();

    // The name of the private connection (a clone of c), for tests.
    QString privateConnectionName() const { return m_privateName; }

private:
    bool openPrivateConnection();
    void ensureBookkeepingTable();
    void readApplied();
    void runScript(const SchemaUpgrade &upgrade);
    void runOnPrivate(const SchemaUpgrade &upgrade);
    void mark(int number);
    void wait(const QString &text) const;
    static QString waitLabel(const SchemaUpgrade &upgrade);

    QSqlDatabase m_c;
    TextCallback m_showError;
    Progress m_waitText;
    QString m_privateName;
    QSqlDatabase m_private;
    QList<int> m_applied;
};
