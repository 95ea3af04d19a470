#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// The small expression language of report templates: numbers, 'texts' or "texts", field names
// (`onet`, or `datos.RazonSocial` for another dataset), the names Page, Pages, Date, Time and
// Line, the operators + - * / = <> < > <= >= and or not, parentheses, and functions
// (iif, upper, trim, year, month, and those the report adds, such as the amount in words).
// An expression is parsed once when the template loads and evaluated for each row.
class ReportExpression {
public:
    // What the expression reads, for the template's checks at load time.
    struct Reference {
        QString dataset;   // empty: the report's main dataset
        QString field;     // or a built-in name (Page, Pages, Date, Time, Line)
    };

    // What evaluation asks of the report: a field's value, a built-in, a function call.
    struct Context {
        std::function<QVariant(const QString &dataset, const QString &field)> value;
        std::function<QVariant(const QString &name, const QVariantList &args)> call;
    };

    // Throws UserError with what is wrong (the caller adds the file and line).
    static ReportExpression parse(const QString &text);

    bool isEmpty() const { return !m_root; }
    QVariant evaluate(const Context &context) const;
    QList<Reference> references() const;
    QStringList functions() const;
    QString text() const { return m_text; }

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    QString m_text;
};

// Numbers of expressions: NULL and texts that are not numbers count 0.
double reportNumber(const QVariant &value);
bool reportTruth(const QVariant &value);
