/*
 * A modal dialog that edits the current payroll line, m_line, set from payroll.DPla. The
 * constructor builds the identity band, three money columns, the percentages, the movement fields
 * and the bottom bar. Input boxes are bound through LiveNumberBinder. Computed and display-only
 * boxes are bound to nothing; updateComputed fills them whenever m_line signals a change. Closing
 * goes through done(), which posts the edit on accept after the clerk confirms each doubt, or
 * cancels it on reject. While the line is being edited, updateStatus keeps the status label
 * blinking.
 */
#include "payroll/windows/receipt_window.h"

#include "app/kit/control_preparation.h"
#include "controls/binders.h"
#include "controls/messages.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/windows/amount_text.h"
#include "payroll/windows/live_number_binder.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These three texts cover a closed dataset, Edit state and Insert state. A row that is only being
// browsed shows an empty status.
const QString statusInactive = QStringLiteral("Tabla Inactiva");
const QString statusEditing = QStringLiteral("Registro En Edición Debe Guardar o Cancelar");
const QString statusNew = QStringLiteral("Registro Nuevo Debe Guardar o Cancelar");

// The default width of every input and computed box; a few are narrowed afterwards.
constexpr int boxWidth = 118;

// Read-only values (computed or joined) look apart from what the user types.
const char *const shownStyle = "QLineEdit { background: #eef2f7; color: #1d2b3a; border: 1px solid #c4ccd6; }";
// Totals get a darker, bold variant of the read-only look.
const char *const totalStyle =
    "QLineEdit { background: #dde7f3; color: #0b2545; border: 1px solid #8da4bf; font-weight: bold; }";
// Reserved for the net amount, which buildBottom applies after computedBox.
const char *const netStyle =
    "QLineEdit { background: #0b3d2e; color: #ffffff; border: 1px solid #0b3d2e; font-weight: bold; }";

// A sunken horizontal rule that separates the inputs from the totals in each column.
QFrame *separator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Small grey helper text used for hints beside fields.
QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #5a6573; font-size: 8pt;"));
    return label;
}

// Right-aligned labels. FieldsStayAtSizeHint keeps the fixed-width boxes from stretching across
// the group.
QFormLayout *form(QWidget *owner)
{
    auto *layout = new QFormLayout(owner);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(5);
    return layout;
}

} // namespace

Tfrecibo::Tfrecibo(PayrollData &payroll, QWidget *parent)
    : QDialog(parent), m_payroll(payroll), m_line(payroll.DPla)
{
    setWindowTitle(QStringLiteral("Recibos de Planilla"));
    setObjectName(QStringLiteral("frecibo"));
    setModal(true);
    // Drops the context-help title button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 8);
    root->setSpacing(8);
    root->addWidget(buildIdentity());

    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);
    columns->addWidget(buildPay());
    columns->addWidget(buildEarnings());
    columns->addWidget(buildDeductions());
    root->addLayout(columns);

    auto *lower = new QHBoxLayout;
    lower->setSpacing(8);
    lower->addWidget(buildPercentages());
    // The stretch factor of 1 gives the movement group all the spare width beside the percentages.
    lower->addWidget(buildMovement(), 1);
    root->addLayout(lower);
    root->addWidget(buildBottom());

    // A half-second tick gives a one-second on/off blink cycle. updateStatus starts and stops the
    // timer.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(500);
    connect(m_blinkTimer, &QTimer::timeout, this, &Tfrecibo::blink);

    // Every data signal repaints the computed boxes, because none of them is bound. stateChanged
    // also refreshes the status, and so does layoutChanged through the second connection.
    auto refreshShown = [this] { updateComputed(); };
    connect(&m_line, &Dataset::fieldChanged, this, refreshShown);
    connect(&m_line, &Dataset::rowChanged, this, refreshShown);
    connect(&m_line, &Dataset::currentRowChanged, this, refreshShown);
    connect(&m_line, &Dataset::layoutChanged, this, refreshShown);
    connect(&m_line, &Dataset::stateChanged, this, [this] {
        updateComputed();
        updateStatus();
    });
    connect(&m_line, &Dataset::layoutChanged, this, &Tfrecibo::updateStatus);

    // The filter reaches only widgets that exist now, so every widget must be built before this
    // call.
    watchKeys(this);
    prepareControls(this);
    // An initial fill is needed because the signals report only later changes.
    updateComputed();
    updateStatus();
}

