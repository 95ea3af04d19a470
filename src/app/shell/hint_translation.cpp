/*
 * Translates the English tool tips of report preview toolbars into Spanish when they are shown,
 * and makes every tool tip appear with no delay. installHintSettings installs a style proxy and an
 * application-wide event filter once. The filter catches each ToolTip event and passes the
 * widget's tool tip through translateHint. When the text changes, the filter shows the Spanish
 * text itself; otherwise Qt shows the tip as usual. The tool tip stored on a widget is never
 * rewritten, so toolTip() still returns the English text.
 */
#include "app/shell/hint_translation.h"

#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace {

class HintTranslator : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true consumes the event, so Qt does not go on to show the English text as well.
    // Returning false leaves non-widget events and untranslated tips to Qt's normal handling.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QString tip = widget->toolTip();
        const QString shown = translateHint(tip);
        // An empty tip or any text not in the table comes back unchanged, so the event is left
        // alone.
        if (shown == tip)
            return false;
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), shown, widget);
        return true;
    }
};

// Tool tips wake up at once.
class ImmediateHintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Zero delay makes tips appear at once. Every other hint falls through to the wrapped
        // style.
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QString translateHint(const QString &hint)
{
    // Built once, on the first call, as a function-local static.
    static const QHash<QString, QString> spanish = {
        {QStringLiteral("Print"), QStringLiteral("Imprimir")},
        {QStringLiteral("Printer setup"), QStringLiteral("Configuración de Impresión")},
        {QStringLiteral("Last page"), QStringLiteral("Última página")},
        {QStringLiteral("First page"), QStringLiteral("Primera página")},
        {QStringLiteral("Next page"), QStringLiteral("Siguiente página")},
        {QStringLiteral("Previous page"), QStringLiteral("Página anterior")},
        {QStringLiteral("Zoom to width"), QStringLiteral("Zoom al ancho")},
        {QStringLiteral("Zoom to fit"), QStringLiteral("Zoom al alto")},
        {QStringLiteral("Load Report"), QStringLiteral("Cargar Reporte")},
        {QStringLiteral("Save Report"), QStringLiteral("Guardar Reporte")},
    };
    // value(hint, hint) returns the key itself when it is absent; that is how untranslated text
    // passes through.
    return spanish.value(hint, hint);
}

void installHintSettings()
{
    static bool installed = false;
    // When no QApplication exists yet, the flag stays false, so a later call made once qApp exists
    // still installs everything.
    if (installed || !qApp)
        return;
    installed = true;
    QToolTip::setFont(QFont(QStringLiteral("Arial"), 10));
    // The proxy is built from the current style's name, so its base style is of the same kind as
    // the current one. Only the wake-up delay differs. QApplication takes ownership of the new
    // style.
    QApplication::setStyle(new ImmediateHintStyle(QApplication::style()->name()));
    // Parenting the filter to qApp keeps it alive as long as the application.
    qApp->installEventFilter(new HintTranslator(qApp));
}
