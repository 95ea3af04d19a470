/*
 * Checks the rule that enables or disables tagged actions and widgets from a state string and an
 * on flag. A table of tag, state and flag rows pins switchedEnabled, where 1 means enabled, 0
 * disabled and -1 left alone. A second test applies the same rule to real QAction and QPushButton
 * objects through applyActionState, with setItemTag setting each item's tag.
 */
#include "controls/action_state.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

class TestActionState : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void overActionsAndWidgets();
};

void TestActionState::rule_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("expected");   // -1: left as it is

    // Read together, the rows enable an item exactly when the answer to "does the state list its
    // tag" equals on. Tag 1 listed in " 1 " with on true gives 1, and tag 2 missing from " 0 "
    // with on false also gives 1.
    QTest::newRow("disconnected: connect on") << 1 << " 1 " << true << 1;
    QTest::newRow("disconnected: signed-in command off") << 0 << " 1 " << true << 0;
    QTest::newRow("signed in: command on") << 0 << " 0 " << true << 1;
    QTest::newRow("signed in: connect off") << 1 << " 0 " << true << 0;
    // Tags of 999 and above give -1 whatever the state and flag, even when the state lists 999.
    QTest::newRow("999 never touched") << 999 << " 1 " << true << -1;
    QTest::newRow("999 listed, still untouched") << 999 << " 999 " << false << -1;
    QTest::newRow("above 999 untouched") << 1000 << " 0 " << true << -1;
    QTest::newRow("toolbar closed: tag 0 off") << 0 << " 0 1 " << false << 0;
    QTest::newRow("toolbar closed: tag 1 off") << 1 << " 0 1 " << false << 0;
    // Tag 1 counts as listed in " 10 ", so the state is searched for the tag as text, not as whole
    // numbers.
    QTest::newRow("substring search") << 1 << " 10 " << true << 1;
    QTest::newRow("unlisted with on false becomes on") << 2 << " 0 " << false << 1;
}

void TestActionState::rule()
{
    QFETCH(int, tag);
    QFETCH(QString, state);
    QFETCH(bool, on);
    QFETCH(int, expected);
    QCOMPARE(switchedEnabled(tag, state, on), expected);
}

void TestActionState::overActionsAndWidgets()
{
    QAction connect, close, exit;
    setItemTag(&connect, 1);
    setItemTag(&close, 0);
    setItemTag(&exit, 999);
    // Tag 999 is disabled by hand to show that neither call below turns it back on.
    exit.setEnabled(false);   // stays as it is whatever the state
    applyActionState(QList<QAction *>{&connect, &close, &exit}, QStringLiteral(" 1 "), true);
    QVERIFY(connect.isEnabled());
    QVERIFY(!close.isEnabled());
    QVERIFY(!exit.isEnabled());
    applyActionState(QList<QAction *>{&connect, &close, &exit}, QStringLiteral(" 0 "), true);
    QVERIFY(!connect.isEnabled());
    QVERIFY(close.isEnabled());
    QVERIFY(!exit.isEnabled());

    QPushButton save, refresh;
    setItemTag(&save, 1);
    // refresh gets no tag, and itemTag reads it back as 0. Like tag 0 it is missing from " 1 ", so
    // it ends disabled while save, tagged 1, is enabled.
    applyActionState(QList<QWidget *>{&save, &refresh}, QStringLiteral(" 1 "), true);
    QVERIFY(save.isEnabled());
    QVERIFY(!refresh.isEnabled());
    QCOMPARE(itemTag(&refresh), 0);
}

QTEST_MAIN(TestActionState)
#include "tst_action_state.moc"
