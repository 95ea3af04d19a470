/*
 * Qt Test suite for the kit's text helpers (accent-aware upper-casing, yes/no and two-choice
 * rules, repeated replacement), temporary-folder lookup, SQL template filling, folder copying and
 * removal, and copying a table view to the clipboard as plain text. Each `_data` slot declares
 * columns and rows, and the matching slot fetches one row and compares the helper's result with
 * the expected one. The grid test wraps its model in `WatchedModel` to check that `copyPlainGrid`
 * reads values only while the view's updates are off, and then restores the view.
 */
#include "app/kit/utils/file_operations.h"
#include "app/kit/utils/plain_grid_copy.h"
#include "app/kit/utils/sql_template.h"
#include "app/kit/utils/temp_dir.h"
#include "app/kit/utils/text_rules.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

class TestTextUtils : public QObject {
    Q_OBJECT
private slots:
    void upper_data();
    void upper();
    void yesNoRule_data();
    void yesNoRule();
    void twoChoiceRule_data();
    void twoChoiceRule();
    void replace_data();
    void replace();
    void tempDir_data();
    void tempDir();
    void sqlTemplate_data();
    void sqlTemplate();
    void fileOperations();
    void gridCopy_data();
    void gridCopy();
};

void TestTextUtils::upper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("eñe") << "niño" << "NIÑO";
    QTest::newRow("acute") << "canción" << "CANCIÓN";
    // A dieresis is not kept: ü upper-cases to Ú, as the grave accents do in the next row.
    QTest::newRow("dieresis") << "pingüino" << "PINGÚINO";
    QTest::newRow("grave and dieresis") << "àäá èëé ìïí òöó ùüú" << "ÁÁÁ ÉÉÉ ÍÍÍ ÓÓÓ ÚÚÚ";
    // Only vowels and ñ get special treatment: ç stays lower-case, digits and hyphens pass
    // through, and plain letters such as x are upper-cased.
    QTest::newRow("others kept") << "ç1-x Ñ" << "ç1-X Ñ";
}

void TestTextUtils::upper()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(upperWithAccents(text), expected);
}

void TestTextUtils::yesNoRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("s") << "s" << "SI";
    QTest::newRow("S") << "S" << "SI";
    QTest::newRow("Si") << "Si" << "SI";
    QTest::newRow("x") << "x" << "NO";
    QTest::newRow("empty") << "" << "NO";
    QTest::newRow("no") << "no" << "NO";
    // Input is not trimmed, so a leading blank makes the first character not s and the answer NO.
    QTest::newRow("blank around") << " si" << "NO";
}

void TestTextUtils::yesNoRule()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(yesNo(text), expected);
}

void TestTextUtils::twoChoiceRule_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("second by letter") << "M" << "F" << "f" << "F";
    QTest::newRow("first by letter") << "M" << "F" << "m" << "M";
    // Any value that does not start with the second choice's letter, including an empty one, falls
    // back to the first choice, and the result is upper-cased.
    QTest::newRow("unknown is first") << "M" << "F" << "x" << "M";
    QTest::newRow("empty is first") << "M" << "F" << "" << "M";
    QTest::newRow("words by letter") << "Masculino" << "Femenino" << "f" << "FEMENINO";
    QTest::newRow("words whole") << "Masculino" << "Femenino" << "femenino" << "FEMENINO";
}

void TestTextUtils::twoChoiceRule()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(twoChoice(first, second, value), expected);
}

void TestTextUtils::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    // Replacement repeats until no match is left: the five blanks go to three, then two, then one,
    // giving "a b c".
    QTest::newRow("fold blanks") << "a     b  c" << "  " << " " << "a b c";
    // Presence is tested case-sensitively, and AbAB holds no lower-case ab, so nothing changes. In
    // the next row the exact ab lets every case-insensitive match be replaced.
    QTest::newRow("test with case") << "AbAB" << "ab" << "x" << "AbAB";
    QTest::newRow("replace ignoring case") << "xAbab" << "ab" << "-" << "x--";
    // Because the replacement contains the search text, repeating would never end. The expected
    // aaaa shows a single pass in that case.
    QTest::newRow("growing replacement, one pass") << "aa" << "a" << "aa" << "aaaa";
    QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
}

