/*
 * Parses a template expression into an immutable tree of shared nodes and evaluates it against a
 * Context. The parser is recursive descent with one method per precedence level, loosest first:
 * or, and, not, comparison, addition, multiplication, unary minus, then literals, names, calls and
 * parentheses. Length, nesting depth and node count are capped while parsing. Evaluation walks the
 * tree, computes the built-in functions itself and passes other names and calls to the Context.
 * references and functions list what the tree names, so ReportEngine::check can refuse a template
 * before it is drawn. reportNumber and reportTruth give every value a number and a truth value.
 */
#include "reports/engine/report_expression.h"

#include "store/user_error.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

// The parsed tree: a literal, a name, a unary or binary operator, or a call.
struct ReportExpression::Node {
    // Literal holds its value in literal. Name reads dataset and name. Unary, Binary and Call keep
    // their operands or arguments in args.
    enum Kind { Literal, Name, Unary, Binary, Call } kind = Literal;
    QVariant literal;
    QString dataset, name;   // Name: dataset may be empty; Call and operators: name is the operator
    std::vector<std::shared_ptr<const Node>> args;
};

namespace {

using NodePtr = std::shared_ptr<const ReportExpression::Node>;
using Node = ReportExpression::Node;

// No template needs more; the ceilings keep a hostile template from exhausting the stack (the tree
// is walked recursively) or the time of every row it is evaluated on.
constexpr qsizetype kMaxExpressionLength = 4000;
constexpr int kMaxNesting = 50;
constexpr int kMaxNodes = 500;

class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Text left over after a whole expression fails; for example, "a b" is refused at "b".
    NodePtr parseAll()
    {
        if (m_text.size() > kMaxExpressionLength)
            fail(QStringLiteral("tiene más de %1 caracteres").arg(kMaxExpressionLength), false);
        NodePtr root = orExpr();
        skipBlanks();
        if (m_pos < m_text.size())
            fail(QStringLiteral("no se esperaba \"%1\"").arg(m_text.mid(m_pos)));
        return root;
    }

private:
    // Limit failures pass false, so an expression over 60 characters is quoted as its first 60
    // followed by an ellipsis instead of in full.
    [[noreturn]] void fail(const QString &why, bool quoteWhole = true) const
    {
        const QString shown = quoteWhole || m_text.size() <= 60 ? m_text : m_text.left(60) + QStringLiteral("…");
        throw UserError(QStringLiteral("expresión \"%1\" incorrecta: %2").arg(shown, why));
    }

    // One level deeper for the life of the guard: parentheses, calls, "not" and the unary minus.
    class Deeper {
    public:
        // The depth rises before the check, so the 51st nested level fails. The destructor gives
        // the level back when its parse method returns.
        explicit Deeper(Parser &p) : m_p(p)
        {
            if (++m_p.m_depth > kMaxNesting)
                m_p.fail(QStringLiteral("anida más de %1 niveles").arg(kMaxNesting), false);
        }
        ~Deeper() { --m_p.m_depth; }

    private:
        Parser &m_p;
    };

