/*
 * Routes every message box, input box and file dialog through one replaceable MessageService, kept
 * in a function-local static that starts as the Qt-dialog implementation. Every Messages helper
 * calls service(). A test that installs its own service with setService therefore sees each text,
 * icon and button set, and its answers decide what the helpers return. guard wraps slot bodies and
 * turns their exceptions into the standard error box.
 */
#include "controls/messages.h"

#include "store/user_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>

namespace {

QString caption()
{
    // An empty application display name falls back to a fixed title, so no box shows a blank
    // caption.
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QStringLiteral("Pagora") : title;
}

class DialogMessageService : public MessageService {
public:
    QMessageBox::StandardButton message(QWidget *parent, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, const QString &details) override
    {
        QMessageBox box(icon, caption(), text, buttons, parent);
        if (!details.isEmpty())
            box.setDetailedText(details);
        // Only buttons present in this box are renamed, because box.button returns null for the
        // others; one table serves every button combination.
        const std::pair<QMessageBox::StandardButton, const char *> texts[] = {
            {QMessageBox::Save, "Guardar"}, {QMessageBox::Discard, "No guardar"}, {QMessageBox::Cancel, "Cancelar"}};
        for (const auto &[button, text] : texts)
            if (QAbstractButton *b = box.button(button))
                b->setText(QString::fromUtf8(text));
        return QMessageBox::StandardButton(box.exec());
    }
    bool inputText(QWidget *parent, const QString &title, const QString &label, QString *value) override
    {
        bool ok = false;
        // *value is both the initial text and, only when the user accepts, the result; on cancel
        // it is left as it was.
        const QString text = QInputDialog::getText(parent, title.isEmpty() ? caption() : title, label,
                                                   QLineEdit::Normal, *value, &ok);
        if (ok)
            *value = text;
        return ok;
    }
    QString openFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, dir, filter);
    }
};

std::unique_ptr<MessageService> &current()
{
    // Built on the first call to current(); setService replaces the object it owns, and the
    // previous service is destroyed.
    static std::unique_ptr<MessageService> service = std::make_unique<DialogMessageService>();
    return service;
}

} // namespace

namespace Messages {

MessageService &service() { return *current(); }

void setService(std::unique_ptr<MessageService> service)
{
    // Passing null reinstates the real dialogs, so a test can undo its override.
    current() = service ? std::move(service) : std::make_unique<DialogMessageService>();
}

void info(const QString &text, QWidget *parent)
{
    service().message(parent, text, QMessageBox::Information, QMessageBox::Ok, QString());
}

void plain(const QString &text, QWidget *parent, const QString &details)
{
    service().message(parent, text, QMessageBox::NoIcon, QMessageBox::Ok, details);
}

void error(const QString &text, QWidget *parent)
{
    service().message(parent, text, QMessageBox::Critical, QMessageBox::Ok, QString());
}

bool confirm(const QString &text, QWidget *parent)
{
    return service().message(parent, text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QString())
           == QMessageBox::Ok;
}

SaveAnswer askSave(const QString &caption, QWidget *parent)
{
    const QString text = QStringLiteral("¿Desea guardar los cambios de %1?").arg(caption);
    switch (service().message(parent, text, QMessageBox::Question,
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QString())) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    // Any result other than Save or Discard counts as Cancel, including Cancel itself.
    default: return SaveAnswer::Cancel;
    }
}

QString withFullStop(const QString &text)
{
    // Compares single characters: "Guardado" becomes "Guardado.", while "Espere..." and "¡Listo!"
    // stay unchanged, because neither '.' nor '!' sorts after '.'.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void showError(const QString &text, QWidget *parent, const QString &details)
{
    // A busy cursor set around failing work would otherwise stay over the box; this undoes one
    // override level.
    QApplication::restoreOverrideCursor();
    service().message(parent, withFullStop(text), QMessageBox::Critical, QMessageBox::Ok, details);
}

bool guard(const std::function<void()> &action, QWidget *parent)
{
    try {
        action();
        return true;
    } catch (const UserError &e) {
        showError(e.message(), parent, e.details());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()), parent);
    }
    return false;
}

} // namespace Messages