void TestTextUtils::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(replaceRepeatedly(text, search, replacement), expected);
}

void TestTextUtils::tempDir_data()
{
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("tmpdir");
    QTest::addColumn<QString>("expected");
    // TEMP wins over TMPDIR, is trimmed, and loses one trailing separator.
    QTest::newRow("TEMP trimmed, trailing slash removed") << " /tmp/pagora-x/ " << "/var/y" << "/tmp/pagora-x";
    QTest::newRow("only one separator goes") << "/tmp/x//" << "" << "/tmp/x/";
    QTest::newRow("TMPDIR when TEMP is empty") << "" << "/var/y/" << "/var/y";
    QTest::newRow("system folder") << "" << "" << "";
    QTest::newRow("root stays root") << "/" << "" << "/";
}

void TestTextUtils::tempDir()
{
    QFETCH(QString, temp);
    QFETCH(QString, tmpdir);
    QFETCH(QString, expected);
    // The environment is restored before any QCOMPARE, because a failing compare returns from the
    // slot and would otherwise leave TEMP and TMPDIR changed for later rows.
    const QByteArray oldTemp = qgetenv("TEMP"), oldTmpdir = qgetenv("TMPDIR");
    qputenv("TEMP", temp.toUtf8());
    qputenv("TMPDIR", tmpdir.toUtf8());
    // Read under the same environment, so rows with an empty expected value compare against the
    // folder Qt itself reports.
    const QString systemTemp = QDir::tempPath();
    const QString dir = temporaryDirectory();
    // The file path is built inside the same folder, as the second compare checks.
    const QString file = temporaryFilePath(QStringLiteral("a.txt"));
    qputenv("TEMP", oldTemp);
    qputenv("TMPDIR", oldTmpdir);

    QCOMPARE(dir, expected.isEmpty() ? systemTemp : expected);
    QCOMPARE(file, QDir(dir).filePath(QStringLiteral("a.txt")));
}

void TestTextUtils::sqlTemplate_data()
{
    QTest::addColumn<QString>("sqlTemplate");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << "update x set a = '?' where id = ?" << QVariantList{QStringLiteral("T1"), 15}
                             << "update x set a = 'T1' where id = 15";
    QTest::newRow("null and empty give nothing") << "[?][?]" << QVariantList{QVariant(), QString()} << "[][]";
    QTest::newRow("wide integer") << "?" << QVariantList{qlonglong(9000000000LL)} << "9000000000";
    QTest::newRow("shortest float") << "? ?" << QVariantList{1.5, 0.1} << "1.5 0.1";
    // Dates come out day first, then month, then year, with day and month zero-padded to two
    // digits.
    QTest::newRow("date") << "?" << QVariantList{QDate(2014, 1, 5)} << "05/01/2014";
    QTest::newRow("boolean") << "?,?" << QVariantList{true, false} << "True,False";
    // A placeholder with no value left becomes empty text.
    QTest::newRow("missing value") << "? ?" << QVariantList{7} << "7 ";
}

void TestTextUtils::sqlTemplate()
{
    QFETCH(QString, sqlTemplate);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    QCOMPARE(fillSqlTemplate(sqlTemplate, values), expected);
}

// A model that notes whether the view showing it was painting while its values were read.
class WatchedModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // Set only after the view is fully set up, so reads during setModel or moveSection are not
    // counted.
    QTableView *view = nullptr;
    mutable bool readWhilePainting = false;
    // Any read made while the view still has updates enabled sets the flag, which `gridCopy`
    // expects to stay false.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (view && view->updatesEnabled())
            readWhilePainting = true;
        return QStandardItemModel::data(index, role);
    }
};

