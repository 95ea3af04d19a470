/*
 * Compiles a filter text into a tree of conditions and tests rows against it. The Lexer splits the
 * text into tokens, and the Parser builds Nodes by recursive descent, with OR over AND over NOT
 * and parentheses over a single condition. Each field is resolved by name and each literal is
 * prepared for its field's type. compile() is the entry point, and an empty text gives an
 * expression that keeps every row. matches() tests one row; select() filters a list of row
 * numbers, scanning stored numeric columns directly where it can.
 */
#include "store/filter_expression.h"

#include "store/column_store.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <array>
#include <vector>

namespace {

// Minus is a token of its own, not part of a number; the parser accepts it only directly before a
// number literal.
enum class Tok { End, Ident, Number, String, Op, LParen, RParen, Comma, Minus };

struct Token {
    Tok kind = Tok::End;
    QString text;   // identifier (as written), literal text, or operator
};

// Holds a reference to the text, which must outlive the Lexer; run() reads it once from left to
// right and ends the list it returns with an End token.
class Lexer {
public:
    explicit Lexer(const QString &text) : m_s(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        while (true) {
            skipBlanks();
            if (m_i >= m_s.size())
                break;
            const QChar c = m_s[m_i];
            if (c == u'(') { out.push_back({Tok::LParen, c}); ++m_i; }
            else if (c == u')') { out.push_back({Tok::RParen, c}); ++m_i; }
            else if (c == u',') { out.push_back({Tok::Comma, c}); ++m_i; }
            else if (c == u'-') { out.push_back({Tok::Minus, c}); ++m_i; }
            else if (c == u'+') { ++m_i; }   // unary plus: nothing to keep
            else if (c == u';') {
                // The filter bar may leave a final ";"; anything after one is an error.
                ++m_i;
                skipBlanks();
                if (m_i < m_s.size())
                    fail();
            } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
                QString op(c);
                ++m_i;
                if (m_i < m_s.size() && (m_s[m_i] == u'=' || (c == u'<' && m_s[m_i] == u'>'))) {
                    op += m_s[m_i];
                    ++m_i;
                }
                if (op == u"!")
                    fail();
                out.push_back({Tok::Op, op == u"!=" ? QStringLiteral("<>") : op});
            } else if (c == u'\'' || c == u'"') {
                out.push_back({Tok::String, quoted(c)});
            } else if (c == u'[' || c == u'`') {
                const QChar close = c == u'[' ? u']' : u'`';
                const qsizetype end = m_s.indexOf(close, m_i + 1);
                if (end < 0)
                    fail();
                out.push_back({Tok::Ident, m_s.mid(m_i + 1, end - m_i - 1).trimmed()});
                m_i = end + 1;
            } else if (c.isDigit() || (c == u'.' && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
                const qsizetype start = m_i;
                while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == u'.'))
                    ++m_i;
                // 1e5 style exponents
                if (m_i < m_s.size() && (m_s[m_i] == u'e' || m_s[m_i] == u'E') && m_i + 1 < m_s.size()
                    && (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == u'-' || m_s[m_i + 1] == u'+')) {
                    m_i += 2;
                    while (m_i < m_s.size() && m_s[m_i].isDigit())
                        ++m_i;
                }
                // A number running straight into a letter, as in 12abc, is refused instead of
                // being split into a number and a name.
                if (m_i < m_s.size() && isIdentChar(m_s[m_i]))
                    fail();
                out.push_back({Tok::Number, m_s.mid(start, m_i - start)});
            } else if (isIdentChar(c)) {
                const qsizetype start = m_i;
                while (m_i < m_s.size() && (isIdentChar(m_s[m_i]) || m_s[m_i] == u'.'))
                    ++m_i;
                out.push_back({Tok::Ident, m_s.mid(start, m_i - start)});
            } else {
                fail();
            }
        }
        out.push_back({Tok::End, QString()});
        return out;
    }

    [[noreturn]] void fail() const;

private:
    static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }

    // Starts on the opening quote and returns just past the closing one; a text that never closes
    // is refused.
    QString quoted(QChar q)
    {
        QString out;
        ++m_i;
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i++];
            if (c == q) {
                if (m_i < m_s.size() && m_s[m_i] == q) {   // doubled quote stands for one
                    out += q;
                    ++m_i;
                    continue;
                }
                return out;
            }
            out += c;
        }
        fail();
    }

    const QString &m_s;
    qsizetype m_i = 0;
};

