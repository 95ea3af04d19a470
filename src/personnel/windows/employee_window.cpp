/*
 * Builds the personnel window over Datos1's shared Pers dataset: a record toolbar whose new,
 * delete and cancel actions are rewired through Messages::guard, a reports menu, document buttons,
 * nine tabs and a photo panel. The datasets open on the first show. After that every Pers signal
 * runs followEmployee, which updates the name label and, when the shown code changes, reloads the
 * permits and clock lists. Moves go through pUbicarFicha, which reopens Pers on its single codemp
 * parameter. The employee made by pAdicionar is tracked in m_created until it is saved with names,
 * and while it has none, leaving, cancelling, adding again or closing asks to discard it.
 */
#include "personnel/windows/employee_window.h"

#include "app/kit/child_window.h"
#include "app/kit/open_or_focus.h"
#include "app/kit/punch_range_report.h"
#include "controls/binders.h"
#include "controls/date_range_picker.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "payroll/data/payroll_data.h"
#include "personnel/data/permit_rules.h"
#include "personnel/data/personnel_rules.h"
#include "personnel/windows/employee_documents.h"
#include "personnel/windows/employee_search_dialog.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/photo_capture_dialog.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QApplication>
#include <QBuffer>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Right number checked through DetPermiso before creating, deleting, loading or clearing the
// photo.
constexpr int rightPersonnel = 15;
// Used both for the panel's fixed width and for the photo label's width, so the label fills the
// panel exactly.
constexpr int kPhotoPanelWidth = 258;

// Every TFPers works on the one Datos1->Pers, held by reference in m_pers. Without Datos1 this
// throws UserError from the constructor's initialiser, before any widget exists.
Dataset &sharedPers()
{
    if (!Datos1)
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    return Datos1->Pers;
}

// The stored picture: a JPEG of the cut-out (an empty picture stores nothing).
QVariant jpegOf(const QImage &image)
{
    // A null image gives a null QVariant typed as QByteArray, so the Foto field receives a typed
    // null rather than an invalid variant.
    if (image.isNull())
        return QVariant(QMetaType::fromType<QByteArray>());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at quality 90 of 100. A failed encode throws instead of storing an empty array.
    if (!image.save(&buffer, "JPG", 90))
        throw UserError(QStringLiteral("No es posible convertir la fotografía a JPEG ..."));
    return bytes;
}