Tfrecibo::~Tfrecibo() = default;

// The dialog lives on the stack and edits whatever line is current. It returns true only when
// done() has accepted, that is, after a successful post.
bool Tfrecibo::editCurrentLine(PayrollData &payroll, QWidget *parent)
{
    Tfrecibo window(payroll, parent);
    return window.exec() == QDialog::Accepted;
}

// After the dialog closes, on accept or cancel alike, the lines are reopened. Locating DETPLAID
// again puts the cursor back on the same line.
bool Tfrecibo::editLine(PayrollData &payroll, int detplaid, QWidget *parent)
{
    PayrollOps::locateLine(payroll, detplaid);
    const bool accepted = editCurrentLine(payroll, parent);
    payroll.reopenLines();
    payroll.DPla.locate(QStringLiteral("DETPLAID"), detplaid);
    return accepted;
}

// ---------------------------------------------------------------------------------------------
// Building

QLineEdit *Tfrecibo::inputBox(const QString &field)
{
    // The LiveNumberBinder is not kept here. The box is registered under the lowercased field
    // name, e.g. "iBase" becomes "ibase", which is the key the lookups use.
    auto *edit = new QLineEdit;
    edit->setObjectName(field);
    edit->setFixedWidth(boxWidth);
    new LiveNumberBinder(edit, &m_line, field);
    m_boxes.insert(field.toLower(), edit);
    return edit;
}

// This box is not bound. Listing the field in m_computed makes updateComputed the only writer of
// its text. total chooses the bold style.
QLineEdit *Tfrecibo::computedBox(const QString &field, bool total)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(field);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(boxWidth);
    edit->setStyleSheet(QLatin1String(total ? totalStyle : shownStyle));
    m_boxes.insert(field.toLower(), edit);
    m_computed << field;
    return edit;
}

// Like computedBox, except updateComputed copies the field's string as-is, with no money
// formatting and no right alignment.
QLineEdit *Tfrecibo::displayBox(const QString &field)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(field);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setStyleSheet(QLatin1String(shownStyle));
    m_boxes.insert(field.toLower(), edit);
    m_shownOnly << field;
    return edit;
}

QWidget *Tfrecibo::buildIdentity()
{
    // The style sheet is scoped by the #identity object name, so only this band and its labels
    // turn dark and white. The boxes inside keep shownStyle.
    auto *band = new QFrame;
    band->setObjectName(QStringLiteral("identity"));
    band->setStyleSheet(QStringLiteral("#identity { background: #1f3b5a; border-radius: 3px; }"
                                       "#identity QLabel { color: #ffffff; font-weight: bold; }"));
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);

    auto *code = displayBox(QStringLiteral("DETPLAID"));
    code->setFixedWidth(70);
    code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *employee = displayBox(QStringLiteral("bPersonal"));
    employee->setMinimumWidth(300);
    auto *position = displayBox(QStringLiteral("bPuesto"));
    position->setMinimumWidth(200);

    auto *codeLabel = new QLabel(QStringLiteral("Código"));
    auto *employeeLabel = new QLabel(QStringLiteral("&Empleado"));
    employeeLabel->setBuddy(employee);
    auto *positionLabel = new QLabel(QStringLiteral("Puesto"));
    layout->addWidget(codeLabel);
    layout->addWidget(code);
    layout->addSpacing(10);
    layout->addWidget(employeeLabel);
    // Stretch factors of 3 and 2 split the spare width between employee and position.
    layout->addWidget(employee, 3);
    layout->addSpacing(10);
    layout->addWidget(positionLabel);
    layout->addWidget(position, 2);
    return band;
}

