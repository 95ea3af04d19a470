/*
 * Builds the "Actualizaciones varias" window: nine buttons, each wired to a handler, over a
 * progress bar that stays hidden until a long repair runs. Buttons 1 to 6 retype a column and
 * button 8 numbers folios, both through MaintenanceUpdates after a confirmation. Button 9 always
 * reports that it does not work. Button 7 runs a hook that another module stores with
 * setPayrollYearUpdate; the hook receives the window so it can drive the progress methods. Every
 * handler runs its work inside Messages::guard with the window as parent.
 */
#include "app/shell/maintenance_window.h"

#include "app/shell/maintenance_updates.h"
#include "controls/messages.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Confirmation shown before any of buttons 1 to 6 runs.
const QString kConfirmColumn = QStringLiteral(
    "Confirme que desea realizar esta actualización podría ser mala para su base de datos, por favor "
    "si no está seguro mejor no la realize y pida asesoría ...");
const QString kConfirmFolio = QStringLiteral(
    "Confirme que desea actualizar PARA PRIMER USO LA COLUMNA DE FOLIO, No utilizar este procedimiento "
    "si ya se está utilizando esta columna ...");
const QString kNotWorking = QStringLiteral(
    "Este procedimiento no funciona actualmente, es necesario informar al administrador del sistema ...");
const QString kDone = QStringLiteral("Hecho !!!");

// Function-local static: empty until setPayrollYearUpdate is called, shared by every window.
PayrollYearUpdate &yearUpdateSlot()
{
    static PayrollYearUpdate update;
    return update;
}

// Throws UserError before any database work when Datos1 is null or not connected.
QSqlDatabase companyDatabase()
{
    if (!Datos1 || !Datos1->isConnected())
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    return Datos1->c();
}

} // namespace

void setPayrollYearUpdate(PayrollYearUpdate update)
{
    yearUpdateSlot() = std::move(update);
}

const PayrollYearUpdate &payrollYearUpdate()
{
    return yearUpdateSlot();
}

Tfactualizaciones::Tfactualizaciones(QWidget *parent) : Tamdi(parent)
{
    setObjectName(QStringLiteral("factualizaciones"));
    setWindowTitle(QStringLiteral("Actualizaciones varias"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("Actualizaciones varias"), page);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #1e2a3a;"));
    column->addWidget(title);
    auto *note = new QLabel(QStringLiteral("Procesos de mantenimiento de la base de datos. Úselos solo si sabe lo que hacen."), page);
    note->setStyleSheet(QStringLiteral("color: #7a2020;"));
    column->addWidget(note);
    column->addSpacing(8);

    const QStringList captions = {
        QStringLiteral("Cambiar el tipo de campo DiasBase en la tabla Planillas"),
        QStringLiteral("Cambiar el tipo de dato del campo HorasBase en la tabla Planillas"),
        QStringLiteral("Cambiar el tipo de dato del campo PerTrab de la tabla Personal"),
        QStringLiteral("Cambiar el tipo de dato del campo PerBase de la tabla Personal"),
        QStringLiteral("Cambiar el tipo de dato del campo PerTrab de la tabla Detalle de Planilla"),
        QStringLiteral("Cambiar el tipo de dato del campo PerBase de la tabla Detalles de Planilla"),
        QStringLiteral("Actualizar todas las planillas de un año, al nuevo formato 2.1"),
        QStringLiteral("Actualizar columna folio en personal, para primer uso"),
        QStringLiteral("Actualizar al formato 2019-12"),
    };
    // Button i+1 gets captions[i], so the object names run Button1 to Button9 and addButton fills
    // buttons in the same order that the index-based connects below rely on.
    for (int i = 0; i < captions.size(); ++i)
        column->addWidget(addButton(i + 1, captions[i]), 0, Qt::AlignLeft);
    column->addStretch(1);
    layout->addWidget(page, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(22);
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    // i is captured by value, so each of the first six buttons passes its own 1-based number.
    for (int i = 0; i < 6; ++i)
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { changeColumn(i + 1); });
    connect(buttons[6], &QPushButton::clicked, this, &Tfactualizaciones::updatePayrollYear);
    connect(buttons[7], &QPushButton::clicked, this, &Tfactualizaciones::numberFolios);
    connect(buttons[8], &QPushButton::clicked, this, &Tfactualizaciones::updateTo2019);

    // Checked only here: a hook set after the window is built leaves button 7 disabled, although
    // updatePayrollYear would read the new one.
    if (!payrollYearUpdate()) {
        buttons[6]->setEnabled(false);
        buttons[6]->setToolTip(QStringLiteral("Disponible cuando el módulo de planillas está instalado"));
    }
}

QPushButton *Tfactualizaciones::addButton(int number, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("Button%1").arg(number));
    button->setMinimumSize(520, 34);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 12px; }"));
    buttons << button;
    return button;
}

void Tfactualizaciones::startProgress(int maximum)
{
    // A negative maximum is clamped to 0; a 0..0 range makes QProgressBar show a busy indicator
    // instead of a filling bar.
    ProgressBar1->setRange(0, qMax(0, maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Painted at once because the repair runs without returning to the event loop.
    ProgressBar1->repaint();
}

void Tfactualizaciones::stepProgress()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    ProgressBar1->repaint();
    // Lets the window repaint during the loop while leaving out user input, so no click can start
    // another repair mid-run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tfactualizaciones::endProgress()
{
    ProgressBar1->hide();
}

void Tfactualizaciones::changeColumn(int button)
{
    Messages::guard(
        [&] {
            // Declining ends the lambda quietly with no message.
            if (!Messages::confirm(kConfirmColumn, this))
                return;
            // The done message is reached only if both the connection check and the change
            // succeed.
            MaintenanceUpdates::changeColumnToDouble(companyDatabase(), button);
            Messages::plain(kDone, this);
        },
        this);
}

void Tfactualizaciones::updatePayrollYear()
{
    const PayrollYearUpdate &update = payrollYearUpdate();
    // No hook set: the click does nothing.
    if (!update)
        return;
    Messages::guard([&] { update(*this); }, this);
    // Hides whatever bar the hook left showing, once guard has returned.
    endProgress();
}

void Tfactualizaciones::numberFolios()
{
    Messages::guard(
        [&] {
            if (!Messages::confirm(kConfirmFolio, this))
                return;
            const QSqlDatabase db = companyDatabase();
            // On failure the bar is hidden before the exception goes on to guard; rows saved
            // before the failure keep their numbers.
            try {
                MaintenanceUpdates::numberFolios(
                    db, [this](int total) { startProgress(total); }, [this] { stepProgress(); });
            } catch (...) {
                endProgress();
                throw;
            }
            endProgress();
            Messages::plain(kDone, this);
        },
        this);
}

void Tfactualizaciones::updateTo2019()
{
    // Always throws, so guard shows kNotWorking.
    Messages::guard([] { throw UserError(kNotWorking); }, this);
}
