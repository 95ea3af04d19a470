#include "store/sql_script.h"

#include <QList>

namespace SqlScript {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The word that starts at or after `from`, skipping blanks; empty when none does.
QString peekWord(const QString &s, qsizetype from)
{
    qsizetype i = from;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    while (i < s.size() && isWordChar(s.at(i)))
        ++i;
    return s.mid(start, i - start).toUpper();
}

bool startsLineComment(const QString &s, qsizetype i)
{
    if (s.at(i) == QLatin1Char('#'))
        return true;
    // "--" is a comment only when a blank or control character (or the end) follows it.
    return s.at(i) == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-')
           && (i + 2 >= s.size() || s.at(i + 2).isSpace() || s.at(i + 2).unicode() < 32);
}

} // namespace

QStringList split(const QString &script)
{
    QStringList statements;
    QString current;
    // Open compound blocks: 'B' for BEGIN, 'C' for CASE; a ';' splits only when none is open.
    QList<char> blocks;
    bool statementHasWord = false;

    auto finish = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << s;
        current.clear();
        blocks.clear();
        statementHasWord = false;
    };

    const qsizetype n = script.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script.at(i);

        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const bool backslashEscapes = c != QLatin1Char('`');
            qsizetype j = i + 1;
            while (j < n && script.at(j) != c) {
                if (backslashEscapes && script.at(j) == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            // A doubled quote closes and reopens: the next pass picks the second half up.
            current += script.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            statementHasWord = true;
            continue;
        }

        if (startsLineComment(script, i)) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }

        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            // Executable comments (/*! ... */, /*M! ... */) are statement text for the server.
            const bool executable = i + 2 < n && (script.at(i + 2) == QLatin1Char('!')
                                                  || (script.at(i + 2) == QLatin1Char('M') && i + 3 < n
                                                      && script.at(i + 3) == QLatin1Char('!')));
            current += executable ? script.mid(i, stop - i) : QStringLiteral(" ");
            i = stop;
            continue;
        }

        if (c == QLatin1Char(';')) {
            if (blocks.isEmpty()) {
                finish();
            } else {
                current += c;
            }
            ++i;
            continue;
        }

        if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(script.at(j)))
                ++j;
            const QString word = script.mid(i, j - i).toUpper();
            const bool qualified = i > 0 && (script.at(i - 1) == QLatin1Char('.') || script.at(i - 1) == QLatin1Char('@'));
            current += script.mid(i, j - i);
            i = j;
            if (!qualified) {
                if (word == QLatin1String("BEGIN")) {
                    // A statement that starts with BEGIN opens a transaction, unless it is a
                    // compound statement (BEGIN NOT ATOMIC).
                    const bool transaction = !statementHasWord && blocks.isEmpty()
                                             && peekWord(script, i) != QLatin1String("NOT");
                    if (!transaction)
                        blocks << 'B';
                } else if (word == QLatin1String("CASE")) {
                    blocks << 'C';
                } else if (word == QLatin1String("END")) {
                    const QString next = peekWord(script, i);
                    if (next == QLatin1String("CASE")) {
                        // END CASE closes a CASE statement: take the CASE along so it opens nothing.
                        while (i < n && script.at(i).isSpace())
                            current += script.at(i++);
                        current += script.mid(i, 4);
                        i += 4;
                        if (!blocks.isEmpty() && blocks.last() == 'C')
                            blocks.removeLast();
                    } else if (next == QLatin1String("IF") || next == QLatin1String("LOOP")
                               || next == QLatin1String("WHILE") || next == QLatin1String("REPEAT")
                               || next == QLatin1String("FOR")) {
                        // Closes a construct that is not tracked.
                    } else if (!blocks.isEmpty()) {
                        blocks.removeLast();
                    }
                }
            }
            statementHasWord = true;
            continue;
        }

        current += c;
        ++i;
    }
    finish();
    return statements;
}

} // namespace SqlScript
