/*
 * Tests FilterExpression: compiling filter text against a field list, matching it one row at a
 * time through FilterRow and over many rows through FilterTable, the LIKE matcher, and
 * case-and-accent folding. TableRow reads typed values out of a QVariantList. ColumnTable holds
 * the same rows both as lists and as ColumnStore columns, so select can test conditions on whole
 * columns. matchesRows runs every expression both ways and requires the same row codes from each.
 * Malformed text and nesting past maxDepth must throw UserError with a fixed message prefix.
 */
#include "store/column_store.h"
#include "store/filter_expression.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <QtTest>

namespace {

// Rows held as typed values, read the way a dataset hands them to the filter.
struct TableRow : FilterRow {
    // Field descriptions at the same index as the values they type.
    QList<FieldInfo> fields;
    QVariantList values;
    bool isNull(int f) const override { return values[f].isNull(); }
    double number(int f) const override { return values[f].toDouble(); }
    // Dates are handed to the filter as Temporal keys, so ordering compares numbers.
    qint64 temporal(int f) const override
    {
        qint64 key = 0;
        Temporal::keyOf(values[f], fields[f].type, &key);
        return key;
    }
    // A NULL returns a null view, which the filter reads as empty text.
    QStringView text(int f, QString &scratch) const override
    {
        if (values[f].isNull())
            return QStringView();
        qint64 key = 0;
        // Dates are rendered through Temporal::text, which is what lets LIKE '15/01*' match the
        // day and month.
        if (fields[f].type == FieldType::Date && Temporal::keyOf(values[f], FieldType::Date, &key))
            scratch = Temporal::text(key, FieldType::Date);
        else
            scratch = values[f].toString();
        // The text lives in scratch, so the returned view stays valid after the call.
        return scratch;
    }
};

// IMPORTE is upper case so that field lookup can be shown to ignore case; codtxt is a text field
// holding numbers and a word.
QList<FieldInfo> fields()
{
    auto field = [](const char *name, FieldType type) {
        FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        return f;
    };
    return {field("nombre", FieldType::String), field("IMPORTE", FieldType::Double),
            field("codigo", FieldType::Integer), field("fecha", FieldType::Date),
            field("codtxt", FieldType::String)};
}

// The codigo column runs 1 to 5 and is what every expected list names. Row 3 has a NULL date, and
// row 5 is NULL everywhere except codigo and fecha.
QList<QVariantList> rows()
{
    const QVariant null;
    return {
        {QStringLiteral("García"), 100.0, 1, QDate(2024, 1, 15), QStringLiteral("12")},
        {QStringLiteral("gabriel"), 150.5, 2, QDate(2024, 2, 1), QStringLiteral("7")},
        {QStringLiteral("Olga"), 200.0, 3, null, QStringLiteral("abc")},
        {QStringLiteral("Pérez"), -5.0, 4, QDate(2023, 12, 31), QStringLiteral("100")},
        {null, null, 5, QDate(2024, 1, 15), null},
    };
}

// The same rows kept in typed columns, as a dataset holds them, for filtering many at once.
struct ColumnTable : FilterTable {
    // Reused for every row: row() copies the values in and returns a reference that is valid only
    // until the next call.
    TableRow current;
    QList<QVariantList> values;
    std::vector<ColumnStore> columns;
    // One column is made per field, in field order, so a field index is also its column index.
    ColumnTable(const QList<FieldInfo> &fields, const QList<QVariantList> &rows) : values(rows)
    {
        current.fields = fields;
        for (const FieldInfo &f : fields)
            columns.emplace_back(f.type);
        for (const QVariantList &row : rows)
            for (int f = 0; f < fields.size(); ++f)
                columns[size_t(f)].append(row[f]);
    }
    const FilterRow &row(int index) override
    {
        current.values = values[index];
        return current;
    }
    const ColumnStore *storedColumn(int field) const override { return &columns[size_t(field)]; }
};

} // namespace

class TestFilterExpression : public QObject {
    Q_OBJECT
private slots:
    void matchesRows_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QString>("expected");   // codes of the matching rows

        // Forms the grid's filter bar writes.
        QTest::newRow("prefix ga, any case") << "nombre like 'ga*'" << true << "1 2";
        QTest::newRow("prefix ga, exact case") << "nombre like 'ga*'" << false << "2";
        // Olga also contains "ga".
        QTest::newRow("contains *ga") << "nombre like '*ga*'" << true << "1 2 3";
        // BETWEEN includes both ends: 100, 150.5 and 200 match, while -5 and the NULL row don't.
        QTest::newRow("range 100-200") << "IMPORTE BETWEEN 100 AND 200" << false << "1 2 3";
        QTest::newRow(">=50") << "IMPORTE>=50" << false << "1 2 3";
        // The doubled spaces are copied from what the filter bar writes and must parse.
        QTest::newRow("list 1;2;3") << "(codigo = 1  OR codigo = 2  OR codigo = 3)" << false << "1 2 3";
        // Double quotes also mark text.
        QTest::newRow("text list, double quotes") << "(nombre = \"García\" OR nombre = \"olga\")" << true << "1 3";
        QTest::newRow("text list, exact case") << "(nombre = \"García\" OR nombre = \"olga\")" << false << "1";
        QTest::newRow("two boxes") << "IMPORTE BETWEEN 100 AND 200 AND (codigo = 1  OR codigo = 3)" << false << "1 3";
        // A trailing semicolon is accepted.
        QTest::newRow("trailing semicolon") << "codigo = 1;" << false << "1";
        // Field names match in any case, even when values are compared exactly.
        QTest::newRow("field name any case") << "importe = 200" << false << "3";