QWidget *Tfrecibo::buildPay()
{
    auto *group = new QGroupBox(QStringLiteral("Salario"));
    auto *layout = form(group);
    auto *base = inputBox(QStringLiteral("iBase"));
    auto *baseLabel = new QLabel(QStringLiteral("&Sueldo Base"));
    // The buddy makes Alt+S jump to the base salary box.
    baseLabel->setBuddy(base);
    layout->addRow(baseLabel, base);
    layout->addRow(QStringLiteral("Per/Días Base"), inputBox(QStringLiteral("PerBase")));
    layout->addRow(QStringLiteral("Per/Dias Trabajados"), inputBox(QStringLiteral("PerTrab")));

    // The factors count days for people paid by periods; the note points at them.
    auto *factors = new QWidget;
    auto *factorRow = new QHBoxLayout(factors);
    factorRow->setContentsMargins(0, 2, 0, 2);
    auto *factorNote = note(QStringLiteral("Días y Periodos Base y\ntrabajados solo para los\nque están por periodos ==>"));
    factorNote->setObjectName(QStringLiteral("factorNote"));
    factorRow->addWidget(factorNote);
    auto *factorForm = new QFormLayout;
    factorForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    factorForm->setVerticalSpacing(5);
    auto *factorBase = inputBox(QStringLiteral("FactorBase"));
    auto *factorWorked = inputBox(QStringLiteral("FactorTrabajo"));
    // Narrowed after inputBox, which has already applied boxWidth.
    factorBase->setFixedWidth(60);
    factorWorked->setFixedWidth(60);
    factorForm->addRow(QStringLiteral("Factor/Días base"), factorBase);
    factorForm->addRow(QStringLiteral("Factor/Días trabajados"), factorWorked);
    factorRow->addLayout(factorForm);
    // A single-widget row spans both form columns, so the note sits beside the factor sub-form.
    layout->addRow(factors);

    layout->addRow(QStringLiteral("Horas Extras Trab."), inputBox(QStringLiteral("HorasExtras")));
    layout->addRow(separator());
    layout->addRow(QStringLiteral("Sueldo Ordinario"), computedBox(QStringLiteral("cOrdi")));
    layout->addRow(QStringLiteral("Monto Extraordinario"), computedBox(QStringLiteral("cExtra")));
    layout->addRow(QStringLiteral("Total Salario Bruto"), computedBox(QStringLiteral("cBruto"), true));
    return group;
}

QWidget *Tfrecibo::buildEarnings()
{
    auto *group = new QGroupBox(QStringLiteral("Devengado"));
    auto *layout = form(group);
    layout->addRow(QStringLiteral("Vacaciones"), inputBox(QStringLiteral("iVacaciones")));
    layout->addRow(QStringLiteral("Bonificación (Dto. 37-2001)"), inputBox(QStringLiteral("iBonifi")));
    layout->addRow(QStringLiteral("Aguinaldo"), inputBox(QStringLiteral("iAguinaldo")));
    layout->addRow(QStringLiteral("Bono 14"), inputBox(QStringLiteral("iBono14")));
    layout->addRow(QStringLiteral("Otros Devengos"), inputBox(QStringLiteral("iOtrosIng")));
    layout->addRow(QStringLiteral("Otras bonificaciones"), inputBox(QStringLiteral("iOtBonifi")));
    layout->addRow(separator());
    layout->addRow(QStringLiteral("Total Devengado"), computedBox(QStringLiteral("Dev"), true));
    return group;
}