// Sets the wait cursor for its scope and restores it when the scope ends, also when an open
// throws, so each override is matched by one restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// m_pers is a reference and must be bound in the initialiser list; sharedPers supplies it or
// throws.
TFPers::TFPers(QWidget *parent) : Tamdibarra(parent), m_pers(sharedPers())
{
    setWindowTitle(QStringLiteral("Personal"));
    setObjectName(QStringLiteral("FPers"));

    // Creation goes through the server's function, deletion asks right 15 first.
    for (QAction *action : {acNew, acDelete, acCancel})
        disconnect(action, &QAction::triggered, this, nullptr);
    // Each replacement handler runs inside Messages::guard, so a refusal such as a missing right
    // 15 is shown on this window instead of escaping the slot.
    connect(acNew, &QAction::triggered, this, [this] { Messages::guard([this] { pAdicionar(); }, this); });
    connect(acDelete, &QAction::triggered, this, [this] { Messages::guard([this] { pEliminar(); }, this); });
    connect(acCancel, &QAction::triggered, this, [this] { Messages::guard([this] { pCancelar(); }, this); });
    // The template's search command opens the employee search dialog through pBuscar.
    enableSearch([this] { pBuscar(); });
    buildToolbar();

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    // A large, bold, red label across the top. followEmployee fills it with the shown employee's
    // nombres, or leaves it empty when there is no row.
    m_name = new QLabel(clientArea());
    m_name->setObjectName(QStringLiteral("lblNombres"));
    QFont big = m_name->font();
    big.setPointSize(16);
    big.setBold(true);
    m_name->setFont(big);
    QPalette red = m_name->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_name->setPalette(red);
    m_name->setMinimumHeight(30);
    layout->addWidget(m_name);

    auto *body = new QHBoxLayout;
    body->setSpacing(6);
    m_pages = new QTabWidget(clientArea());
    m_pages->setObjectName(QStringLiteral("pcPersonal"));
    // Tabs are added in the order of the Page enum, so indexes 0 (BasicPage) to 8
    // (ClockByMonthPage) match it and setCurrentIndex(BasicPage) shows the first one.
    m_pages->addTab(buildBasicPage(), QStringLiteral("Datos Básicos"));
    m_pages->addTab(buildLabourPage(), QStringLiteral("Información laboral"));
    m_pages->addTab(buildStudiesPage(), QStringLiteral("Estudios"));
    m_pages->addTab(buildMemoPage(QStringLiteral("ExperienciaLaboral"), QStringLiteral("Experiencia laboral")),
                    QStringLiteral("Experiencia laboral"));
    m_pages->addTab(buildAttributionsPage(), QStringLiteral("Atribuciones"));
    m_pages->addTab(buildMemoPage(QStringLiteral("Observaciones"), QStringLiteral("Observaciones")), QStringLiteral("Observaciones"));
    m_pages->addTab(buildPermitsPage(), QStringLiteral("Permisos, faltas y otros eventos"));
    m_pages->addTab(buildClockByDatePage(), QStringLiteral("Ingresos por fecha"));
    m_pages->addTab(buildClockByMonthPage(), QStringLiteral("Ingresos por mes"));
    body->addWidget(m_pages, 1);
    body->addWidget(buildPhotoPanel());
    layout->addLayout(body, 1);

    setDs1(&m_pers);
    // Five Pers signals all run followEmployee. It returns early while the shown code is
    // unchanged, so edits and field changes only refresh the name label.
    connect(&m_pers, &Dataset::layoutChanged, this, &TFPers::followEmployee);
    connect(&m_pers, &Dataset::rowChanged, this, &TFPers::followEmployee);
    connect(&m_pers, &Dataset::currentRowChanged, this, &TFPers::followEmployee);
    connect(&m_pers, &Dataset::fieldChanged, this, &TFPers::followEmployee);
    connect(&m_pers, &Dataset::stateChanged, this, &TFPers::followEmployee);
    // After the template's buttons: "Cancelar" stays on for a new employee without names.
    connect(&m_pers, &Dataset::layoutChanged, this, &TFPers::followNewEmployee);
    connect(&m_pers, &Dataset::currentRowChanged, this, &TFPers::followNewEmployee);
    connect(&m_pers, &Dataset::stateChanged, this, &TFPers::followNewEmployee);
}

// Members are destroyed after this body, and the QWidget base deletes child widgets only after
// that. The two clock grids are therefore deleted here, while m_clockByDate and m_clockByMonth
// still exist.
TFPers::~TFPers()
{
    // The grids go before the private datasets they show.
    delete m_clockByDateGrid;
    delete m_clockByMonthGrid;
}

