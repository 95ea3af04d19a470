#pragma once
#include "store/field_info.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class ColumnStore;

// Read access to one row while a filter is evaluated. Implementations hand out values
// without allocating where they can; `scratch` is a buffer the row may fill and return a
// view of.
class FilterRow {
public:
    virtual ~FilterRow() = default;
    virtual bool isNull(int field) const = 0;
    virtual double number(int field) const = 0;                      // numeric fields
    virtual qint64 temporal(int field) const = 0;                   // Date: julian day; Time: ms of day;
                                                                     // DateTime: julian day * 86400000 + ms of day
    virtual QStringView text(int field, QString &scratch) const = 0; // any field as Field::asString()
    // isNull() and number() in one call, for the numeric comparisons every row of a range
    // filter makes; false for NULL.
    virtual bool numberValue(int field, double *value) const
    {
        if (isNull(field))
            return false;
        *value = number(field);
        return true;
    }
};

// The rows a filter runs over when it sorts out many at once.
class FilterTable {
public:
    virtual ~FilterTable() = default;
    // Row `index`, ready to be read by the filter.
    virtual const FilterRow &row(int index) = 0;
    // The stored values of `field` when every row reads them unchanged (nothing computed per
    // row), so that a numeric condition can test the whole column in one tight loop; else null.
    virtual const ColumnStore *storedColumn(int /*field*/) const { return nullptr; }
};

// A client-side filter in the forms the grid's filter bar writes, compiled once against a
// list of fields and then evaluated per row:
//
//   IMPORTE>100        IMPORTE >= 50        IMPORTE <> 0
//   IMPORTE BETWEEN 100 AND 200
//   nombres like 'ga*'          ("*" or "%": any characters, anywhere in the pattern)
//   (DEPTO = "3" OR DEPTO = '7')
//   CODEMP IS NULL     CODEMP IS NOT NULL     NOT (...)
//   conditions joined by AND and OR (AND binds tighter), parentheses.
//
// Keywords and field names ignore case. With caseInsensitive, text comparisons ignore case
// and accents (see fold()). Literals are numbers (-5, 1.5), or text in single or
// double quotes (a doubled quote inside stands for one). A number against a text field
// compares numerically with the field's text when that is a number (other text matches
// only <>); text against a numeric field compares numerically when the text is a number,
// else with the number's text. Dates compare
// chronologically with literals written yyyy-MM-dd or dd/MM/yyyy (with an optional time).
// A NULL text reads as empty; a NULL number or date matches only IS NULL and <>.
class FilterExpression {
public:
    FilterExpression();                    // empty: matches every row
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    // Deepest nesting of NOT and parentheses a filter may have: the parser recurses per level.
    static constexpr int maxDepth = 200;

    // Throws UserError "Expresión de filtro no válida: ..." for text it cannot read, for
    // unknown fields and for nesting deeper than maxDepth. An empty or blank text gives the
    // empty expression.
    static FilterExpression compile(const QString &text, const QList<FieldInfo> &fields,
                                    bool caseInsensitive);

    bool isEmpty() const;
    const QString &text() const;
    bool matches(const FilterRow &row) const;
    // Appends to `out`, in their order, the indexes among `rows` whose rows match. Conditions
    // joined by AND narrow the rows one after the other; numeric comparisons on stored
    // columns read the column directly.
    void select(FilterTable &table, const std::vector<int> &rows, std::vector<int> &out) const;

    // True when `value` matches the like-pattern ("*" and "%" any characters).
    static bool likeMatch(QStringView value, QStringView pattern, bool caseInsensitive);

    // The text as the case-insensitive mode compares it: lower case and without accents
    // ("Niño" reads "nino", "JOSÉ" reads "jose"); one character for one, so lengths hold.
    static QString fold(QStringView text);
    static void fold(QStringView text, QString &out);

    struct Node;   // implementation detail

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
};
