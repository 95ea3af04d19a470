#include "program_fixture.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QtTest>

#include <cstdlib>

// The program reads and writes Guatemala's way on any machine: started on a system whose
// locale is C (an English or bare system), calendars, month names and numbers are Spanish.
class TestLocale : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramStartup::Program> m_program;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(QLocale().language(), QLocale::C);
        m_program = startShownProgram();
    }
    void cleanupTestCase() { m_program.reset(); }

    void spanishGuatemalaWhateverTheSystem()
    {
        QCOMPARE(QLocale().language(), QLocale::Spanish);
        QCOMPARE(QLocale().territory(), QLocale::Guatemala);
    }

    void formats_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        const QLocale locale;
        QTest::newRow("month") << locale.monthName(3) << QStringLiteral("marzo");
        QTest::newRow("day") << locale.dayName(1) << QStringLiteral("lunes");
        QTest::newRow("amount") << locale.toString(1234567.5, 'f', 2) << QStringLiteral("1,234,567.50");
        QTest::newRow("calendar's month") << QCalendarWidget().locale().monthName(12) << QStringLiteral("diciembre");
        QDateEdit edit(QDate(2026, 3, 15));
        edit.setDisplayFormat(QStringLiteral("d 'de' MMMM 'de' yyyy"));
        QTest::newRow("date box") << edit.text() << QStringLiteral("15 de marzo de 2026");
    }
    void formats()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }
};

int main(int argc, char **argv)
{
    // The system's locale is C, as on a bare or English machine.
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    QApplication app(argc, argv);
    TestLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_locale.moc"
