// The employee window's tabs of events: leave permits, clock records by date range and by month.
#include "personnel/windows/employee_window.h"

#include "controls/binders.h"
#include "controls/date_range_picker.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "grid/selection_grid_colors.h"
#include "personnel/data/employee_clock_records.h"
#include "personnel/data/permit_rules.h"
#include "personnel/windows/date_question_dialog.h"
#include "reports/data/permit_reports.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds three tabs of the employee window: the permits list with an editor for the current
// permit, clock records over a chosen date range, and clock records laid out one column per day of
// a month. Each builder creates the widgets, binds editors to dataset fields through Binders, and
// connects buttons and pickers to the loaders and report methods below, each run inside
// Messages::guard. The permits page works directly on the shared Datos1->QPermi dataset. The two
// clock pages fill the window's own m_clockByDate and m_clockByMonth datasets, which are pointed
// at Datos1->c() just before each load. Every loader reads shownEmployee() together with the
// dates, year or month that its widgets hold at that moment.
const QStringList kPermitKinds{QStringLiteral("Permiso con goce de salario"), QStringLiteral("Permiso SIN goce de salario"),
                               QStringLiteral("Falta"), QStringLiteral("Llegada Tarde")};
// One-letter codes stored in the "Tipo" field, at the same index as their caption in kPermitKinds.
// The two lists must keep the same order, because radio button id i is bound to code i and
// permitDeleteQuestion finds a caption by the code's index.
const QStringList kPermitCodes{QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("F"), QStringLiteral("T")};

// The permit "Eliminar" would delete, by its day and kind.
QString permitDeleteQuestion(Dataset &permits)
{
    // The stored code is trimmed and uppercased before lookup, so " g" still finds index 0. An
    // unknown or empty code gives -1, and the kind is then left out of the question.
    const int kind = kPermitCodes.indexOf(permits.field(QStringLiteral("Tipo")).asString().trimmed().toUpper());
    const QDate day = permits.field(QStringLiteral("Fecha")).asDate();
    // For Tipo "F" the text after the date is " («Falta»)". A null or invalid Fecha is shown as
    // "(sin fecha)" instead of a date.
    return QStringLiteral("Confirme que desea ELIMINAR el permiso del %1%2, no es posible revertir el proceso")
        .arg(day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(sin fecha)"),
             kind >= 0 ? QStringLiteral(" («%1»)").arg(kPermitKinds[kind]) : QString());
}