        // Without regard to case and accents, as the choosers filter.
        QTest::newRow("plain letters find an accent") << "nombre like 'garci*'" << true << "1";
        // In exact mode the plain i doesn't match í, so nothing is found.
        QTest::newRow("plain letters, exact mode") << "nombre like 'garci*'" << false << "";
        QTest::newRow("typed accent finds plain") << "nombre like 'GÁBR*'" << true << "2";
        QTest::newRow("equal, no accent typed") << "nombre = 'perez'" << true << "4";
        QTest::newRow("list, no accent typed") << "(nombre = \"GARCIA\" OR nombre = \"olga\")" << true << "1 3";
        // Folded, "perez" sorts before "pereza", so Pérez doesn't match; the NULL row reads empty,
        // which also sorts before it.
        QTest::newRow("order ignores accents") << "nombre >= 'pereza'" << true << "";

        // Signs, NULL and mixed kinds.
        QTest::newRow("negative literal") << "IMPORTE = -5" << false << "4";
        QTest::newRow("greater than negative") << "IMPORTE>-5" << false << "1 2 3";
        // A NULL counts as different from 100, so row 5 joins the <> result, while other
        // comparisons leave NULL out.
        QTest::newRow("NULL only for <>") << "IMPORTE <> 100" << false << "2 3 4 5";
        QTest::newRow("is null") << "IMPORTE IS NULL" << false << "5";
        QTest::newRow("is not null") << "fecha IS NOT NULL" << false << "1 2 4 5";
        QTest::newRow("null text reads empty") << "nombre = ''" << false << "5";
        // The text "12" equals the number 12 when compared as a number.
        QTest::newRow("number against text") << "codtxt = 12" << false << "1";
        // The comparison is numeric: "7" is excluded though it sorts after "10" as text, and "abc"
        // matches nothing.
        QTest::newRow("order against text numbers") << "codtxt > 10" << false << "1 4";
        QTest::newRow("text against number") << "IMPORTE = \"150.5\"" << false << "2";
        // LIKE on an integer uses its text, so only 1 starts with "1".
        QTest::newRow("like on a number") << "codigo like '1*'" << false << "1";
        // A doubled quote stands for one quote inside the literal; no row has that name, and the
        // NULL row still counts as different.
        QTest::newRow("doubled quote") << "nombre <> 'O''Neil'" << false << "1 2 3 4 5";

        // Dates.
        QTest::newRow("date iso") << "fecha = '2024-01-15'" << false << "1 5";
        // Both ISO and dd/mm/yyyy literals are read as dates; the NULL date in row 3 is left out.
        QTest::newRow("date dd/mm/yyyy") << "fecha >= '01/01/2024'" << false << "1 2 5";
        QTest::newRow("date as text") << "fecha like '15/01*'" << false << "1 5";