QWidget *Tfrecibo::buildDeductions()
{
    auto *group = new QGroupBox(QStringLiteral("Deducciones"));
    auto *layout = form(group);
    layout->addRow(QStringLiteral("Cuota Laboral IGSS"), computedBox(QStringLiteral("cLab")));
    layout->addRow(QStringLiteral("Descuentos Legales"), inputBox(QStringLiteral("eDescLey")));
    auto *advances = inputBox(QStringLiteral("eAnticipos"));
    auto *advancesLabel = new QLabel(QStringLiteral("&Anticipos"));
    // Alt+A reaches the advances box.
    advancesLabel->setBuddy(advances);
    layout->addRow(advancesLabel, advances);
    layout->addRow(QStringLiteral("Préstamos"), inputBox(QStringLiteral("ePrestamos")));
    layout->addRow(QStringLiteral("Descuentos Colegio"), inputBox(QStringLiteral("eDescCol")));
    layout->addRow(QStringLiteral("Descuentos Campamento"), inputBox(QStringLiteral("eDescCamp")));
    layout->addRow(QStringLiteral("Total Descuentos"), computedBox(QStringLiteral("cOtrosDesc")));
    // Deducted with the rest but outside "Total Descuentos", as the sheets print it.
    layout->addRow(QStringLiteral("Caja de Ahorro"), inputBox(QStringLiteral("Caja_Ahorro")));
    layout->addRow(separator());
    layout->addRow(QStringLiteral("Total Deducciones"), computedBox(QStringLiteral("Ded"), true));
    return group;
}

QWidget *Tfrecibo::buildPercentages()
{
    auto *group = new QGroupBox(QStringLiteral("Porcentajes de cuotas"));
    auto *layout = form(group);
    auto *manual = new QCheckBox(QStringLiteral("CalculoManual"));
    manual->setObjectName(QStringLiteral("CalculoManual"));
    // Bound with Binders rather than LiveNumberBinder, since it is a flag and not an amount.
    Binders::bind(manual, &m_line, QStringLiteral("CalculoManual"));
    layout->addRow(manual);
    // The captions are UTF-8 C strings; the fields are Latin-1 literals. Each of the three
    // percentage boxes is narrowed to 70.
    for (const auto &[caption, field] : {std::pair{"Igss Laboral", "pIgss"}, std::pair{"Irtra", "pIrtra"},
                                        std::pair{"Intecap", "pIntecap"}}) {
        auto *box = inputBox(QLatin1String(field));
        box->setFixedWidth(70);
        layout->addRow(QString::fromUtf8(caption), box);
    }
    layout->addRow(note(QStringLiteral("Solo aplica si el Cálculo del % es Manual")));
    return group;
}

QWidget *Tfrecibo::buildMovement()
{
    auto *group = new QGroupBox(QStringLiteral("Movimiento, pago y notas"));
    auto *layout = new QGridLayout(group);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(5);

    auto *altas = new QComboBox;
    altas->setObjectName(QStringLiteral("Altas"));
    // The empty first item lets a line with no movement show blank.
    altas->addItems({QString(), QStringLiteral("A"), QStringLiteral("B")});
    altas->setFixedWidth(60);
    Binders::bind(altas, &m_line, QStringLiteral("Altas"));
    auto *fechaAltas = new QDateEdit;
    fechaAltas->setObjectName(QStringLiteral("FechaAltas"));
    fechaAltas->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fechaAltas->setCalendarPopup(true);
    fechaAltas->setFixedWidth(120);
    Binders::bind(fechaAltas, &m_line, QStringLiteral("FechaAltas"));
    m_quitar = new QPushButton(QStringLiteral("<=== Quitar"));
    m_quitar->setObjectName(QStringLiteral("btnQuitar"));
    // Quitar is neither auto-default nor focusable, so Enter can never trigger it.
    m_quitar->setAutoDefault(false);
    m_quitar->setFocusPolicy(Qt::NoFocus);
    connect(m_quitar, &QPushButton::clicked, this, &Tfrecibo::pQuitarAlta);

    auto *movement = new QHBoxLayout;
    movement->setSpacing(6);
    movement->addWidget(altas);
    movement->addWidget(new QLabel(QStringLiteral("FechaAltas")));
    movement->addWidget(fechaAltas);
    movement->addWidget(m_quitar);
    movement->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Altas")), 0, 0, Qt::AlignRight);
    layout->addLayout(movement, 0, 1);

    auto *transfer = new QLineEdit;
    transfer->setObjectName(QStringLiteral("Transferencia"));
    Binders::bind(transfer, &m_line, QStringLiteral("Transferencia"));
    // Registered by hand because it is built outside the helpers. It is in neither list, so
    // updateComputed leaves its text alone.
    m_boxes.insert(QStringLiteral("transferencia"), transfer);
    layout->addWidget(new QLabel(QStringLiteral("Transferencia Bancaria")), 1, 0, Qt::AlignRight);
    layout->addWidget(transfer, 1, 1);

    auto *notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("Nota"));
    // Tab leaves the notes instead of typing a tab character.
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(58);
    Binders::bind(notes, &m_line, QStringLiteral("Nota"));
    layout->addWidget(new QLabel(QStringLiteral("Notas:")), 2, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(notes, 2, 1);
    return group;
}

