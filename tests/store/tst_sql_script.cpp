#include "store/sql_script.h"

#include <QtTest>

class TestSqlScript : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");

        QTest::newRow("empty") << QString() << QStringList();
        // Empty and blank pieces between semicolons produce no statements.
        QTest::newRow("only separators and blanks") << QStringLiteral(" ;\n ; ;") << QStringList();
        QTest::newRow("two statements") << QStringLiteral("select 1; select 2;")
                                        << QStringList{QStringLiteral("select 1"), QStringLiteral("select 2")};
        // The last statement needs no semicolon, and the blanks around each statement are trimmed.
        QTest::newRow("last without semicolon") << QStringLiteral("select 1;\n  select 2  ")
                                                << QStringList{QStringLiteral("select 1"), QStringLiteral("select 2")};
        QTest::newRow("semicolon in single quotes")
            << QStringLiteral("insert into t values ('a;b'); select 1")
            << QStringList{QStringLiteral("insert into t values ('a;b')"), QStringLiteral("select 1")};
        // Both escapes keep a quote open: a doubled '' and a backslash-quote \' inside single
        // quotes, and \" inside double quotes.
        QTest::newRow("escaped and doubled quotes")
            << QStringLiteral("select 'it''s;', 'a\\';b'; select \"x;\\\"y\"")
            << QStringList{QStringLiteral("select 'it''s;', 'a\\';b'"), QStringLiteral("select \"x;\\\"y\"")};
        QTest::newRow("backquoted identifier") << QStringLiteral("select `a;b` from t; select 2")
                                               << QStringList{QStringLiteral("select `a;b` from t"), QStringLiteral("select 2")};
        QTest::newRow("comments are left out")
            << QStringLiteral("-- first; still comment\nselect 1; # other; comment\n/* block; */ select 2;")
            << QStringList{QStringLiteral("select 1"), QStringLiteral("select 2")};
        // "--" followed directly by 1 is not a comment, so the statement stays select 5--1.
        QTest::newRow("double dash without blank is an operator")
            << QStringLiteral("select 5--1; select 2")
            << QStringList{QStringLiteral("select 5--1"), QStringLiteral("select 2")};
        // A piece left with only a comment counts as empty and is dropped.
        QTest::newRow("comment-only statement dropped") << QStringLiteral("/* nothing */ ; -- x\n;")
                                                        << QStringList();
        QTest::newRow("comment markers inside quotes")
            << QStringLiteral("select '-- no', '# no', '/* no */'; select 2")
            << QStringList{QStringLiteral("select '-- no', '# no', '/* no */'"), QStringLiteral("select 2")};
        QTest::newRow("executable comment kept") << QStringLiteral("/*!40101 SET NAMES utf8 */; select 1")
                                                 << QStringList{QStringLiteral("/*!40101 SET NAMES utf8 */"),
                                                                QStringLiteral("select 1")};
        // Semicolons between BEGIN and END belong to the trigger. The statement ends only at the
        // semicolon after END.
        QTest::newRow("trigger body")
            << QStringLiteral("DROP TRIGGER IF EXISTS t_bi;\nCREATE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW\n"
                              "BEGIN\n  SET NEW.a = 1;\n  SET NEW.b = 2;\nEND;\nselect 1;")
            << QStringList{QStringLiteral("DROP TRIGGER IF EXISTS t_bi"),
                           QStringLiteral("CREATE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW\n"
                                          "BEGIN\n  SET NEW.a = 1;\n  SET NEW.b = 2;\nEND"),
                           QStringLiteral("select 1")};
        // END IF and END CASE close their own constructs, not the block, and a CASE expression's
        // END closes only the expression. Only the function's final end finishes the statement.
        QTest::newRow("if, case statement and case expression in a body")
            << QStringLiteral("create function f(x int) returns int begin "
                              "declare y int; if x > 0 then set y = 1; else set y = 2; end if; "
                              "case y when 1 then set y = 3; else set y = 4; end case; "
                              "set y = case when y = 3 then 5 else 6 end; return y; end; select f(1)")
            << QStringList{QStringLiteral("create function f(x int) returns int begin "
                                          "declare y int; if x > 0 then set y = 1; else set y = 2; end if; "
                                          "case y when 1 then set y = 3; else set y = 4; end case; "
                                          "set y = case when y = 3 then 5 else 6 end; return y; end"),
                           QStringLiteral("select f(1)")};
        // Labels before begin and while, and the labels after end, must not change the nesting
        // depth, and neither must WHILE or REPEAT loops.
        QTest::newRow("nested blocks, loop and label")
            << QStringLiteral("create procedure p() lbl: begin declare i int default 0; "
                              "w: while i < 3 do begin set i = i + 1; end; end while w; "
                              "repeat set i = i - 1; until i = 0 end repeat; end lbl; select 2")
            << QStringList{QStringLiteral("create procedure p() lbl: begin declare i int default 0; "
                                          "w: while i < 3 do begin set i = i + 1; end; end while w; "
                                          "repeat set i = i - 1; until i = 0 end repeat; end lbl"),
                           QStringLiteral("select 2")};
        // A CASE expression outside any body must not open a block, or the statement would swallow
        // "select 2".
        QTest::newRow("case expression at top level")
            << QStringLiteral("select case when 1 then 'a;' else 'b' end; select 2")
            << QStringList{QStringLiteral("select case when 1 then 'a;' else 'b' end"), QStringLiteral("select 2")};
        // BEGIN directly followed by a semicolon starts a transaction, not a block.
        QTest::newRow("begin of a transaction")
            << QStringLiteral("BEGIN; insert into t values (1); COMMIT;")
            << QStringList{QStringLiteral("BEGIN"), QStringLiteral("insert into t values (1)"), QStringLiteral("COMMIT")};
        // Keywords count only as whole words, so begin_date, t.end and legend change no depth.
        QTest::newRow("words that only contain keywords")
            << QStringLiteral("select begin_date, t.end, legend from t; select 2")
            << QStringList{QStringLiteral("select begin_date, t.end, legend from t"), QStringLiteral("select 2")};
        // The quoted 'end;' is neither the keyword end nor a separator.
        QTest::newRow("semicolon inside a quoted string in a body")
            << QStringLiteral("create trigger x before insert on t for each row begin set new.a = 'end;'; end; select 3")
            << QStringList{QStringLiteral("create trigger x before insert on t for each row begin set new.a = 'end;'; end"),
                           QStringLiteral("select 3")};
        // With no closing quote, the rest of the script is one statement.
        QTest::newRow("unterminated quote runs to the end") << QStringLiteral("select 'abc; select 2")
                                                            << QStringList{QStringLiteral("select 'abc; select 2")};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(SqlScript::split(script), statements);
    }
};

QTEST_GUILESS_MAIN(TestSqlScript)
#include "tst_sql_script.moc"
