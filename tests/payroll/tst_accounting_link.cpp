/*
 * Tests the accounting-link settings row and the link's second connection, with one fixture shared
 * by every slot in declaration order. initTestCase checks the link object does not exist until the
 * server-ready hooks run, and every later test reaches it through dsis(), which throws when it is
 * missing. type() fills the open settings dataset with the company's own connection values, so a
 * successful test connection lands on the same database. rows() counts settings rows straight from
 * the database, apart from the dataset. State carries over: the row saved in one test is still
 * there for the next, and the last test drops the ledrix_config table.
 */
#include "payroll_data_helpers.h"

#include "payroll/data/accounting_link.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

// The Ledrix link: its settings row and the test of the second connection.
class TestAccountingLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void createdOnceWhenTheServerIsReady();
    void testWithTypedValuesThenCancel();
    void failedTestShowsOnlyTheFixedText();
    void savedSettingsKeepThePasswordAsTyped();
    void missingTableFailsWithTheServersError();

private:
    Tdsis &dsis();
    void type(const ConnectionSettings &s, const QString &password);
    int rows() const;

    std::unique_ptr<PayrollFixture> m_f;
};

void TestAccountingLink::initTestCase()
{
    m_f = std::make_unique<PayrollFixture>();
    // Before the hooks run there is no link object; creation waits for the server-ready hooks.
    QVERIFY(!AccountingLink::dsis(m_f->datos()));
    m_f->datos().runServerReadyHooks();
}

void TestAccountingLink::cleanupTestCase() { m_f.reset(); }

Tdsis &TestAccountingLink::dsis()
{
    Tdsis *d = AccountingLink::dsis(m_f->datos());
    if (!d)
        throw UserError(QStringLiteral("no dsis"));
    return *d;
}

void TestAccountingLink::type(const ConnectionSettings &s, const QString &password)
{
    // Edits whatever openSettings loaded, so callers must open settings before typing.
    Dataset &c = dsis().sis_config;
    c.edit();
    c.setValue(QStringLiteral("ledrix_servidor"), s.host);
    c.setValue(QStringLiteral("ledrix_puerto"), s.port);
    c.setValue(QStringLiteral("ledrix_usuario"), s.user);
    c.setValue(QStringLiteral("ledrix_password"), password);
    c.setValue(QStringLiteral("ledrix_database"), s.database);
    // The branch code is set to 4 so a later edit to 9 can be seen replacing it.
    c.setValue(QStringLiteral("ledrix_codsucursal"), 4);
}

int TestAccountingLink::rows() const
{
    return m_f->company().scalar(QStringLiteral("SELECT COUNT(*) FROM ledrix_config")).toInt();
}

void TestAccountingLink::createdOnceWhenTheServerIsReady()
{
    Tdsis *first = AccountingLink::dsis(m_f->datos());
    QVERIFY(first);
    m_f->datos().runServerReadyHooks();
    QCOMPARE(AccountingLink::dsis(m_f->datos()), first);
    // A second run of the hooks keeps the same object, and creating it does not connect the link.
    QVERIFY(!first->isLinkConnected());
}

void TestAccountingLink::testWithTypedValuesThenCancel()
{
    const ConnectionSettings s = m_f->company().settings();
    dsis().openSettings();
    type(s, s.password);
    // The typed, unsaved values are used for the test connection; SELECT DATABASE() then proves
    // the link reached the company's database.
    QCOMPARE(dsis().testConnection(), AccountingLink::connectionOk);
    QVERIFY(dsis().isLinkConnected());
    QSqlQuery q(dsis().csis());
    QVERIFY(q.exec(QStringLiteral("SELECT DATABASE()")) && q.next());
    QCOMPARE(q.value(0).toString(), s.database);
    dsis().cancelSettings();
    // Cancelling discards the typed row: the table stays empty and the dataset holds no row.
    QCOMPARE(rows(), 0);
    QVERIFY(dsis().sis_config.isEmpty());
}

void TestAccountingLink::failedTestShowsOnlyTheFixedText()
{
    const ConnectionSettings s = m_f->company().settings();
    dsis().openSettings();
    type(s, s.password + QStringLiteral("-mala"));
    // The empty placeholder stays if testConnection does not throw, and the message comparison
    // then fails.
    UserError failure(QString{});
    try {
        dsis().testConnection();
    } catch (const UserError &e) {
        failure = e;
    }
    QCOMPARE(failure.message(), AccountingLink::connectionFailed);
    // A failed test carries only the fixed connectionFailed text, with no details attached.
    QCOMPARE(failure.details(), QString());
    QVERIFY(!dsis().isLinkConnected());
    dsis().cancelSettings();
}

void TestAccountingLink::savedSettingsKeepThePasswordAsTyped()
{
    const ConnectionSettings s = m_f->company().settings();
    dsis().openSettings();
    type(s, QStringLiteral("clave con ñ"));
    dsis().saveSettings();
    QCOMPARE(dsis().sis_config.state(), Dataset::Browse);
    QCOMPARE(rows(), 1);
    // The password, including the non-ASCII ñ, must come back from the table exactly as typed.
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT ledrix_password FROM ledrix_config")).toString(),
             QStringLiteral("clave con ñ"));
    // Edited again, the same row is changed.
    dsis().openSettings();
    dsis().sis_config.edit();
    dsis().sis_config.setValue(QStringLiteral("ledrix_codsucursal"), 9);
    dsis().saveSettings();
    // The second save updates the single existing row: the count stays 1 and branch code 9
    // replaces 4.
    QCOMPARE(rows(), 1);
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT ledrix_codsucursal FROM ledrix_config")).toInt(), 9);
}

void TestAccountingLink::missingTableFailsWithTheServersError()
{
    // With the table gone, openSettings must fail and the message plus details must name
    // ledrix_config, so the server's error reaches the user.
    m_f->company().exec(QStringLiteral("DROP TABLE ledrix_config"));
    QString message;
    try {
        dsis().openSettings();
    } catch (const UserError &e) {
        message = e.message() + e.details();
    }
    QVERIFY2(message.contains(QStringLiteral("ledrix_config")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestAccountingLink)
#include "tst_accounting_link.moc"