// Both filter bounds start at today's date, so a fresh permits page filters on today alone until
// the user moves a bound.
QDateEdit *rangeDate(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

// Used by both clock pages. Auto-default is off so that Enter pressed in a nearby editor does not
// fire the report.
QPushButton *reportButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Reporte de ingresos"), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Lays out the permits tab: the filter dates and event report on top, a read-only grid over
// QPermi, then an editor group and a navigator that both act on the same dataset.
QWidget *TFPers::buildPermitsPage()
{
    // The grid, the bound editors and the navigator all share this one dataset, so the grid's
    // current row is the record the editors show and the buttons insert, delete, post or cancel.
    Dataset *permits = &Datos1->QPermi;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsPermisos"));
    auto *layout = new QVBoxLayout(page);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filtro ===>"), page));
    m_permitsFrom = rangeDate(page, QStringLiteral("dtpFechaInicial"));
    m_permitsTo = rangeDate(page, QStringLiteral("dtpFechaFinal"));
    auto *fromLabel = new QLabel(QStringLiteral("Fecha inicial"), page);
    fromLabel->setBuddy(m_permitsFrom);
    auto *toLabel = new QLabel(QStringLiteral("Fecha final"), page);
    toLabel->setBuddy(m_permitsTo);
    filter->addWidget(fromLabel);
    filter->addWidget(m_permitsFrom);
    filter->addWidget(toLabel);
    filter->addWidget(m_permitsTo);
    filter->addStretch(1);
    m_permitsReport = new QPushButton(QStringLiteral("Reporte de eventos"), page);
    m_permitsReport->setObjectName(QStringLiteral("btnReporteEventos"));
    m_permitsReport->setAutoDefault(false);
    filter->addWidget(m_permitsReport);
    layout->addLayout(filter);
    // Moving either bound reloads the permits at once, using both current dates.
    for (QDateEdit *edit : {m_permitsFrom, m_permitsTo})
        connect(edit, &QDateEdit::dateChanged, this, [this] { Messages::guard([this] { pCargarPermisos(); }, this); });
    connect(m_permitsReport, &QPushButton::clicked, this, [this] { Messages::guard([this] { pReporteEventos(); }, this); });

    // The grid is read-only, so permits are changed only through the editor group below it.
    m_permitsGrid = new tDBGrid7(page);
    m_permitsGrid->setObjectName(QStringLiteral("gridPermisos"));
    m_permitsGrid->setReadOnly(true);
    m_permitsGrid->setDataset(permits);
    m_permitsGrid->addColumn(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 100);
    m_permitsGrid->addColumn(QStringLiteral("Hora"), QStringLiteral("Hora"), 120);
    m_permitsGrid->addColumn(QStringLiteral("cGoce"), QStringLiteral("Goce de salario"), 100, Qt::AlignCenter);
    m_permitsGrid->addColumn(QStringLiteral("AutorizadoPor"), QStringLiteral("Autorizado por"), 200);
    // Events sent to the grid pass through this window's eventFilter before the grid handles them.
    m_permitsGrid->installEventFilter(this);
    layout->addWidget(m_permitsGrid, 1);

    // The permit being edited.
    auto *editor = new QGroupBox(page);
    editor->setObjectName(QStringLiteral("panelPermiso"));
    auto *grid = new QGridLayout(editor);
    // Puts a caption and its editor in two adjacent cells, names the editor "edPermiso" plus name,
    // and registers it in m_editors under "permiso." plus the lowercased name. For example,
    // "AutorizadoPor" becomes the key "permiso.autorizadopor".
    auto field = [&](int row, int column, const QString &caption, QWidget *edit, const QString &name) {
        auto *label = new QLabel(caption, editor);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        edit->setObjectName(QStringLiteral("edPermiso") + name);
        m_editors.insert(QStringLiteral("permiso.") + name.toLower(), edit);
    };
    auto *date = new QDateEdit(editor);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Binders::bind(date, permits, QStringLiteral("Fecha"));
    field(0, 0, QStringLiteral("Fecha"), date, QStringLiteral("Fecha"));
    auto *hours = new QLineEdit(editor);
    Binders::bind(hours, permits, QStringLiteral("Hora"));
    field(0, 2, QStringLiteral("Horas"), hours, QStringLiteral("Hora"));
    auto *authoriser = new QLineEdit(editor);
    Binders::bind(authoriser, permits, QStringLiteral("AutorizadoPor"));
    field(0, 4, QStringLiteral("Autorizado por"), authoriser, QStringLiteral("AutorizadoPor"));

    auto *kind = new QGroupBox(QStringLiteral("TIPO DEL PERMISO O FALTA"), editor);
    kind->setObjectName(QStringLiteral("rgTipo"));
    auto *kindLine = new QHBoxLayout(kind);
    // Radio ids 0 to 3 follow the kPermitKinds order, so the codes list built alongside them maps
    // a checked id i to kPermitCodes[i].
    m_permitKind = new QButtonGroup(kind);
    QVariantList codes;
    for (int i = 0; i < kPermitKinds.size(); ++i) {
        auto *radio = new QRadioButton(kPermitKinds[i], kind);
        m_permitKind->addButton(radio, i);
        kindLine->addWidget(radio);
        codes << kPermitCodes[i];
    }
    Binders::bind(m_permitKind, codes, permits, QStringLiteral("Tipo"));
    grid->addWidget(kind, 1, 0, 1, 6);

    // The navigator: insert, delete, post, cancel.
    auto *navigator = new QHBoxLayout;
    // Each tuple holds the button's object name, tooltip, standard icon and action. The actions
    // capture the dataset pointer, not the page.
    const QList<std::tuple<const char *, QString, QStyle::StandardPixmap, std::function<void()>>> buttons{
        {"btnPermisoAdicionar", QStringLiteral("Adicionar Nuevo Registro"), QStyle::SP_FileDialogNewFolder,
         [permits] { permits->insert(); }},
        {"btnPermisoEliminar", QStringLiteral("Eliminar Registro"), QStyle::SP_TrashIcon,
         [this, permits] {
             // Deletes only when the dataset is open and has a current row, and only after the
             // user confirms the question built from that row. Otherwise the click does nothing.
             if (permits->isOpen() && !permits->isEmpty() && Messages::confirm(permitDeleteQuestion(*permits), this))
                 permits->remove();
         }},
        {"btnPermisoGuardar", QStringLiteral("Guardar los Datos"), QStyle::SP_DialogSaveButton,
         [permits] {
             // Post and cancel act only while the dataset is editing, so clicking them at other
             // times does nothing.
             if (permits->isEditing())
                 permits->post();
         }},
        {"btnPermisoCancelar", QStringLiteral("Cancelar la Edición de Datos"), QStyle::SP_DialogCancelButton,
         [permits] {
             if (permits->isEditing())
                 permits->cancel();
         }},
    };
    for (const auto &[name, hint, icon, action] : buttons) {
        auto *button = new QToolButton(editor);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        navigator->addWidget(button);
        // The structured bindings refer into the local buttons list, which ends with this
        // function. The action is therefore copied into run so the connected lambda holds its own
        // copy.
        const std::function<void()> run = action;
        connect(button, &QToolButton::clicked, this, [this, run] { Messages::guard(run, this); });
    }
    navigator->addStretch(1);
    grid->addLayout(navigator, 2, 0, 1, 6);

    // The reason memo spans grid columns 1 to 5 of row 3. It is placed and registered by hand
    // under "permiso.motivo" because the field helper only fills a single cell.
    auto *reason = new QPlainTextEdit(editor);
    reason->setFixedHeight(70);
    Binders::bind(reason, permits, QStringLiteral("Motivo"));
    auto *reasonLabel = new QLabel(QStringLiteral("Motivo"), editor);
    reasonLabel->setBuddy(reason);
    reason->setObjectName(QStringLiteral("edPermisoMotivo"));
    m_editors.insert(QStringLiteral("permiso.motivo"), reason);
    grid->addWidget(reasonLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(reason, 3, 1, 1, 5);
    layout->addWidget(editor);
    return page;
}

void TFPers::pCargarPermisos()
{
    // Reloads QPermi for the shown employee between the two filter dates as they stand now.
    PermitRules::loadPermits(*Datos1, shownEmployee(), m_permitsFrom->date(), m_permitsTo->date());
}

void TFPers::pReporteEventos()
{
    // Uses the same employee and date range as the grid filter, so the report covers what the
    // filter selects.
    PermitReports::printEmployeeEvents(reportModule(), shownEmployee(), m_permitsFrom->date(), m_permitsTo->date());
}

// Asks for the start date and then the end date, which starts out at the chosen start. Cancelling
// either dialog returns without printing. Unlike pReporteEventos, this report takes no employee.
void TFPers::pReportePermisosRango()
{
    const std::optional<QDate> from = DateQuestionDialog::ask(this, QStringLiteral("Fecha inicial"), QDate::currentDate());
    if (!from)
        return;
    const std::optional<QDate> to = DateQuestionDialog::ask(this, QStringLiteral("Fecha final"), *from);
    if (!to)
        return;
    PermitReports::printByDateRange(reportModule(), *from, *to);
}

// Lays out the clock-by-date tab: a TSelFechaIniFin range picker, entry and exit time editors
// bound to the employee record, a report button, and a grid over m_clockByDate.
QWidget *TFPers::buildClockByDatePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsIngresosFecha"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    m_clockRange = new TSelFechaIniFin(page);
    m_clockRange->setObjectName(QStringLiteral("SelFechaIniFin1"));
    top->addWidget(m_clockRange);
    // The time editors are bound to m_pers, so they show and edit the same hora_entrada and
    // hora_salida fields as the labour page.
    auto time = [&](const QString &caption, const QString &field) {
        auto *label = new QLabel(caption, page);
        auto *edit = new QTimeEdit(page);
        edit->setObjectName(QStringLiteral("edIngresos") + field);
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
        label->setBuddy(edit);
        Binders::bind(edit, &m_pers, field);
        top->addWidget(label);
        top->addWidget(edit);
    };
    time(QStringLiteral("Hora de Entrada"), QStringLiteral("hora_entrada"));
    time(QStringLiteral("Hora de Salida"), QStringLiteral("hora_salida"));
    top->addStretch(1);
    QPushButton *report = reportButton(QStringLiteral("btnReporteIngresos1"), page);
    top->addWidget(report);
    layout->addLayout(top);
    connect(report, &QPushButton::clicked, this, [this] { Messages::guard([this] { pReporteIngresos(); }, this); });

    EmployeeClockRecords::setupByDate(m_clockByDate, *Datos1);
    m_clockByDateGrid = new tDBGrid7(page);
    m_clockByDateGrid->setObjectName(QStringLiteral("gridIngresosFecha"));
    // Unlike the permits and month grids, this grid is not set read-only.
    m_clockByDateGrid->setDataset(&m_clockByDate);
    m_clockByDateGrid->addColumn(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 100);
    m_clockByDateGrid->addColumn(QStringLiteral("sdia"), QStringLiteral("Día"), 60);
    m_clockByDateGrid->addColumn(QStringLiteral("Hora"), QStringLiteral("Hora"), 140);
    m_clockByDateGrid->addColumn(QStringLiteral("Maquina"), QStringLiteral("Máquina"), 120);
    m_clockByDateGrid->addColumn(QStringLiteral("cevento"), QStringLiteral("Evento"), 80);
    m_clockByDateGrid->addColumn(QStringLiteral("FeIngreso"), QStringLiteral("Fecha Carga"), 140);
    layout->addWidget(m_clockByDateGrid, 1);
    // Clock records by date load only when the picker emits OnSelFecha, using the range it sends.
    connect(m_clockRange, &TSelFechaIniFin::OnSelFecha, this, [this](const QDate &from, const QDate &to) {
        Messages::guard([this, from, to] { pCargarIngresosPorFecha(from, to); }, this);
    });
    return page;
}

void TFPers::pCargarIngresosPorFecha(const QDate &from, const QDate &to)
{
    // The dataset is set to Datos1's connection on every load, right before the query runs.
    m_clockByDate.setDatabase(Datos1->c());
    EmployeeClockRecords::loadByDate(m_clockByDate, shownEmployee(), from, to);
}

void TFPers::pReporteIngresos()
{
    // Passes the picker's final date first and its initial date second, each turned into a
    // QDateTime at the start of that day. The month page's report button calls this method too, so
    // both buttons use the range picker on the by-date tab.
    reportModule().print_registro_ingresos(shownEmployee(), m_clockRange->fechaFinal().startOfDay(),
                                 m_clockRange->fechaInicial().startOfDay());
}

// Lays out the month tab: a year spin box and a month combo box with a search button, a report
// button, and a read-only grid with one column per day.
QWidget *TFPers::buildClockByMonthPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsIngresosMes"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    m_year = new QSpinBox(page);
    m_year->setObjectName(QStringLiteral("seAnio"));
    // Years run from 1900 to 2100 and start at the current year. The month combo is indexed 0 to
    // 11, so today's month minus one selects it.
    m_year->setRange(1900, 2100);
    m_year->setValue(today.year());
    m_month = new QComboBox(page);
    m_month->setObjectName(QStringLiteral("cbMes"));
    m_month->addItems({QStringLiteral("ENERO"), QStringLiteral("FEBRERO"), QStringLiteral("MARZO"), QStringLiteral("ABRIL"),
                       QStringLiteral("MAYO"), QStringLiteral("JUNIO"), QStringLiteral("JULIO"), QStringLiteral("AGOSTO"),
                       QStringLiteral("SEPTIEMBRE"), QStringLiteral("OCTUBRE"), QStringLiteral("NOVIEMBRE"),
                       QStringLiteral("DICIEMBRE")});
    m_month->setCurrentIndex(today.month() - 1);
    m_monthSearch = new QPushButton(QStringLiteral("Buscar"), page);
    m_monthSearch->setObjectName(QStringLiteral("btnBuscarMes"));
    m_monthSearch->setAutoDefault(false);
    top->addWidget(m_year);
    top->addWidget(m_month);
    top->addWidget(m_monthSearch);
    top->addStretch(1);
    QPushButton *report = reportButton(QStringLiteral("btnReporteIngresos2"), page);
    top->addWidget(report);
    layout->addLayout(top);
    connect(m_monthSearch, &QPushButton::clicked, this, [this] { Messages::guard([this] { pBuscarMes(); }, this); });
    connect(report, &QPushButton::clicked, this, [this] { Messages::guard([this] { pReporteIngresos(); }, this); });

    EmployeeClockRecords::setupByMonth(m_clockByMonth);
    m_clockByMonthGrid = new tDBGrid7(page);
    m_clockByMonthGrid->setObjectName(QStringLiteral("gridIngresosMes"));
    m_clockByMonthGrid->setReadOnly(true);
    m_clockByMonthGrid->setDataset(&m_clockByMonth);
    m_clockByMonthGrid->addColumn(QStringLiteral("sfecha1"), QStringLiteral("Fecha"), 90);
    // The index of the day-name column is kept so the colour delegate can leave that column in
    // default colours.
    const int dayColumn = m_clockByMonthGrid->addColumn(QStringLiteral("sdia"), QStringLiteral("DIA"), 45);
    // Adds fields d01 to d31. For example, day 7 becomes field "d07" with caption "07". All 31
    // columns exist whatever the month's length.
    for (int day = 1; day <= 31; ++day) {
        const QString number = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
        m_clockByMonthGrid->addColumn(QStringLiteral("d") + number, number, 44, Qt::AlignCenter);
    }
    // Saturdays and Sundays red, but for the day name.
    m_clockByMonthGrid->setItemDelegate(
        new SelectionGridColors(m_clockByMonthGrid, [this, dayColumn](int row, int column) -> std::optional<CellColors> {
            // The "wdia" field is looked up on every call. If the field is missing, for example
            // before any load, or its value in the row is null, default colours are used.
            const int weekday = m_clockByMonth.fieldIndex(QStringLiteral("wdia"));
            if (column == dayColumn || weekday < 0 || m_clockByMonth.isNullAt(row, weekday))
                return std::nullopt;
            const int w = m_clockByMonth.valueAt(row, weekday).toInt();
            // Only wdia values 1 and 7 get the red and black CellColors. Any other value keeps
            // default colours.
            if (w == 1 || w == 7)
                return CellColors{Qt::red, Qt::black};
            return std::nullopt;
        }));
    layout->addWidget(m_clockByMonthGrid, 1);
    return page;
}

void TFPers::pBuscarMes()
{
    m_clockByMonth.setDatabase(Datos1->c());
    // The combo index is converted to a month number. For example, "MARZO" at index 2 is passed as
    // month 3.
    EmployeeClockRecords::loadByMonth(m_clockByMonth, shownEmployee(), m_year->value(), m_month->currentIndex() + 1);
}