    // Each primary counts once and each operator node once. For example, "a + 1" counts 3 terms.
    void counted()
    {
        if (++m_nodes > kMaxNodes)
            fail(QStringLiteral("tiene más de %1 términos").arg(kMaxNodes), false);
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Takes the symbol when it comes next; words only when whole.
    bool take(const QString &symbol)
    {
        skipBlanks();
        // The match ignores case and is only a prefix. For a word, the letter test below also
        // requires that no letter, digit or underscore follows. So "Nota > 5" is read as the name
        // Nota, not as "not" followed by "a".
        if (!m_text.mid(m_pos).startsWith(symbol, Qt::CaseInsensitive))
            return false;
        const qsizetype end = m_pos + symbol.size();
        if (symbol[0].isLetter() && end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    NodePtr make(Node::Kind kind, const QString &name, std::vector<NodePtr> args)
    {
        if (kind != Node::Call)   // a call was counted as the term it stands for
            counted();
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->name = name;
        n->args = std::move(args);
        return n;
    }

    NodePtr orExpr()
    {
        NodePtr left = andExpr();
        // The loop builds left-grouped chains; "a or b or c" becomes or(or(a, b), c).
        while (take(QStringLiteral("or")))
            left = make(Node::Binary, QStringLiteral("or"), {left, andExpr()});
        return left;
    }

    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        while (take(QStringLiteral("and")))
            left = make(Node::Binary, QStringLiteral("and"), {left, notExpr()});
        return left;
    }

    NodePtr notExpr()
    {
        // "not" binds looser than a comparison, so "not a = b" is read as not(a = b).
        if (take(QStringLiteral("not"))) {
            const Deeper deeper(*this);
            return make(Node::Unary, QStringLiteral("not"), {notExpr()});
        }
        return comparison();
    }

    NodePtr comparison()
    {
        NodePtr left = additive();
        // The two-character operators are tried first so that "<=" and "<>" are not split into "<"
        // followed by a stray character. Only one comparison is taken, so "a < b < c" leaves "< c"
        // for parseAll to refuse.
        static const QStringList ops{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                     QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        for (const QString &op : ops)
            if (take(op))
                return make(Node::Binary, op, {left, additive()});
        return left;
    }

    NodePtr additive()
    {
        // Minus groups to the left: "10 - 3 - 2" is (10 - 3) - 2 = 5.
        NodePtr left = multiplicative();
        for (;;) {
            if (take(QStringLiteral("+")))
                left = make(Node::Binary, QStringLiteral("+"), {left, multiplicative()});
            else if (take(QStringLiteral("-")))
                left = make(Node::Binary, QStringLiteral("-"), {left, multiplicative()});
            else
                return left;
        }
    }

    NodePtr multiplicative()
    {
        NodePtr left = unary();
        for (;;) {
            if (take(QStringLiteral("*")))
                left = make(Node::Binary, QStringLiteral("*"), {left, unary()});
            else if (take(QStringLiteral("/")))
                left = make(Node::Binary, QStringLiteral("/"), {left, unary()});
            else
                return left;
        }
    }

    NodePtr unary()
    {
        // The unary minus binds tighter than multiplication: "-2 * 3" is (-2) * 3. Numbers carry
        // no sign of their own.
        if (take(QStringLiteral("-"))) {
            const Deeper deeper(*this);
            return make(Node::Unary, QStringLiteral("-"), {unary()});
        }
        return primary();
    }

    NodePtr primary()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("falta un valor al final"));
        const QChar c = m_text[m_pos];
        // The count comes before the kind is known, so parentheses and literals are counted too.
        counted();
        if (take(QStringLiteral("("))) {
            const Deeper deeper(*this);
            NodePtr inner = orExpr();
            if (!take(QStringLiteral(")")))
                fail(QStringLiteral("falta \")\""));
            // The inner tree is returned as it is; the parentheses add no node.
            return inner;
        }
        if (c == u'\'' || c == u'"') {
            // A text ends at the next quote of the same kind, with no escape. A text can hold the
            // other kind of quote, as in 'He said "hi"'.
            const qsizetype end = m_text.indexOf(c, m_pos + 1);
            if (end < 0)
                fail(QStringLiteral("texto sin cerrar"));
            auto n = std::make_shared<Node>();
            n->literal = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return n;
        }
        if (c.isDigit() || c == u'.') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            bool ok = false;
            const double number = m_text.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("número incorrecto"));
            auto n = std::make_shared<Node>();
            n->literal = number;
            return n;
        }
        if (c.isLetter() || c == u'_') {
            QString first = word();
            QString second;
            // The dot must follow the first word directly, with no blanks, to make a dataset.field
            // reference.
            if (m_pos < m_text.size() && m_text[m_pos] == u'.') {
                ++m_pos;
                second = word();
                if (second.isEmpty())
                    fail(QStringLiteral("falta el campo después de \"%1.\"").arg(first));
            }
            // Only an unqualified name can be a call. After "datos.f", a "(" is left over and the
            // expression is refused.
            if (second.isEmpty() && take(QStringLiteral("("))) {
                const Deeper deeper(*this);
                std::vector<NodePtr> args;
                if (!take(QStringLiteral(")"))) {
                    do
                        args.push_back(orExpr());
                    while (take(QStringLiteral(",")));
                    if (!take(QStringLiteral(")")))
                        fail(QStringLiteral("falta \")\" en %1(...)").arg(first));
                }
                // The lower-cased name lets check and evaluation match function names whatever
                // their case. "f()" gives a call with no arguments.
                return make(Node::Call, first.toLower(), std::move(args));
            }
            auto n = std::make_shared<Node>();
            n->kind = Node::Name;
            n->dataset = second.isEmpty() ? QString() : first;
            n->name = second.isEmpty() ? first : second;
            return n;
        }
        fail(QStringLiteral("no se esperaba \"%1\"").arg(c));
    }

    QString word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    int m_nodes = 0;
};

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