        // Structure.
        QTest::newRow("and binds tighter") << "codigo = 1 OR codigo = 2 AND IMPORTE > 1000" << false << "1";
        QTest::newRow("not") << "NOT (codigo < 3)" << false << "3 4 5";
        // codigo >= 2 keeps rows 2 to 5, and IMPORTE < 200 keeps rows 1, 2 and 4; NULL in row 5
        // fails the second test, leaving 2 and 4.
        QTest::newRow("integer and double narrowed") << "codigo >= 2 AND IMPORTE < 200" << false << "2 4";
        // codigo 2 to 4 narrows the rows first, then LIKE keeps gabriel and Pérez but not Olga.
        QTest::newRow("column then row by row") << "codigo BETWEEN 2 AND 4 AND nombre like '*e*'" << true << "2 4";
        QTest::newRow("in list") << "codigo IN (2, 4)" << false << "2 4";
        // A blank expression matches every row.
        QTest::newRow("empty") << "  " << false << "1 2 3 4 5";
    }
    void matchesRows()
    {
        QFETCH(QString, expression);
        QFETCH(bool, caseInsensitive);
        QFETCH(QString, expected);
        // compile throws UserError on malformed text; the rows below are all accepted.
        const FilterExpression e = FilterExpression::compile(expression, fields(), caseInsensitive);
        TableRow row;
        row.fields = fields();
        QStringList got;
        for (const QVariantList &values : rows()) {
            row.values = values;
            if (e.matches(row))
                got << values[2].toString();
        }
        QCOMPARE(got.join(u' '), expected);

        // All rows at once, numeric conditions straight on the columns: the same rows.
        ColumnTable table(fields(), rows());
        // all lists the candidate row indices; select writes the ones it keeps into kept, in the
        // same order as the row-by-row pass.
        std::vector<int> all{0, 1, 2, 3, 4}, kept;
        e.select(table, all, kept);
        QStringList selected;
        for (int r : kept)
            selected << table.values[r][2].toString();
        QCOMPARE(selected.join(u' '), expected);
    }

    void invalidExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("bare <") << "IMPORTE<";
        QTest::newRow("only an operator") << "<";
        // A bare word can't stand for a value, against a number field or a text field.
        QTest::newRow("word against number") << "IMPORTE>a";
        QTest::newRow("unquoted text") << "nombre>a";
        QTest::newRow("unknown field") << "sueldo = 1";
        QTest::newRow("between without and") << "IMPORTE BETWEEN 1";
        QTest::newRow("like without pattern") << "nombre like";
        QTest::newRow("open parenthesis") << "(codigo = 1";
        QTest::newRow("dangling or") << "codigo = 1 OR";
        QTest::newRow("unterminated quote") << "nombre = 'abc";
        // A number followed by letters is refused rather than read as 12.
        QTest::newRow("number glued to word") << "codigo = 12abc";
        // Far past the nesting limit: refused, not a stack overflow.
        QTest::newRow("25,000 NOTs") << QStringLiteral("NOT ").repeated(25000) + QStringLiteral("codigo = 1");
        QTest::newRow("25,000 parentheses")
            << QStringLiteral("(").repeated(25000) + QStringLiteral("codigo = 1") + QStringLiteral(")").repeated(25000);
    }

    // The limit itself: as deep as allowed is read, one level more is refused.
    void nestingLimit()
    {
        const auto nested = [](int levels) {
            // Each "NOT (" adds two levels, NOT and the parenthesis, so for an even count
            // nested(n) gives n levels and maxDepth + 2 is one pair too many.
            return QStringLiteral("NOT (").repeated(levels / 2) + QStringLiteral("codigo = 1")
                   + QStringLiteral(")").repeated(levels / 2);
        };
        // A non-empty result shows that the expression at the limit was compiled.
        QVERIFY(!FilterExpression::compile(nested(FilterExpression::maxDepth), fields(), true).isEmpty());
        try {
            FilterExpression::compile(nested(FilterExpression::maxDepth + 2), fields(), true);
            QFAIL("accepted");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), QStringLiteral("Expresión de filtro no válida: tiene más de 200 niveles de paréntesis o NOT."));
        }
    }
    void invalidExpressions()
    {
        QFETCH(QString, expression);
        try {
            FilterExpression::compile(expression, fields(), true);
            QFAIL("accepted");
        } catch (const UserError &e) {
            // Every refusal shares this message prefix, whatever the reason.
            QVERIFY2(e.message().startsWith(QStringLiteral("Expresión de filtro no válida")), qPrintable(e.message()));
        }
    }

    void likePatterns_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "abc" << "abc" << true;
        QTest::newRow("exact differs") << "abc" << "abd" << false;
        QTest::newRow("prefix") << "abc" << "ab*" << true;
        QTest::newRow("not prefix") << "abc" << "b*" << false;
        QTest::newRow("suffix") << "abc" << "*bc" << true;
        QTest::newRow("inside") << "abc" << "*b*" << true;
        QTest::newRow("pieces in order") << "aXbXc" << "a*b*c" << true;
        QTest::newRow("pieces missing") << "ab" << "a*b*c" << false;
        // The prefix "ab" and the suffix "b" can't reuse the same character, so "ab" doesn't
        // match.
        QTest::newRow("overlap of prefix and suffix") << "ab" << "ab*b" << false;
        // % works as a wildcard just like *.
        QTest::newRow("percent as wildcard") << "García" << "gar%" << true;
        QTest::newRow("star matches empty") << "" << "*" << true;
        QTest::newRow("doubled star") << "abc" << "**" << true;
        QTest::newRow("accent in value") << "José María" << "jose*" << true;
        // Accents are folded in the pattern as well as in the value.
        QTest::newRow("accent in pattern") << "Jose" << "JOSÉ" << true;
        QTest::newRow("ñ reads n") << "Niño" << "*nino" << true;
        QTest::newRow("other letter") << "Nina" << "nino" << false;
    }
    void likePatterns()
    {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        // true asks for matching without regard to case and accents.
        QCOMPARE(FilterExpression::likeMatch(value, pattern, true), matches);
    }

    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("Spanish vowels") << "ÁÉÍÓÚ áéíóú" << "aeiou aeiou";
        QTest::newRow("eñe and diaeresis") << "Ñandú Pingüino" << "nandu pinguino";
        // Diacritics are removed from other Latin letters too.
        QTest::newRow("other Latin letters") << "Çà Ÿ Ő" << "ca y o";
        QTest::newRow("digits and signs stay") << "Q 1,234.50 #7" << "q 1,234.50 #7";
        // Æ and Ø aren't split into two letters; they only become lower case.
        QTest::newRow("no decomposition, only case") << "ÆØ" << "æø";
        QTest::newRow("empty") << "" << "";
    }
    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(FilterExpression::fold(text), folded);
    }
};

QTEST_GUILESS_MAIN(TestFilterExpression)
#include "tst_filter_expression.moc"