QWidget *Tfrecibo::buildBottom()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblEstado"));
    m_status->setMinimumWidth(330);
    m_status->setContentsMargins(6, 3, 6, 3);
    // Without auto-fill, the yellow Window colour set by blink would not paint behind the text.
    m_status->setAutoFillBackground(true);
    QFont statusFont = m_status->font();
    statusFont.setBold(true);
    m_status->setFont(statusFont);
    layout->addWidget(m_status);
    layout->addStretch();

    auto *netLabel = new QLabel(QStringLiteral("NETO A RECIBIR"));
    QFont netFont = netLabel->font();
    netFont.setBold(true);
    netFont.setPointSize(netFont.pointSize() + 3);
    netLabel->setFont(netFont);
    netLabel->setStyleSheet(QStringLiteral("color: #0b3d2e;"));
    // Still created through computedBox, so it stays in m_computed and is refreshed like the other
    // totals; only its look is overridden.
    m_net = computedBox(QStringLiteral("Net"), true);
    m_net->setStyleSheet(QLatin1String(netStyle));
    m_net->setFont(netFont);
    m_net->setFixedWidth(170);
    m_net->setMinimumHeight(32);
    layout->addWidget(netLabel);
    layout->addWidget(m_net);
    layout->addSpacing(16);

    m_guardar = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Guardar"));
    m_guardar->setObjectName(QStringLiteral("btnGuardar"));
    m_cancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"));
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *button : {m_guardar, m_cancelar}) {
        // With auto-default off, Enter is never taken by a button; eventFilter alone decides what
        // Enter does.
        button->setAutoDefault(false);
        button->setMinimumSize(100, 32);
        layout->addWidget(button);
    }
    // Both buttons route through the done() override, which performs the post or the cancel.
    connect(m_guardar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    return bar;
}