// Adds the extra tool buttons to the template's toolbar and records each in m_extraButtons, where
// toolButton finds it by object name.
void TFPers::buildToolbar()
{
    auto addButton = [this](const char *name, const QString &text, const QString &hint, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(ToolBarMdiBarra1);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(53, 36);
        // With NoFocus, a click does not pull focus out of an editor on the card.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(icon));
        ToolBarMdiBarra1->addWidget(button);
        m_extraButtons << button;
        return button;
    };

    m_reports = addButton("btnReportes", QStringLiteral("Reportes"), QStringLiteral("Reportes"),
                          QStyle::SP_FileDialogDetailedView);
    m_reports->setPopupMode(QToolButton::InstantPopup);
    m_reportsMenu = new QMenu(m_reports);
    m_reportsMenu->setObjectName(QStringLiteral("menuReportes"));
    // Each report item runs through runReport, which first checks that a company is connected and
    // shows any error raised while printing.
    auto item = [this](const QString &text, std::function<void()> print) {
        QAction *action = m_reportsMenu->addAction(text);
        connect(action, &QAction::triggered, this, [this, print] { runReport(print); });
    };
    // Employee prints take savedEmployee: it refuses while the card is in Edit, and gives 0 when
    // no saved row is shown.
    item(QStringLiteral("Encabezado Libro de Salarios"), [this] { dr1->print_LibroSalariosEncabezado(savedEmployee()); });
    item(QStringLiteral("Ficha del Empleado Seleccionado"), [this] { dr1->print_ficha_personal(savedEmployee()); });
    m_reportsMenu->addSeparator();
    // The list reports take no employee, so they print whatever the card shows.
    item(QStringLiteral("Listado de Cumpleañeros (Solo personal activo)"), [] { dr1->print_lista_cumpleaneros(); });
    item(QStringLiteral("Listado de Empleados Activos"), [] { dr1->print_personal_activo(); });
    item(QStringLiteral("Listado de Empleados Inactivos"), [] { dr1->print_personal_inactivo(); });
    item(QStringLiteral("Listado de Personal Activo Ordenado por Puesto"), [] { dr1->print_personal_activoxpuesto(); });
    item(QStringLiteral("Listado de Personal Activo Ordenado por Departamentos con Salarios"),
         [] { dr1->print_personal_activoxdepto(); });
    item(QStringLiteral("Listado de Personal Activo Ordenado por Departamentos sin Salarios"),
         [] { dr1->print_personal_activoxdeptosSalarios(); });
    m_reportsMenu->addSeparator();
    item(QStringLiteral("Reporte de Historia Salarial Empleado Seleccionado"),
         [this] { dr1->print_historia_salarial(savedEmployee()); });
    m_reportsMenu->addSeparator();
    // These three entries run under Messages::guard directly rather than through runReport, so
    // they do not go through its reportModule check.
    QAction *prefabricated = m_reportsMenu->addAction(QStringLiteral("Impresión de Reporte de Formato Prefabricado"));
    connect(prefabricated, &QAction::triggered, this,
            [this] { Messages::guard([this] { EmployeeDocuments::prefabricatedFormat(this, savedEmployee()); }, this); });
    QAction *permitsByRange = m_reportsMenu->addAction(QStringLiteral("Reporte de Permisos por Rango de Fechas"));
    connect(permitsByRange, &QAction::triggered, this, [this] { Messages::guard([this] { pReportePermisosRango(); }, this); });
    QAction *punchRange = m_reportsMenu->addAction(QStringLiteral("Reporte de Ingresos por Fecha por Rango de Horas"));
    connect(punchRange, &QAction::triggered, this, [this] { Messages::guard([this] { runPunchRangeReport(this); }, this); });
    m_reports->setMenu(m_reportsMenu);

    ToolBarMdiBarra1->addSeparator();
    QToolButton *notice = addButton("btnGoceVac", QStringLiteral("Goce de Vac."),
                                    QStringLiteral("Imprimir formato de goce de vacaciones"), QStyle::SP_FileIcon);
    connect(notice, &QToolButton::clicked, this,
            [this] { Messages::guard([this] { EmployeeDocuments::vacationNotice(this, savedEmployee()); }, this); });
    QToolButton *batch = addButton("btnGoceLote", QStringLiteral("Goce Lote"),
                                   QStringLiteral("Imprimir Goce de Vacaciones en Lote"), QStyle::SP_DirIcon);
    connect(batch, &QToolButton::clicked, this,
            [this] { Messages::guard([this] { EmployeeDocuments::vacationNoticeBatch(this); }, this); });
    QToolButton *configure = addButton("btnConfigGoce", QStringLiteral("Config. Goce"),
                                       QStringLiteral("Configurar formatos de Goce de Vacaciones"),
                                       QStyle::SP_FileDialogContentsView);
    connect(configure, &QToolButton::clicked, this,
            [this] { Messages::guard([this] { EmployeeDocuments::configureFormats(this); }, this); });
}

// Linear search over m_extraButtons only. It returns nullptr for an unknown name and for the
// template's own buttons.
QToolButton *TFPers::toolButton(const QString &objectName) const
{
    for (QToolButton *button : m_extraButtons)
        if (button->objectName() == objectName)
            return button;
    return nullptr;
}

