#include "reports/engine/report_export.h"
#include "reports/engine/table_reader.h"
#include "store/dataset.h"
#include "store/user_error.h"
#include "test_company.h"

#include <QtTest>

// The spreadsheet reader: workbooks our own writer makes, one written by openpyxl, a
// hand-made one with shared strings and a first sheet that is not sheet1.xml, and CSV files.
class TestTableReader : public QObject {
    Q_OBJECT

private slots:
    void ourOwnWorkbook();
    void openpyxlWorkbook();
    void sharedStringsAndFirstSheet();
    void refusals_data();
    void refusals();
    void csv_data();
    void csv();

private:
    static QString fixture(const char *name)
    {
        return qEnvironmentVariable("PAGORA_SOURCE_DIR") + QStringLiteral("/tests/reports/fixtures/") + QLatin1String(name);
    }
    QTemporaryDir m_dir;
};

void TestTableReader::ourOwnWorkbook()
{
    TestCompany company;
    Dataset ds;
    ds.setDatabase(company.db());
    ds.setReadOnly(true);
    ds.setSql(QStringLiteral("SELECT 'Peña, José' AS nombre, CAST('2024-02-29' AS DATE) AS fecha,"
                             " CAST('2024-03-01 08:30:00' AS DATETIME) AS hora, 1234.5 AS monto, NULL AS vacio, 42 AS entero,"
                             " CAST('07:05:09' AS TIME) AS entrada"
                             " UNION ALL SELECT 'Línea;con \"comillas\"', NULL, NULL, -0.25, NULL, 0, NULL"));
    // The server's TIME columns read as text; a time of day is written as a time cell.
    ds.addCalcField(QStringLiteral("salida"), FieldType::Time);
    ds.on(Dataset::CalcFields, [](Dataset &d) { d.setValue(QStringLiteral("salida"), QTime(17, 15, 30)); });
    ds.open();
    const QString path = m_dir.filePath(QStringLiteral("propio.xlsx"));
    exportDatasetXlsx(path, ds);
    const QList<QStringList> rows = readXlsx(path);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringList({QStringLiteral("nombre"), QStringLiteral("fecha"), QStringLiteral("hora"), QStringLiteral("monto"),
                                   QStringLiteral("vacio"), QStringLiteral("entero"), QStringLiteral("entrada"),
                                   QStringLiteral("salida")}));
    QCOMPARE(rows[1], QStringList({QStringLiteral("Peña, José"), QStringLiteral("29/02/2024"), QStringLiteral("01/03/2024 08:30:00"),
                                   QStringLiteral("1234.5"), QString(), QStringLiteral("42"), QStringLiteral("07:05:09"),
                                   QStringLiteral("17:15:30")}));
    QCOMPARE(rows[2], QStringList({QStringLiteral("Línea;con \"comillas\""), QString(), QString(), QStringLiteral("-0.25"),
                                   QString(), QStringLiteral("0"), QString(), QStringLiteral("17:15:30")}));
    // The CSV export reads back the same texts through the CSV reader.
    const QString csvPath = m_dir.filePath(QStringLiteral("propio.csv"));
    exportDatasetCsv(csvPath, ds);
    const QList<QStringList> csvRows = readTableFile(csvPath);
    QCOMPARE(csvRows.size(), 3);
    QCOMPARE(csvRows[2].value(0), QStringLiteral("Línea;con \"comillas\""));
    QCOMPARE(csvRows[1].value(0), QStringLiteral("Peña, José"));
}