// Enter and Escape act on the window wherever the focus is.
void Tfrecibo::watchKeys(QWidget *root)
{
    // Key presses are delivered to the focused child first. Filtering each child catches Enter and
    // Escape before an editor can consume them.
    root->installEventFilter(this);
    for (QWidget *child : root->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// Behaviour

bool Tfrecibo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Escape rejects from any widget, so done() cancels a pending edit.
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Shift+Enter still breaks a line in the notes.
        if (qobject_cast<QPlainTextEdit *>(watched) && (key->modifiers() & Qt::ShiftModifier))
            return false;
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrecibo::done(int result)
{
    // Every early return on this path leaves the dialog open with the edit still pending, so the
    // clerk can correct it. When nothing is being edited, the dialog simply closes as accepted.
    if (result == QDialog::Accepted) {
        try {
            if (m_line.isEditing()) {
                // Days beyond the base or a negative net are saved only when the clerk says so.
                for (const QString &doubt : m_payroll.lineDoubts())
                    if (!Messages::confirm(doubt + QStringLiteral("\n\n¿Desea guardar el recibo así?"), this))
                        return;
                // Posted only after every doubt has been confirmed; one refusal stops the save.
                m_line.post();
            }
        } catch (const UserError &e) {
            Messages::showError(QStringLiteral("ERROR: ") + e.message(), this);
            return;
        } catch (const std::exception &e) {
            Messages::showError(QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()), this);
            return;
        }
    } else if (m_line.isEditing()) {
        // Errors from the cancel are shown by guard, and the dialog still closes afterwards.
        Messages::guard([this] { m_line.cancel(); }, this);
    }
    // The timer is stopped on every path that really closes, so blink never runs on a closed
    // dialog.
    m_blinkTimer->stop();
    QDialog::done(result);
}

void Tfrecibo::pQuitarAlta()
{
    // This saves at once, outside the Guardar flow. Both movement fields are set to null and the
    // line is posted.
    Messages::guard(
        [this] {
            // A closed or empty dataset makes the button a no-op.
            if (!m_line.isOpen() || m_line.isEmpty())
                return;
            m_line.edit();
            m_line.setValue(QStringLiteral("FechaAltas"), QVariant());
            m_line.setValue(QStringLiteral("Altas"), QVariant());
            m_line.post();
        },
        this);
}

void Tfrecibo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Run again at show time in addition to construction.
    prepareControls(this);
    // Centred on the screen, whatever window opened it.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Focus starts on the base salary on every show.
    if (QLineEdit *first = box(QStringLiteral("iBase")))
        first->setFocus(Qt::OtherFocusReason);
}

void Tfrecibo::updateStatus()
{
    QString text;
    if (!m_line.isOpen())
        text = statusInactive;
    else if (m_line.state() == Dataset::Edit)
        text = statusEditing;
    else if (m_line.state() == Dataset::Insert)
        text = statusNew;
    m_status->setText(text);
    // The timer is started only when it is not already running, so repeated calls while editing
    // keep the blink phase.
    const bool editing = m_line.isOpen() && m_line.isEditing();
    if (editing && !m_blinkTimer->isActive()) {
        // Resetting m_blinkOn to false and calling blink at once turns the label yellow
        // immediately, without waiting half a second.
        m_blinkOn = false;
        blink();
        m_blinkTimer->start();
    } else if (!editing) {
        m_blinkTimer->stop();
        m_blinkOn = false;
        // Restores the dialog's own palette, which clears a yellow phase left on.
        m_status->setPalette(palette());
    }
}

void Tfrecibo::blink()
{
    m_blinkOn = !m_blinkOn;
    // In the off phase the label gets an unmodified copy of the dialog palette. Alternating these
    // two states is the whole blink.
    QPalette p = palette();
    if (m_blinkOn) {
        p.setColor(QPalette::Window, QColor(Qt::yellow));
        p.setColor(QPalette::WindowText, QColor(Qt::black));
    }
    m_status->setPalette(p);
}

void Tfrecibo::updateComputed()
{
    // A closed or empty dataset blanks every computed and display box rather than showing stale
    // values.
    const bool hasRow = m_line.isOpen() && !m_line.isEmpty();
    for (const QString &field : std::as_const(m_computed)) {
        // Every entry in m_computed was inserted into m_boxes by computedBox, so this lookup finds
        // a box.
        QLineEdit *edit = m_boxes.value(field.toLower());
        if (!hasRow)
            edit->setText(QString());
        else if (m_line.fieldInfo(m_line.fieldIndex(field)).displayFormat.isEmpty())
            edit->setText(m_line.field(field).asString());   // shown as a plain number
        else
            edit->setText(AmountText::money(m_line.value(field).toDouble()));
    }
    for (const QString &field : std::as_const(m_shownOnly))
        m_boxes.value(field.toLower())->setText(hasRow ? m_line.field(field).asString() : QString());
}