// Builds the fixed-width right panel: two buttons above a boxed photo label, which Binders binds
// to the Foto field of Pers.
QWidget *TFPers::buildPhotoPanel()
{
    m_photoPanel = new QWidget(clientArea());
    m_photoPanel->setObjectName(QStringLiteral("panelFoto"));
    m_photoPanel->setFixedWidth(kPhotoPanelWidth);
    auto *layout = new QVBoxLayout(m_photoPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_loadPhoto = new QPushButton(QStringLiteral("Cargar fotografía"), m_photoPanel);
    m_loadPhoto->setObjectName(QStringLiteral("btnCargarFoto"));
    m_clearPhoto = new QPushButton(QStringLiteral("Eliminar fotografía"), m_photoPanel);
    m_clearPhoto->setObjectName(QStringLiteral("btnEliminarFoto"));
    for (QPushButton *b : {m_loadPhoto, m_clearPhoto}) {
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    m_photo = new QLabel(m_photoPanel);
    m_photo->setObjectName(QStringLiteral("imgFoto"));
    m_photo->setFixedSize(kPhotoPanelWidth, 380);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Binders::bindPicture(m_photo, &m_pers, QStringLiteral("Foto"));
    layout->addWidget(m_photo);
    layout->addStretch(1);
    connect(m_loadPhoto, &QPushButton::clicked, this, [this] { Messages::guard([this] { pCargarFoto(); }, this); });
    connect(m_clearPhoto, &QPushButton::clicked, this, [this] { Messages::guard([this] { pEliminarFoto(); }, this); });
    return m_photoPanel;
}

// Editors are named "ed" plus the field as given, for example edNIT, and keyed in lower case, so
// editorOf finds "nit" and "NIT" alike.
void TFPers::remember(const QString &field, QWidget *editor)
{
    editor->setObjectName(QStringLiteral("ed") + field);
    m_editors.insert(field.toLower(), editor);
}

// The datasets open on the first show only. m_opened also lets followEmployee start loading the
// employee's lists.
void TFPers::showEvent(QShowEvent *event)
{
    Tamdibarra::showEvent(event);
    if (m_opened)
        return;
    // Set before opening, so a failed open is not retried on the next show and the followEmployee
    // call at the end of openDatasets is not skipped.
    m_opened = true;
    Messages::guard([this] { openDatasets(); }, this);
}

void TFPers::openDatasets()
{
    m_pages->setCurrentIndex(BasicPage);
    // Departments and positions are closed and reopened on every first show, so they are read
    // again.
    for (Dataset *list : {&Datos1->Deptos, &Datos1->Pts}) {
        list->close();
        list->open();
    }
    {
        WaitCursor wait;
        // Back on the employee shown last (none at the first opening after sign-in).
        if (!m_pers.isOpen())
            m_pers.open();
        // The payroll module may be absent. When present, its employee list opens as of today, and
        // only if it is not open already.
        if (PayrollData *payroll = Datos1->module<PayrollData>(); payroll && !payroll->Pers2.isOpen())
            payroll->openEmployees(QDate::currentDate());
        for (Dataset *detail : {&Datos1->SuCar, &Datos1->Atri})
            if (!detail->isOpen())
                detail->open();
    }
    const QDate today = QDate::currentDate();
    {
        // The blockers keep setDate from emitting the date edits' change signals while both are
        // set to today.
        const QSignalBlocker a(m_permitsFrom), b(m_permitsTo);
        m_permitsFrom->setDate(today);
        m_permitsTo->setDate(today);
    }
    // -1 matches no code, not even 0, so the followEmployee call below always reloads the lists.
    m_followed = -1;
    followEmployee();
}

// The steps run in order: discard an unnamed new employee, save the permit or attribution being
// typed, run the template's own checks, then check the new employee again. Any step that returns
// false keeps the window.
bool TFPers::canClose()
{
    // A new employee without names goes, with what was typed on it, or the window stays.
    if (!leaveUnnamedNewEmployee())
        return false;
    // A permit or attribution being typed is saved before the window goes; a refusal keeps it open.
    if (Datos1) {
        for (Dataset *detail : {&Datos1->QPermi, &Datos1->Atri}) {
            // Messages::guard returns false when checkBrowseMode throws, for example on a refused
            // save, and the close then stops.
            if (detail->isEditing() && !Messages::guard([detail] { detail->checkBrowseMode(); }, this))
                return false;
        }
    }
    if (!Tamdibarra::canClose())
        return false;
    // "No guardar" may have left the new employee without names again.
    return leaveNewEmployee();
}

// Gives m_created only while Pers is open on that very row and not inserting. With m_created 120,
// a card on 120 in Edit gives 120, while a card on 95 or a row in Insert gives 0.
int TFPers::unsavedNewEmployee() const
{
    return m_created != 0 && m_pers.isOpen() && !m_pers.isEmpty() && m_pers.state() != Dataset::Insert
                   && m_pers.value(QStringLiteral("CODEMP")).toInt() == m_created
               ? m_created
               : 0;
}

// Names typed on the card and not saved yet (what is still in a box counts).
bool TFPers::pendingHasNames()
{
    // Outside editing nothing is pending, so the answer is false.
    if (!m_pers.isEditing())
        return false;
    try {
        m_pers.updateRecord();
    } catch (const std::exception &) {
        return true;   // something typed that does not read: the save question shows it
    }
    // Either name part, trimmed, is enough: a blank nombre with apellido " Pérez " counts as
    // named.
    return !m_pers.field(QStringLiteral("nombre")).asString().trimmed().isEmpty()
           || !m_pers.field(QStringLiteral("apellido")).asString().trimmed().isEmpty();
}

bool TFPers::leaveUnnamedNewEmployee()
{
    // Names typed and not saved yet: the save question keeps them, nothing is discarded.
    if (!unsavedNewEmployee() || pendingHasNames())
        return true;
    // Only an unnamed new employee with no names typed reaches the discard question.
    return leaveNewEmployee();
}

bool TFPers::leaveNewEmployee()
{
    const int code = unsavedNewEmployee();
    if (!code)
        return true;
    // Asks PersonnelRules, with Datos1 and the code, whether the employee is still unnamed; the
    // fields on the card are not consulted here.
    if (!PersonnelRules::isUnnamedEmployee(*Datos1, code)) {
        // Saved with names meanwhile (or gone): nothing to discard.
        m_created = 0;
        return true;
    }
    // Choosing no on the question keeps the employee and returns false, so the caller's move, add
    // or close stops.
    if (!Messages::confirm(QStringLiteral("El empleado nuevo (código %1) no tiene nombres y no se ha guardado. "
                                          "¿Desea descartarlo? Se eliminará su ficha con lo escrito en ella.")
                               .arg(code),
                           this))
        return false;
    // True only when every step below succeeds; a failure is shown and the result is false.
    return Messages::guard(
        [this, code] {
            // Pending permit, attribution and card edits are dropped first, so nothing is saved on
            // the employee that is about to be deleted.
            for (Dataset *detail : {&Datos1->QPermi, &Datos1->Atri})
                if (detail->isEditing())
                    detail->cancel();
            if (m_pers.isEditing())
                m_pers.cancel();
            m_created = 0;
            PersonnelRules::discardUnnamedEmployee(*Datos1, code);
            // The card shows no one until the next employee is chosen.
            m_pers.close();
            m_pers.setParam(QStringLiteral("codemp"), 0);
            m_pers.open();
        },
        this);
}

// Once the new employee is saved with names it is an employee like any other.
void TFPers::followNewEmployee()
{
    // Tracking ends once Pers is in Browse on the new code and nombres has text, which means it
    // was saved with names.
    if (m_created && m_pers.state() == Dataset::Browse && m_pers.isOpen() && !m_pers.isEmpty()
        && m_pers.value(QStringLiteral("CODEMP")).toInt() == m_created
        && !m_pers.field(QStringLiteral("nombres")).asString().trimmed().isEmpty())
        m_created = 0;
    if (unsavedNewEmployee())
        if (QToolButton *cancel = buttonFor(acCancel))
            cancel->setEnabled(true);
}

void TFPers::pCancelar()
{
    if (!unsavedNewEmployee()) {
        cancelRecord();
        return;
    }
    // Read before leaveNewEmployee clears m_created. If "Adicionar" was pressed on employee 95,
    // the card goes back to 95; if no one was shown it holds 0 and the card shows no one.
    const int back = m_shownBefore;
    if (!leaveNewEmployee())
        return;
    // Still tracked means the discard failed or was refused, so the card stays on the new
    // employee.
    if (unsavedNewEmployee())
        return;
    pUbicarFicha(back);
}

// When a row is shown, the question names that employee and their code; otherwise the template's
// own text is used.
QString TFPers::deleteQuestion() const
{
    if (!m_pers.isOpen() || m_pers.isEmpty())
        return Tamdibarra::deleteQuestion();
    return PersonnelRules::employeeDeleteQuestion(m_pers.field(QStringLiteral("nombres")).asString(),
                                                  m_pers.field(QStringLiteral("CODEMP")).asString());
}

// Only an accepted close closes the shared detail datasets. Pers stays open, so the next
// openDatasets comes back to the same employee.
void TFPers::closeEvent(QCloseEvent *event)
{
    Tamdibarra::closeEvent(event);
    if (!event->isAccepted() || !Datos1)
        return;
    Datos1->SuCar.close();
    Datos1->Atri.close();
    Datos1->QPermi.close();
}

// 0 stands for no employee: Pers closed, empty, or a row being inserted.
int TFPers::shownEmployee() const
{
    if (!m_pers.isOpen() || m_pers.isEmpty() || m_pers.state() == Dataset::Insert)
        return 0;
    return m_pers.value(QStringLiteral("CODEMP")).toInt();
}

int TFPers::savedEmployee() const
{
    if (m_pers.state() == Dataset::Edit)
        throw UserError(QStringLiteral("Guarde primero los cambios del empleado: el documento se hace con los datos guardados."));
    return shownEmployee();
}

// The name across the window, and the lists that belong to the employee.
void TFPers::followEmployee()
{
    // The name label follows every signal, edits included, while the lists below reload only when
    // the code changes.
    m_name->setText(m_pers.isOpen() && !m_pers.isEmpty() ? m_pers.value(QStringLiteral("nombres")).toString() : QString());
    const int code = shownEmployee();
    // Before the first show nothing is loaded. openDatasets resets m_followed and then calls this.
    if (code == m_followed || !m_opened)
        return;
    m_followed = code;
    Messages::guard(
        [this] {
            // Permits always reload. Clock records by date reload only once a range was loaded,
            // and those by month are closed so they no longer show the previous employee.
            pCargarPermisos();
            if (m_clockRange->isLoaded())
                pCargarIngresosPorFecha(m_clockRange->fechaInicial(), m_clockRange->fechaFinal());
            m_clockByMonth.close();
        },
        this);
}

void TFPers::pUbicarFicha(int codpersona)
{
    // A new employee without names is discarded first (after asking), or the move stops.
    if (codpersona != unsavedNewEmployee() && !leaveUnnamedNewEmployee())
        return;
    // What the user typed on the employee shown is saved first, or the move stops.
    if (m_pers.isOpen())
        m_pers.checkBrowseMode();
    // Pers holds the one row its codemp parameter picks, so moving means closing, setting the code
    // and reopening.
    m_pers.close();
    m_pers.setParam(QStringLiteral("codemp"), codpersona);
    {
        WaitCursor wait;
        m_pers.open();
    }
    m_pages->setCurrentIndex(BasicPage);
    followEmployee();
}

// Unlike the other commands, this one catches its own errors. It shows them with an "ERROR: "
// prefix and, for a UserError, with its message and details.
void TFPers::pBuscar()
{
    try {
        // The dialog is kept in a QPointer and reused, so its filter, check box and row stay
        // between searches.
        if (!m_search)
            m_search = new Tfpersbuscar2(this);
        if (m_search->exec() != QDialog::Accepted)
            return;
        const int code = m_search->selected().codemp;
        // A code of 0, which an empty list gives, moves nowhere.
        if (code > 0)
            pUbicarFicha(code);
    } catch (const std::exception &e) {
        restoreDefaultCursor();
        const auto *user = dynamic_cast<const UserError *>(&e);
        Messages::showError(QStringLiteral("ERROR: ") + (user ? user->message() : QString::fromUtf8(e.what())), this,
                            user ? user->details() : QString());
    }
}

void TFPers::pAdicionar()
{
    Datos1->DetPermiso(rightPersonnel, true);
    // Another new one while the last has no names: that one goes first (after asking).
    if (!leaveUnnamedNewEmployee())
        return;
    if (m_pers.isOpen())
        m_pers.checkBrowseMode();
    // Taken after the save above, so "Cancelar" can return to this employee.
    const int before = shownEmployee();
    const int created = PersonnelRules::createEmployee(*Datos1);
    pUbicarFicha(created);
    // Set only after the move, so the move does not treat the employee just created as the unsaved
    // one; followNewEmployee then enables "Cancelar".
    m_created = created;
    m_shownBefore = before;
    followNewEmployee();
}

void TFPers::pEliminar()
{
    Datos1->DetPermiso(rightPersonnel, true);
    deleteRecord();
}

void TFPers::pElegir(Chooser which)
{
    // There is nothing to choose for when no saved row is shown, a row being inserted included.
    if (shownEmployee() == 0)
        return;
    OrganisationChooser *chooser = nullptr;
    if (which == DepartmentChooser) {
        if (!m_departmentChooser)
            m_departmentChooser = new Tfseldepto2(this);
        chooser = m_departmentChooser;
    } else {
        if (!m_positionChooser)
            m_positionChooser = new Tfselpuesto2(this);
        chooser = m_positionChooser;
    }
    if (chooser->exec() != QDialog::Accepted)
        return;
    const int chosen = chooser->chosenId();
    // BossPositionChooser shares the position dialog but writes PUESTOJEFE; any value other than
    // the two position choosers writes DEPTO.
    const QString field = which == PositionChooser     ? QStringLiteral("PUESTO")
                          : which == BossPositionChooser ? QStringLiteral("PUESTOJEFE")
                                                         : QStringLiteral("DEPTO");
    // Saved at once under the save rules; a refusal leaves the row in edit with the choice.
    m_pers.edit();
    m_pers.setValue(field, chosen);
    m_pers.post();
    // Read again so that the joined names are fresh.
    const QVariant code = m_pers.value(QStringLiteral("CODEMP"));
    m_pers.close();
    m_pers.setParam(QStringLiteral("codemp"), code);
    m_pers.open();
}

Tfcaptura *TFPers::photoDialog()
{
    if (!m_photoDialog)
        m_photoDialog = new Tfcaptura(this);
    return m_photoDialog;
}

void TFPers::pCargarFoto()
{
    Datos1->DetPermiso(rightPersonnel, true);
    Tfcaptura *dialog = photoDialog();
    if (dialog->exec() != QDialog::Accepted)
        return;
    // With no employee shown this starts a new one, stored only when it is saved.
    const QVariant picture = jpegOf(dialog->preview());
    // The row is left in edit; the picture reaches the database only when the card is saved.
    m_pers.edit();
    m_pers.setValue(QStringLiteral("Foto"), picture);
}

void TFPers::pEliminarFoto()
{
    Datos1->DetPermiso(rightPersonnel, true);
    // A null QVariant clears Foto, and like loading it waits for the save.
    m_pers.edit();
    m_pers.setValue(QStringLiteral("Foto"), QVariant());
}

void TFPers::runReport(const std::function<void()> &print)
{
    Messages::guard(
        [&print] {
            reportModule();   // refuses while no company is connected
            print();
        },
        this);
}

// Returns true for Enter on the permits grid, and on the attributions grid when no cell is being
// edited, so neither grid nor the base filter sees that key.
bool TFPers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == m_permitsGrid && Datos1) {
            // Enter moves to the next permit.
            Messages::guard([] { Datos1->QPermi.next(); }, this);
            return true;
        }
        // While a cell editor is open, Enter goes on to the base filter, and the attribution row
        // is not posted here.
        if (enter && watched == m_attributions && Datos1 && !m_attributions->isEditingCell()) {
            // Enter saves the attribution being added or edited.
            Messages::guard(
                [] {
                    Dataset &atri = Datos1->Atri;
                    if (atri.isEditing())
                        atri.post();
                },
                this);
            return true;
        }
    }
    return Tamdibarra::eventFilter(watched, event);
}

void openEmployeeFile(int codemp)
{
    // openOrFocus brings the window forward or makes it. When it gives null nothing moves, and
    // errors from the move show on that window.
    if (TFPers *window = openOrFocus<TFPers>())
        Messages::guard([window, codemp] { window->pUbicarFicha(codemp); }, window);
}