void TestTableReader::openpyxlWorkbook()
{
    const QList<QStringList> rows = readTableFile(fixture("libro_openpyxl.xlsx"));
    // Six rows (the fifth empty), every row as wide as the widest; the second sheet unread.
    QCOMPARE(rows.size(), 6);
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 7);
    QCOMPARE(rows[0].value(3), QStringLiteral("FechaIngreso"));
    QCOMPARE(rows[1], QStringList({QString(), QStringLiteral("Pérez López"), QStringLiteral("Ana María"), QStringLiteral("15/03/2024"),
                                   QStringLiteral("3500.5"), QStringLiteral("1"), QStringLiteral("Ñandú «x»")}));
    // A date-time cell keeps its time; 0.1 + 0.2 reads as the 0.3 a spreadsheet shows.
    QCOMPARE(rows[2].mid(0, 6), QStringList({QStringLiteral("7"), QStringLiteral("Ruiz"), QStringLiteral("Eva"),
                                             QStringLiteral("31/12/1999 13:45:00"), QStringLiteral("0.3"), QStringLiteral("0")}));
    QCOMPARE(rows[3].value(6), QStringLiteral("solo la última columna"));
    QVERIFY(rows[3].value(0).isEmpty());
    QVERIFY(rows[4].join(QString()).isEmpty());
    QCOMPARE(rows[5].value(0), QStringLiteral("12345678901"));
}

void TestTableReader::sharedStringsAndFirstSheet()
{
    const QList<QStringList> rows = readXlsx(fixture("libro_cadenas_compartidas.xlsx"));
    QCOMPARE(rows, QList<QStringList>({{QStringLiteral("Nombre"), QStringLiteral("Fecha"), QStringLiteral("Monto")},
                                       {QStringLiteral("Gómez, Pía"), QStringLiteral("29/02/2024"), QStringLiteral("1234.5")}}));
}

void TestTableReader::refusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("words");
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("no_existe.xlsx")) << QStringLiteral("No existe el archivo");
    QTest::newRow("missing csv") << m_dir.filePath(QStringLiteral("no_existe.csv")) << QStringLiteral("no existe.");
    QTest::newRow("folder named csv") << m_dir.filePath(QStringLiteral("carpeta.csv"))
                                      << QStringLiteral("es una carpeta, no un archivo");
    QTest::newRow("not a zip") << fixture("no_es_libro.xlsx") << QStringLiteral("no es un libro .xlsx");
    QTest::newRow("other kind") << fixture("libro_openpyxl.xlsx").replace(QStringLiteral(".xlsx"), QStringLiteral(".ods"))
                                << QStringLiteral("no es .xlsx ni .csv");
}

void TestTableReader::refusals()
{
    QFETCH(QString, path);
    QFETCH(QString, words);
    QDir(m_dir.path()).mkdir(QStringLiteral("carpeta.csv"));
    try {
        readTableFile(path);
        QFAIL("read");
    } catch (const UserError &e) {
        QVERIFY2(e.message().contains(words), qPrintable(e.message()));
    }
}

void TestTableReader::csv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("semicolons, CRLF")
        << QByteArray("a;b;c\r\n1;;3\r\n") << QList<QStringList>{{"a", "b", "c"}, {"1", "", "3"}};
    QTest::newRow("quoted separator, quote and line break")
        << QByteArray("a;b\n\"x;y\";\"di \"\"hola\"\"\nadiós\"\n")
        << QList<QStringList>{{"a", "b"}, {"x;y", QString::fromUtf8("di \"hola\"\nadiós")}};
    QTest::newRow("commas when the titles have no semicolon")
        << QByteArray("a,b\n1,\"2,5\"\n") << QList<QStringList>{{"a", "b"}, {"1", "2,5"}};
    QTest::newRow("Windows code page") << QByteArray("nombre\nPe\xf1" "a \x80\n")
                                       << QList<QStringList>{{"nombre"}, {QString::fromUtf8("Peña €")}};
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBFnombre\nPe\xC3\xB1" "a\n")
                                                  << QList<QStringList>{{"nombre"}, {QString::fromUtf8("Peña")}};
    QTest::newRow("short rows padded, blank lines skipped, no final line break")
        << QByteArray("a;b;c\n\n1\n2;3") << QList<QStringList>{{"a", "b", "c"}, {"1", "", ""}, {"2", "3", ""}};
}

void TestTableReader::csv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    const QString path = m_dir.filePath(QStringLiteral("t.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QCOMPARE(readCsv(path), rows);
}

QTEST_MAIN(TestTableReader)
#include "tst_table_reader.moc"