// Syntax errors all give this message, which names the whole trimmed filter text rather than the
// place of the error.
[[noreturn]] void invalid(const QString &text)
{
    throw UserError(QStringLiteral("Expresión de filtro no válida: %1").arg(text.trimmed()));
}

void Lexer::fail() const { invalid(m_s); }

// *out is left untouched when the text does not read as a number.
bool parseNumber(QStringView text, double *out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        *out = v;
    return ok;
}

// Case- and accent-blind letters for Latin text: "Á", "á" and "a" read alike, and so do "Ñ"
// and "n", so that a clerk typing "jose" or "nino" finds "José" and "Niño". Built once for
// the Latin blocks; other characters only lose their case.
constexpr char16_t foldedBlockEnd = 0x0250;

// Built on first use. For each code unit below foldedBlockEnd, the canonical decomposition is
// followed to its first character and the result is case-folded, so Á becomes a and Ñ becomes n.
const std::array<char16_t, foldedBlockEnd> &foldTable()
{
    static const std::array<char16_t, foldedBlockEnd> table = [] {
        std::array<char16_t, foldedBlockEnd> t{};
        for (char16_t u = 0; u < foldedBlockEnd; ++u) {
            QChar c(u);
            // Repeated because one decomposition can lead to another: ǖ decomposes to ü and a
            // mark, and ü to u. The loop stops on an empty decomposition or one that starts with
            // the same character.
            while (c.decompositionTag() == QChar::Canonical) {
                const QString parts = c.decomposition();
                if (parts.isEmpty() || parts[0] == c)
                    break;
                c = parts[0];
            }
            t[u] = c.toCaseFolded().unicode();
        }
        return t;
    }();
    return table;
}

// Code units in the table's range are looked up; others are only case-folded, so accents outside
// those blocks remain. Each UTF-16 unit maps to exactly one unit, so folded text keeps its length.
inline QChar foldChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < foldedBlockEnd)
        return QChar(foldTable()[u]);
    return c.toCaseFolded();
}

int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
int compareInts(qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); }

enum class Cmp { Eq, Ne, Lt, Gt, Le, Ge };

Cmp comparison(const QString &op)
{
    if (op == u"=") return Cmp::Eq;
    if (op == u"<>") return Cmp::Ne;
    if (op == u"<") return Cmp::Lt;
    if (op == u">") return Cmp::Gt;
    if (op == u"<=") return Cmp::Le;
    return Cmp::Ge;
}

// Turns a three-way result into the truth of the comparison; for example, Le holds for -1 and 0.
bool holds(Cmp cmp, int c)
{
    switch (cmp) {
    case Cmp::Eq: return c == 0;
    case Cmp::Ne: return c != 0;
    case Cmp::Lt: return c < 0;
    case Cmp::Gt: return c > 0;
    case Cmp::Le: return c <= 0;
    case Cmp::Ge: return c >= 0;
    }
    return false;
}