int compare(const QVariant &a, const QVariant &b)
{
    // Text wins: when either side is text, both sides compare as strings by code unit, so the
    // number 10 is less than "9". A date or date-time on the left compares as date-times. Anything
    // else compares as numbers, with null taken as 0.
    if (isText(a) || isText(b)) {
        const QString x = a.toString(), y = b.toString();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = reportNumber(a), y = reportNumber(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

QVariant evaluateNode(const Node &n, const ReportExpression::Context &context)
{
    switch (n.kind) {
    case Node::Literal:
        return n.literal;
    case Node::Name:
        return context.value(n.dataset, n.name);
    case Node::Unary: {
        const QVariant v = evaluateNode(*n.args[0], context);
        if (n.name == u"not")
            return !reportTruth(v);
        return -reportNumber(v);
    }
    case Node::Binary: {
        const QString &op = n.name;
        // C++ && and || skip the right operand when the left one already decides the result.
        if (op == u"and")
            return reportTruth(evaluateNode(*n.args[0], context)) && reportTruth(evaluateNode(*n.args[1], context));
        if (op == u"or")
            return reportTruth(evaluateNode(*n.args[0], context)) || reportTruth(evaluateNode(*n.args[1], context));
        const QVariant a = evaluateNode(*n.args[0], context);
        const QVariant b = evaluateNode(*n.args[1], context);
        if (op == u"+") {
            // "+" joins text when either side is text; for example, "A" + 1 gives "A1".
            if (isText(a) || isText(b))
                return a.toString() + b.toString();
            return reportNumber(a) + reportNumber(b);
        }
        if (op == u"-")
            return reportNumber(a) - reportNumber(b);
        if (op == u"*")
            return reportNumber(a) * reportNumber(b);
        if (op == u"/") {
            const double d = reportNumber(b);
            return d == 0 ? 0.0 : reportNumber(a) / d;   // a report never stops on a division by zero
        }
        // The comparison operators share one compare call. Anything that matched none of the tests
        // above is ">=".
        const int c = compare(a, b);
        if (op == u"=")
            return c == 0;
        if (op == u"<>")
            return c != 0;
        if (op == u"<")
            return c < 0;
        if (op == u">")
            return c > 0;
        if (op == u"<=")
            return c <= 0;
        return c >= 0;
    }
    case Node::Call: {
        if (n.name == u"iif") {
            // The wrong number of arguments is refused only when the call is evaluated, not when
            // the template is parsed. Only the chosen branch is evaluated.
            if (n.args.size() != 3)
                throw UserError(QStringLiteral("iif() lleva tres valores"));
            return evaluateNode(*n.args[reportTruth(evaluateNode(*n.args[0], context)) ? 1 : 2], context);
        }
        // Other calls evaluate every argument first. The built-ins read only the first one, and
        // get an empty QVariant when none is given.
        QVariantList args;
        for (const auto &a : n.args)
            args << evaluateNode(*a, context);
        if (n.name == u"upper")
            return args.value(0).toString().toUpper();
        if (n.name == u"trim")
            return args.value(0).toString().trimmed();
        if (n.name == u"year")
            return args.value(0).toDate().year();
        if (n.name == u"month")
            return args.value(0).toDate().month();
        // Any other name goes to the Context. check has already refused names that are neither
        // built in nor registered.
        return context.call(n.name, args);
    }
    }
    return {};
}

void collect(const Node &n, QList<ReportExpression::Reference> *refs, QStringList *calls)
{
    // Walks the tree parent first and keeps duplicates, so a field used twice is listed twice.
    if (n.kind == Node::Name && refs)
        refs->append({n.dataset, n.name});
    if (n.kind == Node::Call && calls)
        calls->append(n.name);
    for (const auto &a : n.args)
        collect(*a, refs, calls);
}

} // namespace

ReportExpression ReportExpression::parse(const QString &text)
{
    ReportExpression e;
    // Blank text leaves no root. evaluate then returns a null QVariant, and references and
    // functions return empty lists.
    e.m_text = text.trimmed();
    if (!e.m_text.isEmpty())
        e.m_root = Parser(e.m_text).parseAll();
    return e;
}

QVariant ReportExpression::evaluate(const Context &context) const
{
    return m_root ? evaluateNode(*m_root, context) : QVariant();
}

QList<ReportExpression::Reference> ReportExpression::references() const
{
    QList<Reference> refs;
    if (m_root)
        collect(*m_root, &refs, nullptr);
    return refs;
}

QStringList ReportExpression::functions() const
{
    QStringList calls;
    if (m_root)
        collect(*m_root, nullptr, &calls);
    return calls;
}

double reportNumber(const QVariant &value)
{
    // A null counts as 0 and a bool as 1 or 0. Text that does not convert, NaN and infinity also
    // give 0; for example, "abc" gives 0 and "12.5" gives 12.5.
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

bool reportTruth(const QVariant &value)
{
    // Text is true whenever it is non-empty, so "0" is true. Any other value is true when its
    // number is not zero, so a null is false.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isText(value))
        return !value.toString().isEmpty();
    return reportNumber(value) != 0;
}
