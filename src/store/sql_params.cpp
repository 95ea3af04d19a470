/*
 * Rewrites SQL that has named marks into positional "?" marks, and runs it with bound values.
 * parse walks the text once, copying quoted strings, backquoted names and comments unchanged and
 * replacing each :name outside them. It records the lower-cased name of every mark in order, and
 * keeps the distinct names separately. run then binds by position in that same order, calling
 * valueOf once per mark, so a repeated name is bound at each place it appears.
 */
#include "store/sql_params.h"

#include "store/server_text.h"

#include <QSqlError>

namespace SqlParams {

ParsedSql parse(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Copy the quoted text as is; a backslash escapes the next character in MySQL.
            out.sql += c;
            ++i;
            while (i < n) {
                const QChar q = sql[i];
                out.sql += q;
                ++i;
                // A backslash escapes the next character only inside '...' and "..."; inside
                // backquotes it is plain text.
                if (q == u'\\' && c != u'`' && i < n) {
                    out.sql += sql[i];
                    ++i;
                } else if (q == c) {
                    // A doubled quote stays inside the string: 'it''s' is copied whole as one
                    // literal.
                    if (i < n && sql[i] == c) {   // doubled quote
                        out.sql += sql[i];
                        ++i;
                    } else {
                        break;
                    }
                }
            }
            continue;
        }
        // "--" counts as a comment only when a blank or the end follows it, so "5--3" stays
        // ordinary text; "#" always starts one.
        const bool lineComment = c == u'#'
                                 || (c == u'-' && i + 1 < n && sql[i + 1] == u'-'
                                     && (i + 2 >= n || sql[i + 2].isSpace()));
        if (lineComment) {
            while (i < n && sql[i] != u'\n')
                out.sql += sql[i++];
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        // Only a letter or underscore after the colon starts a mark, so "@a:=1" is left alone; a
        // colon right after another colon is not taken either.
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
            && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString lower = name.toLower();
            out.params << lower;
            // Names are deduplicated without regard to case, keeping the first spelling: ":Cod ...
            // :cod" gives params [cod, cod] and names [Cod].
            bool seen = false;
            for (const QString &s : std::as_const(out.names))
                if (s.compare(name, Qt::CaseInsensitive) == 0)
                    seen = true;
            if (!seen)
                out.names << name;
            out.sql += u'?';
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

bool run(QSqlQuery &query, const ParsedSql &parsed, const std::function<QVariant(const QString &)> &valueOf,
         const QVariantList &extra)
{
    // With no marks and no extra values the text is sent as it is, without a prepare step.
    if (parsed.params.isEmpty() && extra.isEmpty())
        return query.exec(parsed.sql);
    if (!query.prepare(parsed.sql))
        return false;
    int pos = 0;
    for (const QString &p : parsed.params)
        query.bindValue(pos++, valueOf(p));
    for (const QVariant &v : extra)
        query.bindValue(pos++, v);
    return query.exec();
}

QString serverText(const QSqlQuery &query)
{
    const QSqlError e = query.lastError();
    const QString db = e.databaseText().trimmed();
    // The driver's databaseText is preferred; the full error text is used only when that is blank.
    return DbConnection::readableServerText(db.isEmpty() ? e.text().trimmed() : db);
}

}
