/*
 * Checks that ribbon buttons follow the actions they are made from. A click triggers the action,
 * and disabling or hiding the action carries over to the button. A group whose only button is
 * hidden hides too, and so does the tab of a page with no visible button. Each test builds the
 * ribbon with addPage, addGroup and the button adders, shows it, then toggles the actions and
 * reads the widgets back.
 */
#include "controls/ribbon.h"

#include <QAction>
#include <QtTest>

class TestRibbon : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowTheirActions();
    void pagesWithoutButtonsHide();
};

void TestRibbon::buttonsFollowTheirActions()
{
    Ribbon ribbon;
    QAction open(QStringLiteral("Abrir"));
    int triggered = 0;
    connect(&open, &QAction::triggered, this, [&] { ++triggered; });
    RibbonGroup *group = ribbon.addPage(QStringLiteral("Inicio"))->addGroup(QStringLiteral("Conectar y cerrar"));
    RibbonButton *button = group->addLargeButton(&open, QStringLiteral("C&onectar con Base de Datos"));
    ribbon.show();

    // The button shows the caption given to addLargeButton, not the action's text, broken onto two
    // lines with the & mnemonic kept.
    QCOMPARE(button->text(), QStringLiteral("C&onectar con\nBase de Datos"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(triggered, 1);

    open.setEnabled(false);
    QVERIFY(!button->isEnabled());
    open.setEnabled(true);
    open.setVisible(false);
    QVERIFY(button->isHidden());
    QVERIFY(group->isHidden());   // its only button is hidden
    open.setVisible(true);
    QVERIFY(!button->isHidden());
    QVERIFY(!group->isHidden());
    // buttonFor maps an action back to the button built from it.
    QCOMPARE(ribbon.buttonFor(&open), button);
}

void TestRibbon::pagesWithoutButtonsHide()
{
    Ribbon ribbon;
    QAction a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
    ribbon.addPage(QStringLiteral("Inicio"))->addGroup(QStringLiteral("g"))->addLargeButton(&a);
    RibbonGroup *files = ribbon.addPage(QStringLiteral("Archivo"))->addGroup(QStringLiteral("g"));
    files->addLargeButton(&b);
    files->addSeparator();
    files->addSmallButtons({&c});
    b.setVisible(false);
    c.setVisible(false);
    ribbon.show();

    // Both buttons of page 1 are hidden, so its tab is hidden and setCurrentPage refuses it,
    // returning false and leaving "Inicio" current; the separator alone does not keep the tab.
    QVERIFY(!ribbon.isPageTabVisible(1));
    QVERIFY(!ribbon.setCurrentPage(QStringLiteral("Archivo")));
    QCOMPARE(ribbon.currentPageTitle(), QStringLiteral("Inicio"));
    c.setVisible(true);
    QVERIFY(ribbon.isPageTabVisible(1));
    QVERIFY(ribbon.setCurrentPage(QStringLiteral("Archivo")));
    QCOMPARE(ribbon.currentPageTitle(), QStringLiteral("Archivo"));
    // An unknown title also returns false.
    QVERIFY(!ribbon.setCurrentPage(QStringLiteral("No existe")));
}

QTEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
