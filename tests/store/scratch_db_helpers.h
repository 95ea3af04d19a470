#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// An empty, uniquely named database on the test server, for suites that build their own
// small tables. Dropped (with its connection) on destruction. Failures throw UserError.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString &prefix);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    QSqlDatabase db() const;
    const QString &name() const { return m_name; }
    // Runs each statement in turn; throws UserError with the server's text.
    void exec(const QStringList &statements) const;

private:
    QString m_name;
    QString m_connection;
};