// Keeps the rows of a stored numeric column whose value passes `test`; NULL rows are kept
// only when `nullMatches` (<> holds for them).
template <typename Read, typename Test>
void scan(const ColumnStore &c, Read read, Test test, bool nullMatches, const std::vector<int> &in,
          std::vector<int> &out)
{
    for (int r : in) {
        if (c.isNull(r) ? nullMatches : test(read(r)))
            out.push_back(r);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

// One literal, prepared for the field it is compared with.
struct Operand {
    // Number compares as a double, Temporal as a Temporal key, and Text as a string (folded when
    // case-insensitive). A literal that does not read as its field's type stays Text.
    enum Mode { Number, Temporal, Text, TextOrNumber };   // TextOrNumber: text field vs number literal
    Mode mode = Text;
    double number = 0;
    qint64 temporal = 0;
    QString text;
    QString folded;   // text as a case- and accent-blind comparison reads it
};

// Buffers one evaluation reuses from row to row.
struct FilterScratch {
    // Passed to row.text() and fold() as the buffers they write into, so the same storage serves
    // every row of an evaluation.
    QString text;
    QString folded;
};

// And, Or and Not combine their children. The other kinds test field, an index into the fields
// given to compile, against operands. cmp is used only by Compare, and cs by the text comparisons.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare, Between, Like, IsNull, In };
    Kind kind = Compare;
    std::vector<std::unique_ptr<Node>> children;
    int field = -1;
    Cmp cmp = Cmp::Eq;
    bool negate = false;        // IS NOT NULL
    std::vector<Operand> operands;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;

    bool eval(const FilterRow &row, FilterScratch &scratch) const;
    int compare(const FilterRow &row, const Operand &o, FilterScratch &scratch, bool *isNull) const;
    void select(FilterTable &table, const std::vector<int> &in, std::vector<int> &out) const;
    bool scanNumbers(const ColumnStore &c, const std::vector<int> &in, std::vector<int> &out) const;
    template <typename Read>
    void scanWith(const ColumnStore &c, Read read, const std::vector<int> &in, std::vector<int> &out) const;
};

// Compares the row's field with one operand in the way the operand's mode says. It sets *isNull
// when there is nothing to compare: a NULL number or temporal value, or text that does not read as
// a number against a number literal. Text compares folded when cs is insensitive, otherwise by
// QString ordering.
int FilterExpression::Node::compare(const FilterRow &row, const Operand &o, FilterScratch &scratch,
                                    bool *isNull) const
{
    *isNull = false;
    switch (o.mode) {
    case Operand::Number: {
        double v;
        // A row without a numeric value counts as NULL.
        if (!row.numberValue(field, &v)) {
            *isNull = true;
            return 0;
        }
        return compareNumbers(v, o.number);
    }
    case Operand::Temporal:
        if (row.isNull(field)) {
            *isNull = true;
            return 0;
        }
        return compareInts(row.temporal(field), o.temporal);
    case Operand::TextOrNumber: {
        // Text that is not a number has no place among numbers: only <> holds for it.
        double n;
        if (parseNumber(row.text(field, scratch.text), &n))
            return compareNumbers(n, o.number);
        *isNull = true;
        return 0;
    }
    case Operand::Text:
        break;
    }
    if (cs == Qt::CaseInsensitive) {
        FilterExpression::fold(row.text(field, scratch.text), scratch.folded);
        return QStringView(scratch.folded).compare(o.folded);
    }
    return row.text(field, scratch.text).compare(o.text, cs);
}

bool FilterExpression::Node::eval(const FilterRow &row, FilterScratch &scratch) const
{
    switch (kind) {
    case And:
        for (const auto &c : children)
            if (!c->eval(row, scratch))
                return false;
        return true;
    case Or:
        for (const auto &c : children)
            if (c->eval(row, scratch))
                return true;
        return false;
    case Not:
        return !children.front()->eval(row, scratch);
    // negate turns this into IS NOT NULL.
    case IsNull:
        return row.isNull(field) != negate;
    case Like:
        // Both the value and the pattern are already folded, so likeMatch runs case-sensitive on
        // them.
        if (cs == Qt::CaseInsensitive) {
            FilterExpression::fold(row.text(field, scratch.text), scratch.folded);
            return FilterExpression::likeMatch(scratch.folded, operands.front().folded, false);
        }
        return FilterExpression::likeMatch(row.text(field, scratch.text), operands.front().text, false);
    case Between: {
        // With both bounds numeric, a NULL row fails. Otherwise each bound goes through compare,
        // and a null result fails, so low <= v <= high must hold; with low above high, no row
        // passes.
        if (operands[0].mode == Operand::Number && operands[1].mode == Operand::Number) {
            double v;
            return row.numberValue(field, &v) && compareNumbers(v, operands[0].number) >= 0
                   && compareNumbers(v, operands[1].number) <= 0;
        }
        bool null;
        if (compare(row, operands[0], scratch, &null) < 0 || null)
            return false;
        return compare(row, operands[1], scratch, &null) <= 0 && !null;
    }
    // Holds when any operand compares equal; a NULL value never matches.
    case In:
        for (const Operand &o : operands) {
            bool null;
            if (compare(row, o, scratch, &null) == 0 && !null)
                return true;
        }
        return false;
    case Compare: {
        bool null;
        const int c = compare(row, operands.front(), scratch, &null);
        // Against NULL every comparison is false except <>, which holds: Salario <> 5 keeps the
        // rows whose Salario is NULL.
        if (null)
            return cmp == Cmp::Ne;
        return holds(cmp, c);
    }
    }
    return false;
}

// Appends the rows of `in` that pass to `out`, keeping their order.
void FilterExpression::Node::select(FilterTable &table, const std::vector<int> &in,
                                    std::vector<int> &out) const
{
    if (kind == And) {
        // Each condition narrows what the one before it kept.
        std::vector<int> kept, next;
        const std::vector<int> *from = &in;
        // An And node has at least two children, since the parser builds one only when AND
        // follows. The last child writes straight into out, so out receives only rows that passed
        // every condition.
        const size_t last = children.size() - 1;
        for (size_t i = 0; i < last; ++i) {
            next.clear();
            children[i]->select(table, *from, next);
            kept.swap(next);
            from = &kept;
            // Nothing is left, and the remaining conditions could only narrow further.
            if (kept.empty())
                return;
        }
        children[last]->select(table, *from, out);
        return;
    }
    // A single numeric comparison on a column the table stores is scanned directly. Without a
    // stored column, or with a non-number operand, eval() tests row by row.
    if ((kind == Compare || kind == Between) && field >= 0) {
        if (const ColumnStore *c = table.storedColumn(field); c && scanNumbers(*c, in, out))
            return;
    }
    FilterScratch scratch;
    for (int r : in)
        if (eval(table.row(r), scratch))
            out.push_back(r);
}

// The numeric comparisons straight on the column: the same results as eval() row by row.
bool FilterExpression::Node::scanNumbers(const ColumnStore &c, const std::vector<int> &in,
                                         std::vector<int> &out) const
{
    // Every operand must be a Number; a temporal or text operand needs eval().
    for (const Operand &o : operands)
        if (o.mode != Operand::Number)
            return false;
    // Integer values are widened to double, so both column types share one comparison.
    if (c.type() == FieldType::Double)
        scanWith(c, [&c](int r) { return c.realAt(r); }, in, out);
    else if (c.type() == FieldType::Integer)
        scanWith(c, [&c](int r) { return double(c.intAt(r)); }, in, out);
    else
        return false;
    return true;
}

template <typename Read>
void FilterExpression::Node::scanWith(const ColumnStore &c, Read read, const std::vector<int> &in,
                                      std::vector<int> &out) const
{
    // BETWEEN drops NULL rows, while a Compare keeps them only for <>, as eval() does.
    if (kind == Between) {
        const double low = operands[0].number, high = operands[1].number;
        scan(c, read, [=](double v) { return compareNumbers(v, low) >= 0 && compareNumbers(v, high) <= 0; },
             false, in, out);
        return;
    }
    const double x = operands.front().number;
    const Cmp op = cmp;
    scan(c, read, [=](double v) { return holds(op, compareNumbers(v, x)); }, op == Cmp::Ne, in, out);
}

// ---------------------------------------------------------------------------------------------

namespace {

// A literal before it is matched to a field. isNumber records that it was written unquoted as a
// number, so '5' and 5 are prepared differently.
struct Literal {
    bool isNumber = false;
    QString text;     // as written (numbers included, sign and all)
};

// The references to the text and fields must stay valid while parse() runs. Tokens the grammar
// does not expect raise the invalid-filter message.
class Parser {
public:
    Parser(const QString &text, const QList<FieldInfo> &fields, bool caseInsensitive)
        : m_text(text), m_fields(fields), m_cs(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive)
    {
        m_tokens = Lexer(text).run();
    }

    std::unique_ptr<FilterExpression::Node> parse()
    {
        auto root = orExpr();
        if (peek().kind != Tok::End)
            invalid(m_text);
        return root;
    }

private:
    using NodePtr = std::unique_ptr<FilterExpression::Node>;

    const Token &peek() const { return m_tokens[m_pos]; }
    // Never moves past the final End token, so reading beyond the end keeps returning End.
    const Token &take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }
    // Keywords are identifiers compared without regard to case, so and, And and AND all work.
    bool isKeyword(const char16_t *word) const
    {
        return peek().kind == Tok::Ident && peek().text.compare(QStringView(word), Qt::CaseInsensitive) == 0;
    }
    void expectKeyword(const char16_t *word)
    {
        if (!isKeyword(word))
            invalid(m_text);
        take();
    }

    NodePtr group(FilterExpression::Node::Kind kind, NodePtr first)
    {
        auto n = std::make_unique<FilterExpression::Node>();
        n->kind = kind;
        n->children.push_back(std::move(first));
        return n;
    }

    // OR binds looser than AND, so a AND b OR c reads as (a AND b) OR c. A single operand is
    // returned as it is, with no Or node around it.
    NodePtr orExpr()
    {
        NodePtr left = andExpr();
        if (!isKeyword(u"OR"))
            return left;
        NodePtr n = group(FilterExpression::Node::Or, std::move(left));
        while (isKeyword(u"OR")) {
            take();
            n->children.push_back(andExpr());
        }
        return n;
    }

    NodePtr andExpr()
    {
        NodePtr left = unary();
        if (!isKeyword(u"AND"))
            return left;
        NodePtr n = group(FilterExpression::Node::And, std::move(left));
        while (isKeyword(u"AND")) {
            take();
            n->children.push_back(unary());
        }
        return n;
    }

    // Each NOT and each parenthesis goes one level deeper; the parser recurses per level.
    struct Deeper {
        int &depth;
        // Each level is counted on entry and refused beyond FilterExpression::maxDepth, which
        // bounds the recursion. The destructor gives the level back, also when a UserError unwinds
        // through it.
        explicit Deeper(int &d) : depth(d)
        {
            if (++depth > FilterExpression::maxDepth)
                throw UserError(QStringLiteral("Expresión de filtro no válida: tiene más de %1 niveles de paréntesis o NOT.")
                                    .arg(FilterExpression::maxDepth));
        }
        ~Deeper() { --depth; }
    };

    NodePtr unary()
    {
        if (isKeyword(u"NOT")) {
            take();
            Deeper level(m_depth);
            return group(FilterExpression::Node::Not, unary());
        }
        // Parentheses only group: the inner node is returned and no node is made for them.
        if (peek().kind == Tok::LParen) {
            take();
            Deeper level(m_depth);
            NodePtr inner = orExpr();
            if (take().kind != Tok::RParen)
                invalid(m_text);
            return inner;
        }
        return condition();
    }

    // Names are matched without regard to case and the first match wins; an unknown name is
    // refused with a message naming it.
    int resolveField(const QString &name) const
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw UserError(QStringLiteral("Expresión de filtro no válida: el campo %1 no existe").arg(name));
    }

    // A minus is allowed only before a number and is kept in the text, so - 5 gives "-5". Anything
    // else after a minus is refused, and so is any token that is neither a number nor quoted text.
    Literal literal()
    {
        bool negative = false;
        if (peek().kind == Tok::Minus) {
            take();
            negative = true;
        }
        const Token &t = take();
        if (t.kind == Tok::Number)
            return {true, negative ? QLatin1Char('-') + t.text : t.text};
        if (negative)
            invalid(m_text);
        if (t.kind == Tok::String)
            return {false, t.text};
        invalid(m_text);
    }

    // Numeric and Bool fields take a literal that reads as a number as Number; an unquoted one
    // that does not read, such as 1.2.3, is refused. Temporal fields take quoted text Temporal can
    // read as a key. On text fields, an unquoted number becomes TextOrNumber, so Codigo = 5
    // matches "05" and "5.0" while Codigo = '5' matches only "5".
    Operand prepare(const Literal &lit, int field) const
    {
        const FieldType type = m_fields[field].type;
        Operand o;
        o.text = lit.text;
        if (m_cs == Qt::CaseInsensitive)
            o.folded = FilterExpression::fold(lit.text);
        double n = 0;
        const bool numeric = parseNumber(lit.text, &n);
        if (isNumeric(type) || type == FieldType::Bool) {
            if (numeric) {
                o.mode = Operand::Number;
                o.number = n;
            } else if (lit.isNumber) {
                invalid(m_text);
            }
            return o;
        }
        if (type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime) {
            qint64 key = 0;
            if (!lit.isNumber && Temporal::parseKey(lit.text, type, &key)) {
                o.mode = Operand::Temporal;
                o.temporal = key;
            }
            return o;
        }
        if (lit.isNumber) {
            o.mode = Operand::TextOrNumber;
            o.number = n;
        }
        return o;
    }

    // Reads a field name, then either an operator and a literal, or [NOT] BETWEEN, LIKE or IN, or
    // IS [NOT] NULL. A NOT before the keyword wraps the node in a Not node, and NOT IS is refused.
    NodePtr condition()
    {
        if (peek().kind != Tok::Ident)
            invalid(m_text);
        auto n = std::make_unique<FilterExpression::Node>();
        n->field = resolveField(take().text);
        n->cs = m_cs;
        if (peek().kind == Tok::Op) {
            n->kind = FilterExpression::Node::Compare;
            n->cmp = comparison(take().text);
            n->operands.push_back(prepare(literal(), n->field));
            return n;
        }
        bool negate = false;
        if (isKeyword(u"NOT")) {
            take();
            negate = true;
        }
        if (isKeyword(u"BETWEEN")) {
            take();
            n->kind = FilterExpression::Node::Between;
            n->operands.push_back(prepare(literal(), n->field));
            // This AND belongs to BETWEEN and is consumed here, so x BETWEEN 1 AND 5 AND y = 2
            // still reads as two conditions.
            expectKeyword(u"AND");
            n->operands.push_back(prepare(literal(), n->field));
        } else if (isKeyword(u"LIKE")) {
            take();
            n->kind = FilterExpression::Node::Like;
            // The pattern is never converted to the field's type; it is matched against the row's
            // text.
            Operand o;
            o.text = literal().text;
            if (m_cs == Qt::CaseInsensitive)
                o.folded = FilterExpression::fold(o.text);
            n->operands.push_back(o);
        } else if (isKeyword(u"IN")) {
            take();
            n->kind = FilterExpression::Node::In;
            if (take().kind != Tok::LParen)
                invalid(m_text);
            do {
                n->operands.push_back(prepare(literal(), n->field));
            } while (peek().kind == Tok::Comma && (take(), true));
            if (take().kind != Tok::RParen)
                invalid(m_text);
        } else if (isKeyword(u"IS") && !negate) {
            take();
            n->kind = FilterExpression::Node::IsNull;
            if (isKeyword(u"NOT")) {
                take();
                n->negate = true;
            }
            expectKeyword(u"NULL");
            return n;
        } else {
            invalid(m_text);
        }
        return negate ? group(FilterExpression::Node::Not, std::move(n)) : std::move(n);
    }

    const QString &m_text;
    const QList<FieldInfo> &m_fields;
    Qt::CaseSensitivity m_cs;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

// The text is trimmed and kept. An empty text or a lone ; leaves m_root empty, which keeps every
// row; parse errors propagate as UserError.
FilterExpression FilterExpression::compile(const QString &text, const QList<FieldInfo> &fields,
                                           bool caseInsensitive)
{
    FilterExpression e;
    e.m_text = text.trimmed();
    if (e.m_text.isEmpty() || e.m_text == u";")
        return e;
    e.m_root = Parser(e.m_text, fields, caseInsensitive).parse();
    return e;
}

bool FilterExpression::isEmpty() const { return !m_root; }

const QString &FilterExpression::text() const { return m_text; }

bool FilterExpression::matches(const FilterRow &row) const
{
    if (!m_root)
        return true;
    FilterScratch scratch;
    return m_root->eval(row, scratch);
}

// Appends to out without clearing it; with no root, every row in rows is kept.
void FilterExpression::select(FilterTable &table, const std::vector<int> &rows, std::vector<int> &out) const
{
    if (!m_root) {
        out.insert(out.end(), rows.begin(), rows.end());
        return;
    }
    m_root->select(table, rows, out);
}

QString FilterExpression::fold(QStringView text)
{
    QString out;
    fold(text, out);
    return out;
}

// Resizes out to the text's length and overwrites it, so a reused buffer keeps its storage.
void FilterExpression::fold(QStringView text, QString &out)
{
    out.resize(text.size());
    QChar *to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = foldChar(text[i]);
}

// * and % both stand for any run of characters, none included; there is no single-character
// wildcard. For 'ab%cd%ef' on 'abXcdYef', prefix ab sets pos 2 and cd is found at 3, giving pos 5.
// ef must then end the value with at least 2 characters after pos, and it does.
bool FilterExpression::likeMatch(QStringView value, QStringView pattern, bool caseInsensitive)
{
    if (caseInsensitive)
        return likeMatch(fold(value), fold(pattern), false);
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
    // Split at the wildcards: the first piece is a prefix, the last a suffix, the middle
    // ones must appear in order.
    qsizetype pos = 0;       // in value
    qsizetype start = 0;     // of the current piece in pattern
    bool first = true;
    while (true) {
        qsizetype star = start;
        while (star < pattern.size() && pattern[star] != u'*' && pattern[star] != u'%')
            ++star;
        const QStringView piece = pattern.mid(start, star - start);
        const bool last = star >= pattern.size();
        // Without any wildcard, the whole value must equal the pattern.
        if (first && last)
            return value.compare(piece, cs) == 0;
        if (first) {
            if (!value.startsWith(piece, cs))
                return false;
            pos = piece.size();
        } else if (last) {
            // The suffix must fit after what earlier pieces used, so 'ab%ba' does not match 'aba'
            // even though it starts with ab and ends with ba.
            return value.size() - pos >= piece.size() && value.endsWith(piece, cs);
        } else if (!piece.isEmpty()) {
            const qsizetype at = value.indexOf(piece, pos, cs);
            if (at < 0)
                return false;
            pos = at + piece.size();
        }
        first = false;
        start = star + 1;
    }
}
