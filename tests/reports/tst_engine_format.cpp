/*
 * Tests, each on its own, the two pieces the engine uses for text: formatReportValue, which
 * applies a display mask to a value, and ReportExpression, which parses and evaluates template
 * expressions. The mask rows use sections separated by ";" for positive, negative and zero values,
 * and also date and time masks. The expression rows evaluate against a Context whose `value` and
 * `call` are stub lambdas, so results depend only on those stubs.
 */
#include "reports/engine/report_expression.h"
#include "reports/engine/report_format.h"

#include <QtTest>

// Display masks and template expressions, without a report around them.
class TestEngineFormat : public QObject {
    Q_OBJECT

private slots:
    void masks_data();
    void masks();
    void expressions_data();
    void expressions();
};

void TestEngineFormat::masks_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    // Positive, negative and zero sections. The negative one shows the amount in parentheses
    // without a minus sign.
    const QString money = QStringLiteral("###,##0.00;(###,##0.00);0.00");
    QTest::newRow("positive") << QVariant(1234.5) << money << QStringLiteral("1,234.50");
    QTest::newRow("negative in parentheses") << QVariant(-1234.5) << money << QStringLiteral("(1,234.50)");
    QTest::newRow("zero section") << QVariant(0.0) << money << QStringLiteral("0.00");
    // -0.004 rounds to zero, so the zero section applies and the result is not "(0.00)".
    QTest::newRow("rounds to zero") << QVariant(-0.004) << money << QStringLiteral("0.00");
    QTest::newRow("large") << QVariant(1234567890.126) << money << QStringLiteral("1,234,567,890.13");
    QTest::newRow("below one") << QVariant(0.5) << money << QStringLiteral("0.50");
    // With no negative section, the positive pattern is used with a leading minus.
    QTest::newRow("negative without its section") << QVariant(-5.0) << QStringLiteral("#,##0.00") << QStringLiteral("-5.00");
    QTest::newRow("literal text") << QVariant(12.0) << QStringLiteral("Q #,##0.00") << QStringLiteral("Q 12.00");
    QTest::newRow("optional decimals") << QVariant(2.5) << QStringLiteral("0.##") << QStringLiteral("2.5");
    QTest::newRow("integer") << QVariant(4500) << QStringLiteral("#,##0") << QStringLiteral("4,500");
    QTest::newRow("no mask") << QVariant(4.83) << QString() << QStringLiteral("4.83");
    QTest::newRow("date mask") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QStringLiteral("dd/MM/yyyy")
                               << QStringLiteral("05/03/2024");
    QTest::newRow("time mask") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))) << QStringLiteral("hh:mm")
                               << QStringLiteral("14:07");
    // With no mask, a date at midnight shows only as dd/MM/yyyy.
    QTest::newRow("date at midnight") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QString()
                                      << QStringLiteral("05/03/2024");
    // A null value gives an empty text even with a mask.
    QTest::newRow("null") << QVariant() << money << QString();
}

void TestEngineFormat::masks()
{
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QCOMPARE(formatReportValue(value, mask), text);
}

void TestEngineFormat::expressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("result");
    // The stub gives Linea 3, so 3 × 18 = 54.0 as a double.
    QTest::newRow("spacer height") << QStringLiteral("Linea * 18") << QVariant(54.0);
    // 1 + 6 - (-1) = 8: the product binds tighter and the leading minus is a unary minus.
    QTest::newRow("precedence") << QStringLiteral("1 + 2 * 3 - -1") << QVariant(8.0);
    // Division by zero evaluates to 0.0.
    QTest::newRow("division by zero") << QStringLiteral("Linea / 0") << QVariant(0.0);
    // The stub returns an invalid QVariant for Nada, which counts as zero in arithmetic.
    QTest::newRow("null counts zero") << QStringLiteral("Nada + 1") << QVariant(1.0);
    // "+" with a text operand joins texts and turns Linea's 3 into "3".
    QTest::newRow("texts join") << QStringLiteral("Nombre + ' - ' + Linea") << QVariant(QStringLiteral("Ana - 3"));
    // With Linea 3 and Nombre "Ana", both conditions are true, so iif picks its second argument.
    QTest::newRow("iif") << QStringLiteral("iif(Linea >= 3 and not (Nombre = 'Eva'), 'black', 'white')")
                         << QVariant(QStringLiteral("black"));
    // A qualified name passes "datos" as the dataset. The stub returns "datos.Nombre", which upper
    // turns into capitals.
    QTest::newRow("other dataset") << QStringLiteral("upper(datos.Nombre)") << QVariant(QStringLiteral("DATOS.NOMBRE"));
    // letras is not built in, so it goes to context.call, whose stub answers with the name and its
    // first argument.
    QTest::newRow("call") << QStringLiteral("letras(Linea)") << QVariant(QStringLiteral("letras 3"));
}

void TestEngineFormat::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, result);
    ReportExpression::Context context;
    // Answers with the dataset and field joined by a dot when a dataset is given. Otherwise it
    // gives Linea 3 and Nombre "Ana", and an invalid QVariant for any other field.
    context.value = [](const QString &dataset, const QString &field) -> QVariant {
        if (!dataset.isEmpty())
            return dataset + QLatin1Char('.') + field;
        if (field == u"Linea")
            return 3;
        if (field == u"Nombre")
            return QStringLiteral("Ana");
        return {};
    };
    context.call = [](const QString &name, const QVariantList &args) -> QVariant {
        return name + QLatin1Char(' ') + args.value(0).toString();
    };
    QCOMPARE(ReportExpression::parse(expression).evaluate(context), result);
}

QTEST_GUILESS_MAIN(TestEngineFormat)
#include "tst_engine_format.moc"
