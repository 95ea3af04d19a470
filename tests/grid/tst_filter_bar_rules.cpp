/*
 * Table-driven checks for the pure rules behind the grid's filter bar, totals footer and colour
 * schemes. Each `*_data` slot builds named rows, and the slot of the same name without the suffix
 * fetches each row and compares one call's result with it. The rules covered are: text typed in a
 * filter box becoming one column's condition, joining those conditions into one expression, which
 * field types count as numeric, the two-decimal total format, parsing a sum-field list, and
 * mapping a scheme to row slots and cell colours. No widget is created, so the GUI-less test main
 * is enough.
 */
#include "grid/filter_bar_rules.h"
#include "grid/grid_formato.h"
#include "grid/grid_painting.h"
#include "grid/number_pattern.h"

#include <QtTest>

class TestFilterBarRules : public QObject {
    Q_OBJECT
private slots:
    // Each expected condition is compared verbatim, spaces included. A non-empty one always ends
    // in " AND ", and an empty string means the column adds no filter at all.
    void condition_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("condition");

        // In a text box, plain text becomes a prefix match: "ga" gives like 'ga*'. A leading star
        // makes it a contains match, and surrounding blanks are trimmed first.
        QTest::newRow("text prefix") << "nombres" << "ga" << false << "nombres like 'ga*' AND ";
        QTest::newRow("text contains") << "nombres" << "*ga" << false << "nombres like '*ga*' AND ";
        QTest::newRow("text trimmed") << "nombres" << "  ga " << false << "nombres like 'ga*' AND ";
        // The value sits inside single quotes, so an embedded single quote is doubled: o'neil
        // becomes 'o''neil*'.
        QTest::newRow("text single quote doubled") << "nombres" << "o'neil" << false << "nombres like 'o''neil*' AND ";
        // In a text box, a leading comparison sign or a dash anywhere turns the whole entry into
        // no condition, not a like match.
        QTest::newRow("text comparison adds nothing") << "nombres" << ">a" << false << "";
        QTest::newRow("text dash adds nothing") << "nombres" << "a-b" << false << "";
        // A semicolon turns the entry into an OR list of exact matches in double quotes, wrapped
        // in parentheses.
        QTest::newRow("text list") << "depto" << "Ventas;Bodega" << false
                                   << "(depto = \"Ventas\" OR depto = \"Bodega\") AND ";
        // List pieces are not trimmed, so " b" keeps its blank, while the empty piece after the
        // last semicolon is dropped.
        QTest::newRow("text list keeps blanks as typed") << "depto" << "a; b;" << false
                                                         << "(depto = \"a\" OR depto = \" b\") AND ";
        // Inside the double-quoted list values an embedded double quote is doubled.
        QTest::newRow("text list quote doubled") << "depto" << "a\"b;c" << false
                                                 << "(depto = \"a\"\"b\" OR depto = \"c\") AND ";
        // A plain number gives an equality with blanks around "=". Stars are stripped first, so
        // "*50*" filters like "50".
        QTest::newRow("numeric plain") << "IMPORTE" << "50" << true << "IMPORTE = 50 AND ";
        QTest::newRow("numeric stars removed") << "IMPORTE" << "*50*" << true << "IMPORTE = 50 AND ";
        // Comparison operators are glued to the field name with no blanks: ">100" gives
        // IMPORTE>100.
        QTest::newRow("numeric greater") << "IMPORTE" << ">100" << true << "IMPORTE>100 AND ";
        QTest::newRow("numeric at least") << "IMPORTE" << ">=50" << true << "IMPORTE>=50 AND ";
        // A dash with text on both sides gives BETWEEN. The two sides keep their blanks, so "100 -
        // 200" yields doubled spaces around the inner AND.
        QTest::newRow("numeric range") << "IMPORTE" << "100-200" << true << "IMPORTE BETWEEN 100 AND 200 AND ";
        QTest::newRow("numeric range blanks as typed") << "IMPORTE" << "100 - 200" << true
                                                       << "IMPORTE BETWEEN 100  AND  200 AND ";
        // A dash with either side empty adds nothing, so a negative number alone or an open range
        // cannot be typed as a filter.
        QTest::newRow("negative alone adds nothing") << "IMPORTE" << "-5" << true << "";
        QTest::newRow("open range adds nothing") << "IMPORTE" << "5-" << true << "";
        // Numeric list items are joined with two blanks before each OR, and the last item closes
        // the parenthesis directly.
        QTest::newRow("numeric list") << "IMPORTE" << "1;2;3" << true
                                      << "(IMPORTE = 1  OR IMPORTE = 2  OR IMPORTE = 3) AND ";
        // The list rule is checked before the comparison rule, so ">2" is pasted in as an equality
        // value just as typed.
        QTest::newRow("list wins over comparison") << "IMPORTE" << "1;>2" << true
                                                   << "(IMPORTE = 1  OR IMPORTE = >2) AND ";
        // When every list piece is blank, no condition results.
        QTest::newRow("list of blanks adds nothing") << "IMPORTE" << " ; ;" << true << "";
        // An operator or dash with no operand adds nothing, in number boxes and text boxes alike.
        QTest::newRow("bare less") << "IMPORTE" << "<" << true << "";
        QTest::newRow("bare greater") << "IMPORTE" << ">" << true << "";
        QTest::newRow("bare at most") << "IMPORTE" << "<=" << true << "";
        QTest::newRow("bare at least") << "IMPORTE" << ">=" << true << "";
        QTest::newRow("bare dash") << "IMPORTE" << "-" << true << "";
        QTest::newRow("bare less in a text box") << "nombres" << "<" << false << "";
        QTest::newRow("empty") << "nombres" << "   " << false << "";
        // Once the stars are removed nothing is left, so the box counts as empty.
        QTest::newRow("only stars in a number box") << "IMPORTE" << "**" << true << "";
    }
    void condition()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, numeric);
        QFETCH(QString, condition);
        QCOMPARE(filterCondition(field, typed, numeric), condition);
    }

    // Empty conditions are skipped and only the final " AND " is cut. The spacing between the
    // parts that remain is compared exactly as produced, for example the three blanks after the
    // inner AND.
    void join_data()
    {
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QString>("expression");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("all empty") << QStringList{"", ""} << "";
        QTest::newRow("one") << QStringList{"", "IMPORTE>100 AND "} << "IMPORTE>100";
        QTest::newRow("two with AND") << QStringList{"nombres like 'ga*' AND ", "", "IMPORTE>=50 AND "}
                                      << "nombres like 'ga*' AND   IMPORTE>=50";
        QTest::newRow("list") << QStringList{"(IMPORTE = 1  OR IMPORTE = 2) AND "} << "(IMPORTE = 1  OR IMPORTE = 2)";
    }
    void join()
    {
        QFETCH(QStringList, conditions);
        QFETCH(QString, expression);
        QCOMPARE(joinFilterConditions(conditions), expression);
    }

    // Double and Integer fields filter as numbers. An auto-value integer and a Date field filter
    // as text.
    void numericKinds()
    {
        FieldInfo f;
        f.type = FieldType::Double;
        QVERIFY(isNumericGridField(f));
        f.type = FieldType::Integer;
        QVERIFY(isNumericGridField(f));
        f.autoValue = true;   // counters filter as text
        QVERIFY(!isNumericGridField(f));
        // The struct is reset so that autoValue, still set from the step before, does not decide
        // the Date check.
        f = FieldInfo();
        f.type = FieldType::Date;
        QVERIFY(!isNumericGridField(f));
    }

    // Totals always show two decimals and comma thousands separators. A value rounding to zero
    // loses its sign (-0.001 gives "0.00"), and a half cent rounds up (0.125 gives "0.13").
    void totalFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands") << 1234.5 << "1,234.50";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("small") << 0.25 << "0.25";
        QTest::newRow("millions") << 1234567.891 << "1,234,567.89";
        QTest::newRow("negative") << -1500.0 << "-1,500.00";
        QTest::newRow("tiny negative is zero") << -0.001 << "0.00";
        QTest::newRow("half cent up") << 0.125 << "0.13";
    }
    void totalFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatTotal(value), text);
    }

    void sumNames()
    {
        // The list is split on commas, each name is trimmed and lower-cased, and empty pieces are
        // dropped. Blank input gives an empty list.
        QCOMPARE(sumFieldNames(QStringLiteral(" sordi, SEXTRA ,,")), (QStringList{"sordi", "sextra"}));
        QVERIFY(sumFieldNames(QStringLiteral("  ")).isEmpty());
    }

    void schemes_data()
    {
        // Per scheme, the columns are: current-row colour, even-row background and text (the
        // Alternate slots), and odd-row background and text (the NoAlternate slots).
        QTest::addColumn<int>("formato");
        QTest::addColumn<QColor>("current");
        QTest::addColumn<QColor>("evenBack");
        QTest::addColumn<QColor>("evenText");
        QTest::addColumn<QColor>("oddBack");
        QTest::addColumn<QColor>("oddText");
        QTest::newRow("azul") << int(ftAZUL) << QColor(101, 147, 207) << QColor(227, 239, 255) << QColor(51, 51, 51)
                              << QColor(Qt::white) << QColor(51, 51, 51);
        QTest::newRow("gris") << int(ftGRIS) << QColor(128, 128, 128) << QColor(241, 241, 241) << QColor(68, 68, 68)
                              << QColor(Qt::white) << QColor(68, 68, 68);
        QTest::newRow("negro") << int(ftNEGRO) << QColor(Qt::black) << QColor(68, 68, 68) << QColor(Qt::white)
                               << QColor(85, 85, 85) << QColor(Qt::white);
        QTest::newRow("naranja") << int(ftNARANJA) << QColor(202, 169, 120) << QColor(253, 220, 171)
                                 << QColor(51, 51, 51) << QColor(Qt::white) << QColor(51, 51, 51);
        QTest::newRow("rojo suave") << int(ftROJOSUAVE) << QColor(198, 169, 170) << QColor(249, 236, 238)
                                    << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black);
    }
    void schemes()
    {
        QFETCH(int, formato);
        QFETCH(QColor, current);
        QFETCH(QColor, evenBack);
        QFETCH(QColor, evenText);
        QFETCH(QColor, oddBack);
        QFETCH(QColor, oddText);
        GridColorSlots s;
        // applyFormato writes the scheme's colours into the slots object passed to it.
        applyFormato(TFormato(formato), s);
        QCOMPARE(s.FondoFila, current);
        QCOMPARE(s.AlternateRowColor, evenBack);
        QCOMPARE(s.AlternateFontColor, evenText);
        QCOMPARE(s.NoAlternateRowColor, oddBack);
        QCOMPARE(s.NoAlternateFontColor, oddText);

        // Row 2 is even, row 3 odd, the current row and a selected cell take FondoFila with
        // white text, the focused cell is white with black text.
        const QColor colBack(Qt::yellow), colText(Qt::blue);
        // The CellState initialisers are positional: row, current row, selected, then the field
        // the last assertion treats as focus. Row 0 counts as even, like row 2.
        QCOMPARE(cellColors(TFormato(formato), s, {2}, colBack, colText).background, evenBack);
        QCOMPARE(cellColors(TFormato(formato), s, {0}, colBack, colText).background, evenBack);
        QCOMPARE(cellColors(TFormato(formato), s, {3}, colBack, colText).text, oddText);
        QCOMPARE(cellColors(TFormato(formato), s, {3, true}, colBack, colText).background, current);
        QCOMPARE(cellColors(TFormato(formato), s, {3, false, true}, colBack, colText).text, QColor(Qt::white));
        QCOMPARE(cellColors(TFormato(formato), s, {3, true, true, true}, colBack, colText).background, QColor(Qt::white));
    }

    // With no scheme the slots keep whatever they held, and cells take their column's own colours.
    // The current row alone turns grey, 187,187,187.
    void noSchemeKeepsSlotsAndColumnColours()
    {
        GridColorSlots s;
        s.FondoFila = Qt::green;
        applyFormato(ftNONE, s);
        QCOMPARE(s.FondoFila, QColor(Qt::green));
        const QColor colBack(Qt::yellow), colText(Qt::blue);
        QCOMPARE(cellColors(ftNONE, s, {2}, colBack, colText).background, colBack);
        QCOMPARE(cellColors(ftNONE, s, {3, true}, colBack, colText).background, QColor(187, 187, 187));
        // With several rows selectable the current row is not greyed, and every selected row
        // shows as marked: the multi-row commands act on what the clerk sees.
        CellState multi{3, true};
        multi.multiSelect = true;
        QCOMPARE(cellColors(ftNONE, s, multi, colBack, colText).background, colBack);
        multi.selected = true;
        QCOMPARE(cellColors(ftNONE, s, multi, colBack, colText).background, QColor(Qt::green));
        QCOMPARE(cellColors(ftNONE, s, multi, colBack, colText).text, QColor(Qt::white));
        multi.currentRow = false;
        QCOMPARE(cellColors(ftNONE, s, multi, colBack, colText).background, QColor(Qt::green));
        // A scheme number with no scheme, here 7, maps to ftNONE.
        QCOMPARE(formatoFromNumber(7), ftNONE);
    }
};

QTEST_GUILESS_MAIN(TestFilterBarRules)
#include "tst_filter_bar_rules.moc"