void TestTextUtils::gridCopy_data()
{
    QTest::addColumn<bool>("firstColumnHidden");
    QTest::addColumn<QString>("expected");
    // Nombre moved to the front; Oculta hidden. A tab or line break inside a value is a blank.
    QTest::newRow("first column shown") << false << QStringLiteral("NOMBRE\tCÓDIGO\r\nPérez López,  Ana\t1\r\n\t2\r\n");
    // The grid's first column hidden: every line starts with a tab.
    QTest::newRow("first column hidden") << true << QStringLiteral("\tCÓDIGO\r\n\t1\r\n\t2\r\n");
}

void TestTextUtils::gridCopy()
{
    QFETCH(bool, firstColumnHidden);
    QFETCH(QString, expected);
    WatchedModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Oculta")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    // The tab and the CR and LF inside this value each become a blank, so the copied cell reads
    // "Pérez López,  Ana" with two blanks.
    model.setItem(0, 1, new QStandardItem(QStringLiteral("Pérez\tLópez,\r\nAna")));
    model.setItem(0, 2, new QStandardItem(QStringLiteral("x")));
    model.setItem(1, 0, new QStandardItem(QStringLiteral("2")));
    // Row 2, column 1 left empty.

    QTableView view;
    view.setModel(&model);
    view.setColumnHidden(2, true);
    // Visual order becomes Nombre, Código, Oculta, and the copy follows that order, not the
    // model's.
    view.horizontalHeader()->moveSection(1, 0);   // Nombre shown first
    if (firstColumnHidden)
        view.setColumnHidden(1, true);
    model.view = &view;

    // Afterwards, besides the clipboard text, the view must have updates enabled again and no
    // override cursor may be left.
    copyPlainGrid(&view);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(!model.readWhilePainting);
    QVERIFY(view.updatesEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folders are created first, because nested paths do not yet exist in the fresh
    // temporary folder. A failed QVERIFY here only leaves this helper, but the failure is still
    // recorded.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, so the compares fail instead of reading a closed
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void TestTextUtils::fileOperations()
{
    QTemporaryDir temp;
    const QDir root(temp.path());
    writeFile(root.filePath(QStringLiteral("formatos/carta.rtf")), "carta");
    writeFile(root.filePath(QStringLiteral("formatos/anexos/aviso.rtf")), "aviso");
    // An older copy is replaced, file by file.
    writeFile(root.filePath(QStringLiteral("copia/carta.rtf")), "vieja");

    QList<std::pair<int, int>> steps;
    // Copying a folder merges into the existing copia and overwrites `carta.rtf`. The callback
    // reports (done, total) per file: two files give (1,2) then (2,2).
    QVERIFY(FileOperations::copy(root.filePath(QStringLiteral("formatos")), root.filePath(QStringLiteral("copia")),
                                 [&steps](const ProgressStep &s) { steps << std::pair{s.done, s.total}; }));
    QCOMPARE(readFile(root.filePath(QStringLiteral("copia/carta.rtf"))), QByteArray("carta"));
    QCOMPARE(readFile(root.filePath(QStringLiteral("copia/anexos/aviso.rtf"))), QByteArray("aviso"));
    QCOMPARE(steps, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // A single-file copy creates the missing parent folder uno.
    QVERIFY(FileOperations::copy(root.filePath(QStringLiteral("formatos/carta.rtf")), root.filePath(QStringLiteral("uno/carta.rtf"))));
    QCOMPARE(readFile(root.filePath(QStringLiteral("uno/carta.rtf"))), QByteArray("carta"));
    // A missing source makes the copy fail.
    QVERIFY(!FileOperations::copy(root.filePath(QStringLiteral("no-existe")), root.filePath(QStringLiteral("otra"))));

    QVERIFY(FileOperations::remove(root.filePath(QStringLiteral("copia"))));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("copia"))));
    QVERIFY(FileOperations::remove(root.filePath(QStringLiteral("uno/carta.rtf"))));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("uno/carta.rtf"))));
    // Removing a path that does not exist still counts as success.
    QVERIFY(FileOperations::remove(root.filePath(QStringLiteral("nunca-existio"))));
}

QTEST_MAIN(TestTextUtils)
#include "tst_text_utils.moc"
