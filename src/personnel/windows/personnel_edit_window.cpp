/*
 * Builds the personnel edit window: on the left an editable grid over qpers, on the right a
 * fixed-width panel listing qlineas, the payroll lines of the current employee in the spinner's
 * year. Moving the current row of qpers, or a change of its layout, runs followEmployee, which
 * refreshes the position counter and the name label and reloads qlineas. Changing the year or the
 * "SOLO ACTIVOS" box reopens the matching dataset. Each command added here runs through run(), so
 * a thrown UserError becomes a message instead of escaping the slot. The salary-book commands
 * first renumber the lines through pActualizar and then print for the current employee and year;
 * the department, position and nationality changes ask right 15 first.
 */
#include "personnel/windows/personnel_edit_window.h"

#include "app/kit/month_picker.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "grid/selection_grid_colors.h"
#include "personnel/data/organisation_lists.h"
#include "personnel/data/personnel_edit_list.h"
#include "personnel/data/personnel_rules.h"
#include "personnel/windows/employee_window.h"
#include "personnel/windows/organisation_chooser.h"
#include "reports/data/salary_book.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed width of the payroll panel; the splitter gives all extra width to the employee grid, whose
// stretch factor is 1.
constexpr int kPanelWidth = 368;
// Right number passed to DetPermiso before the department, position or nationality of employees is
// changed.
constexpr int rightPersonnel = 15;

// Refusal shown when currentEmployee() gives 0, meaning the list is closed or empty.
const QString kNoLine = QStringLiteral("No hay ningún registro seleccionado ...");

// Returns the shared data module, or throws UserError when there is none, so that callers inside
// run() show a message instead of dereferencing a null pointer.
TDatos1 &datos()
{
    if (!Datos1)
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    return *Datos1;
}

// The employee grid's colours and its drop-downs: "Género" picks M or F, the position and
// department names pick from their lists and set the code column beside them.
class EmployeeGridCells : public SelectionGridColors {
public:
    // The lambda captures this, so colors() is consulted on each paint; it only runs after
    // construction, once m_grid and m_list are set.
    EmployeeGridCells(tDBGrid7 *grid, Dataset &list)
        : SelectionGridColors(grid, [this](int row, int column) { return colors(row, column); }), m_grid(grid), m_list(list)
    {
    }

    // "Genero" gets a two-item M/F combo; the bpuesto and bdepto name columns get a combo of their
    // list's entries in display order, with each entry's id as item data; every other column uses
    // the base editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString field = fieldOf(index);
        if (field.compare(QLatin1String("Genero"), Qt::CaseInsensitive) == 0) {
            auto *combo = new QComboBox(parent);
            combo->addItems({QStringLiteral("M"), QStringLiteral("F")});
            return combo;
        }
        if (const OrganisationLists::List *list = listOf(field)) {
            auto *combo = new QComboBox(parent);
            combo->setMaxVisibleItems(15);
            // If reading the list throws UserError the combo stays empty; setModelData then sees
            // index -1 and writes nothing.
            try {
                for (const OrganisationLists::Entry &e : OrganisationLists::displayOrder(m_list.database(), *list))
                    combo->addItem(e.name, e.id);
            } catch (const UserError &) {
            }
            return combo;
        }
        return SelectionGridColors::createEditor(parent, option, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Selects the item whose text matches the cell; when findText finds none it returns -1 and
        // qMax falls back to the first item, so an empty "Genero" cell opens on M.
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const int at = combo->findText(index.data(Qt::EditRole).toString());
            combo->setCurrentIndex(qMax(0, at));
            return;
        }
        SelectionGridColors::setEditorData(editor, index);
    }

    // For a list column the chosen entry's id is written into that list's employeeColumn, the code
    // column, rather than into the name cell; "Genero" writes its text through the model. Errors
    // are shown relative to the editor.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) {
            SelectionGridColors::setModelData(editor, model, index);
            return;
        }
        const QString field = fieldOf(index);
        Messages::guard([&] {
            if (const OrganisationLists::List *list = listOf(field)) {
                // No entry chosen, as with an empty combo: the row is left untouched.
                if (combo->currentIndex() < 0)
                    return;
                // Moves to the edited row first, so the value lands on that row and not on
                // whichever row was current.
                m_list.moveTo(index.row());
                m_list.edit();
                m_list.setValue(list->employeeColumn, combo->currentData());
                return;
            }
            model->setData(index, combo->currentText(), Qt::EditRole);
        }, editor);
    }

private:
    QString fieldOf(const QModelIndex &index) const
    {
        return m_grid->column(index.column()).fieldName;
    }

    // Case-insensitive map from a name column to its list; nullptr for any other field, which
    // makes createEditor and setModelData fall through to the default handling.
    static const OrganisationLists::List *listOf(const QString &field)
    {
        if (field.compare(QLatin1String("bpuesto"), Qt::CaseInsensitive) == 0)
            return &OrganisationLists::positions();
        if (field.compare(QLatin1String("bdepto"), Qt::CaseInsensitive) == 0)
            return &OrganisationLists::departments();
        return nullptr;
    }

    // Starts from the grid's usual colours for the row (recNo is 1-based, hence row + 1). "Genero"
    // F turns the background fuchsia and M aqua, "folio" is always yellow, and any row whose
    // Laborando is not 1 gets grey text. A null Laborando reads as 0, so it is grey too. The grey
    // step is skipped when the dataset has no Laborando field.
    std::optional<CellColors> colors(int row, int column) const
    {
        CellState state;
        state.recNo = row + 1;
        const GridColumn col = m_grid->column(column);
        CellColors c = cellColors(m_grid->Formato(), m_grid->colorSlots(), state, col.color, col.fontColor);
        const QString field = col.fieldName;
        if (field.compare(QLatin1String("Genero"), Qt::CaseInsensitive) == 0) {
            const QString g = m_list.textAt(row, m_list.fieldIndex(field));
            if (g == QLatin1String("F"))
                c.background = QColor(255, 0, 255);   // fuchsia
            else if (g == QLatin1String("M"))
                c.background = QColor(0, 255, 255);   // aqua
        } else if (field.compare(QLatin1String("folio"), Qt::CaseInsensitive) == 0) {
            c.background = Qt::yellow;
        }
        const int working = m_list.fieldIndex(QStringLiteral("Laborando"));
        if (working >= 0 && m_list.valueAt(row, working).toInt() != 1)
            c.text = Qt::gray;
        return c;
    }

    tDBGrid7 *m_grid;
    Dataset &m_list;
};

// Copy of the widget's font with bold set; the widget itself keeps its font.
QFont boldFont(const QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

} // namespace

// Both datasets are configured through PersonnelEditList before any grid is bound to them. The
// "New" action is hidden and the properties action is reused as "Ubicar ficha".
Tfperedit1::Tfperedit1(QWidget *parent) : Tamdibarra(parent)
{
    setObjectName(QStringLiteral("fperedit1"));
    setWindowTitle(QStringLiteral("Lista de edición de personal"));
    TDatos1 &data = datos();
    PersonnelEditList::setUp(qpers, data);
    PersonnelEditList::setUpLines(qlineas, data);

    setActionAvailable(acNew, false);
    setActionAvailable(acProperties, true);
    acProperties->setText(QStringLiteral("Ubicar ficha"));
    acProperties->setToolTip(QStringLiteral("Ubicar ficha"));
    if (QToolButton *b = buttonFor(acProperties)) {
        b->setText(QStringLiteral("Ubicar ficha"));
        b->setToolTip(QStringLiteral("Ubicar ficha"));
    }
    // Opens the current employee's file; with no employee, requireEmployee refuses with kNoLine.
    connect(acProperties, &QAction::triggered, this, [this] { run([this] { pUbicarFicha(); }); });

    ToolBarMdiBarra1->addSeparator();
    QToolButton *various = addCommand(QStringLiteral("Varios"), QStringLiteral("Varios"), {});
    auto *menu = new QMenu(various);
    m_nationality = menu->addAction(QStringLiteral("Poner la nacionalidad en lote"));
    connect(m_nationality, &QAction::triggered, this, [this] { run([this] { pNacionalidadLote(); }); });
    various->setMenu(menu);
    various->setPopupMode(QToolButton::InstantPopup);
    // Ctrl+P clicks this button, but only while focus is inside this window
    // (WidgetWithChildrenShortcut), so several open windows do not compete for the key.
    QToolButton *header = addCommand(QStringLiteral("Encabezado"), QStringLiteral("Imprimir encabezado libro de salarios"),
                                     [this] { pEncabezado(); });
    auto *headerShortcut = new QAction(this);
    headerShortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    headerShortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(headerShortcut, &QAction::triggered, header, &QToolButton::click);
    addAction(headerShortcut);
    // "Libro" and "Libro Full" both call pLibro and differ only in whether the printed book
    // includes the header.
    addCommand(QStringLiteral("Libro"), QStringLiteral("LIBRO DE SALARIOS:\n\nPrevisualizar libro completo del año seleccionado"),
               [this] { pLibro(false); });
    addCommand(QStringLiteral("Actualizar"), QStringLiteral("Refrescar los datos de la tabla de empleados."),
               [this] { pActualizar(); });
    addCommand(QStringLiteral("Depto."), QStringLiteral("CAMBIO DE DEPARTAMENTO\n\nPara cambiar de departamento al empleado seleccionado."),
               [this] { pDepto(); });
    addCommand(QStringLiteral("Puesto"), QStringLiteral("CAMBIO DE PUESTO\n\nLe permite cambiar de puesto al \nempleado seleccionado."),
               [this] { pPuesto(); });
    addCommand(QStringLiteral("Libro Full"), QStringLiteral("Libro Full"), [this] { pLibro(true); });

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    m_name = new QLabel(clientArea());
    m_name->setObjectName(QStringLiteral("lblNombres"));
    QFont big = boldFont(m_name);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    m_name->setFont(big);
    m_name->setStyleSheet(QStringLiteral("color: #1a3c78;"));
    layout->addWidget(m_name);
    m_activeOnly = new QCheckBox(QStringLiteral("SOLO ACTIVOS"), clientArea());
    m_activeOnly->setObjectName(QStringLiteral("chkSoloActivos"));
    m_activeOnly->setChecked(true);
    layout->addWidget(m_activeOnly);

    auto *split = new QSplitter(Qt::Horizontal, clientArea());
    m_grid = new tDBGrid7(split);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setShowFilter(true);
    m_grid->setShowFooter(false);
    m_grid->setDataset(&qpers);
    const QColor tint(220, 230, 245), green(0, 110, 0), teal(0, 128, 128);
    // Each tuple holds field, title, width, background, font colour, bold and alignment; bpuesto
    // and bdepto are the columns the delegate edits with list combos.
    const QList<std::tuple<const char *, const char *, int, QColor, QColor, bool, Qt::Alignment>> columns{
        {"CODEMP", "Código", 55, tint, Qt::black, false, {}},
        {"codmarcaje", "Cód. Para Marcar", 70, Qt::white, Qt::black, false, {}},
        {"folio", "Folio", 50, Qt::yellow, Qt::black, true, Qt::AlignCenter},
        {"fechaNacimiento", "Fecha Nac.", 80, Qt::white, Qt::black, false, {}},
        {"apellido", "Apellidos", 140, Qt::white, Qt::black, false, {}},
        {"nombre", "Nombres", 140, Qt::white, Qt::black, false, {}},
        {"NumeroIGSS", "Número IGSS", 90, Qt::white, Qt::black, false, {}},
        {"CedulaVecindad", "Identificación", 130, Qt::white, Qt::black, false, {}},
        {"Genero", "Género", 50, Qt::white, Qt::black, false, Qt::AlignCenter},
        {"Nacionalidad", "Nacionalidad", 100, Qt::white, Qt::black, false, {}},
        {"FechaIngreso", "Fecha Ingreso", 80, Qt::white, Qt::black, false, {}},
        {"Profesion", "Profesión", 120, Qt::white, Qt::black, false, {}},
        {"Sueldos", "Sueldo", 80, Qt::white, Qt::black, true, {}},
        {"Bonificacion", "Bonificación", 80, Qt::white, Qt::black, true, {}},
        {"otBonificacion", "Otras Bonificaciones", 80, Qt::white, Qt::black, true, {}},
        {"DescLey", "Desc. de Ley", 80, Qt::white, Qt::black, true, {}},
        {"PerBase", "Días base", 60, Qt::white, green, true, {}},
        {"PerTrab", "Días Trab.", 60, Qt::white, green, true, {}},
        {"NoCuenta", "Cuenta bancaria", 100, Qt::white, Qt::black, false, {}},
        {"Horario", "Horario", 100, Qt::white, Qt::black, false, {}},
        {"CarnetIrtra", "Carnet IRTRA", 90, Qt::white, Qt::black, false, {}},
        {"PUESTO", "Cód. Puesto", 60, Qt::white, Qt::black, false, {}},
        {"bpuesto", "Puesto de trabajo", 160, Qt::white, teal, true, {}},
        {"DEPTO", "Cód. Depto.", 60, Qt::white, Qt::black, false, {}},
        {"bdepto", "Departamento", 160, Qt::white, teal, true, {}},
    };
    // Builds the grid columns from the table and registers each title as the dataset's caption for
    // that field.
    QList<GridColumn> gridColumns;
    for (const auto &[field, title, width, color, fontColor, bold, align] : columns) {
        GridColumn c;
        c.fieldName = QLatin1String(field);
        c.title = QString::fromUtf8(title);
        // Refusals name the column as the clerk reads it ("Sueldo", not Sueldos).
        qpers.setFieldCaption(c.fieldName, c.title);
        c.width = width;
        c.color = color;
        c.fontColor = fontColor;
        c.alignment = align;
        if (bold) {
            c.font = boldFont(m_grid);
            c.hasFont = true;
        }
        gridColumns << c;
    }
    m_grid->setColumns(gridColumns);
    // The delegate reads qpers directly, both for row colours and for writing codes.
    auto *cells = new EmployeeGridCells(m_grid, qpers);
    m_grid->setItemDelegate(cells);

    auto *panel = new QGroupBox(QStringLiteral("Lista de Planillas"), split);
    panel->setObjectName(QStringLiteral("pnlPlanillas"));
    panel->setFixedWidth(kPanelWidth);
    auto *panelLayout = new QVBoxLayout(panel);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Año:"), panel));
    m_year = new QSpinBox(panel);
    m_year->setObjectName(QStringLiteral("spnAnio"));
    // The value is set before valueChanged is connected further down, so this first setValue does
    // not reload the lines.
    m_year->setRange(1900, 9999);
    m_year->setValue(QDate::currentDate().year());
    yearRow->addWidget(m_year);
    yearRow->addStretch(1);
    // The two panel buttons call member functions through pointers under run(); they also go into
    // m_commands, so toolButton() finds them by text.
    for (const auto &[text, hint, handler] :
         std::initializer_list<std::tuple<const char *, const char *, void (Tfperedit1::*)()>>{
             {"Línea", "Imprimir la línea seleccionada en su renglón de la hoja", &Tfperedit1::pLinea},
             {"Sel Meses.", "Imprimir los meses elegidos en sus renglones de la hoja", &Tfperedit1::pSelMeses}}) {
        auto *b = new QToolButton(panel);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, h = handler] { run([this, h] { (this->*h)(); }); });
        yearRow->addWidget(b);
        m_commands << b;
    }
    panelLayout->addLayout(yearRow);
    m_linesGrid = new tDBGrid7(panel);
    m_linesGrid->setObjectName(QStringLiteral("gridPlanillas"));
    m_linesGrid->setReadOnly(true);
    m_linesGrid->setShowFooter(false);
    m_linesGrid->setDataset(&qlineas);
    // Net amounts show with thousands separators and two decimals, e.g. 1234.5 as 1,234.50.
    qlineas.setDisplayFormat(QStringLiteral("onet"), QStringLiteral("###,###,##0.00"));
    m_linesGrid->addColumn(QStringLiteral("IDPLA"), QStringLiteral("Código"), 44);
    m_linesGrid->addColumn(QStringLiteral("Anio"), QStringLiteral("Año"), 38);
    m_linesGrid->addColumn(QStringLiteral("Mes"), QStringLiteral("Mes"), 30);
    m_linesGrid->addColumn(QStringLiteral("CODCATEGORIA"), QStringLiteral("Tipo"), 62);
    m_linesGrid->addColumn(QStringLiteral("FECHA"), QStringLiteral("Fecha"), 66);
    m_linesGrid->addColumn(QStringLiteral("onet"), QStringLiteral("Neto a recibir"), 76);
    panelLayout->addWidget(m_linesGrid, 1);
    split->addWidget(m_grid);
    split->addWidget(panel);
    split->setStretchFactor(0, 1);
    layout->addWidget(split, 1);

    m_position = new QLabel(clientArea());
    m_position->setObjectName(QStringLiteral("lblPosicion"));
    layout->addWidget(m_position);

    // The record toolbar acts on qpers.
    setDs1(&qpers);
    // Both signals refresh the labels and lines: after moving between rows, and after a reload or
    // reorder.
    connect(&qpers, &Dataset::currentRowChanged, this, &Tfperedit1::followEmployee);
    connect(&qpers, &Dataset::layoutChanged, this, &Tfperedit1::followEmployee);
    // Reopens qpers with its activo parameter at 1 when checked and 0 when unchecked, then
    // refreshes the labels and lines, since the current row may have changed.
    connect(m_activeOnly, &QCheckBox::toggled, this, [this](bool on) {
        run([this, on] {
            qpers.close();
            qpers.setParam(QStringLiteral("activo"), on ? 1 : 0);
            qpers.open();
            followEmployee();
        });
    });
    // Any year change reloads the payroll lines of the current employee.
    connect(m_year, &QSpinBox::valueChanged, this, [this] { run([this] { pCargarLineas(); }); });
}

// The grids read the window's own datasets until they are gone: they go first.
Tfperedit1::~Tfperedit1()
{
    delete m_grid;
    delete m_linesGrid;
}

// The object name is "btn" plus the text without dots or spaces, e.g. "Libro Full" gives
// btnLibroFull and "Depto." gives btnDepto. With an empty handler no slot is connected; "Varios"
// relies on its menu instead.
QToolButton *Tfperedit1::addCommand(const QString &text, const QString &hint, const std::function<void()> &handler)
{
    auto *b = new QToolButton(ToolBarMdiBarra1);
    b->setObjectName(QStringLiteral("btn") + QString(text).remove(QLatin1Char('.')).remove(QLatin1Char(' ')));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(53, 36);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    if (handler)
        connect(b, &QToolButton::clicked, this, [this, handler] { run(handler); });
    ToolBarMdiBarra1->addWidget(b);
    m_commands << b;
    return b;
}

// Linear search by visible text, first match wins; nullptr when no command has that text.
QToolButton *Tfperedit1::toolButton(const QString &text) const
{
    for (QToolButton *b : m_commands)
        if (b->text() == text)
            return b;
    return nullptr;
}

// Every command goes through here, so a refusal appears as a message parented to this window.
void Tfperedit1::run(const std::function<void()> &handler)
{
    Messages::guard(handler, this);
}

// Runs its body only on the first show. Resetting the year may itself reload the lines through
// valueChanged; qpers is then reopened with activo 1, matching the checked box.
void Tfperedit1::showEvent(QShowEvent *event)
{
    Tamdibarra::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    run([this] {
        m_year->setValue(QDate::currentDate().year());
        qpers.close();
        qpers.setParam(QStringLiteral("activo"), 1);
        qpers.open();
        followEmployee();
    });
}

// Falls back to the base question when there is no row; otherwise the rules build it from the
// row's name and code.
QString Tfperedit1::deleteQuestion() const
{
    if (!qpers.isOpen() || qpers.isEmpty())
        return Tamdibarra::deleteQuestion();
    return PersonnelRules::employeeDeleteQuestion(qpers.value(QStringLiteral("nombres")).toString(),
                                                  qpers.value(QStringLiteral("CODEMP")).toString());
}

// CODEMP of the current row, or 0 when the list is closed or empty; callers treat 0 as "no
// employee".
int Tfperedit1::currentEmployee() const
{
    return qpers.isOpen() && !qpers.isEmpty() ? qpers.value(QStringLiteral("CODEMP")).toInt() : 0;
}

void Tfperedit1::requireEmployee() const
{
    if (currentEmployee() == 0)
        throw UserError(kNoLine);
}

// The counter reads "row/total", e.g. "3/40", or "0/0" on an empty list, where the name is
// cleared. The lines are reloaded under run() so that a failure shows a message.
void Tfperedit1::followEmployee()
{
    const int count = qpers.isOpen() ? qpers.recordCount() : 0;
    m_position->setText(QStringLiteral("%1/%2").arg(count ? qpers.recNo() : 0).arg(count));
    m_name->setText(count ? qpers.value(QStringLiteral("nombres")).toString() : QString());
    run([this] { pCargarLineas(); });
}

// Reopens the lines with the current employee and the spinner's year; with no employee, codemp is
// 0.
void Tfperedit1::pCargarLineas()
{
    qlineas.close();
    qlineas.setParams({{QStringLiteral("codemp"), currentEmployee()}, {QStringLiteral("anio"), m_year->value()}});
    qlineas.open();
}

void Tfperedit1::pUbicarFicha()
{
    requireEmployee();
    openEmployeeFile(currentEmployee());
}

// Checks right 15 before asking; cancelling the input leaves the list untouched.
void Tfperedit1::pNacionalidadLote()
{
    datos().DetPermiso(rightPersonnel, true);
    QString answer;
    if (!Messages::service().inputText(this, QStringLiteral("Ingreso nacionalidad"),
                                       QStringLiteral("Ingrese la nacionalidad que va a poner en lote"), &answer))
        return;
    PersonnelEditList::setNationality(qpers, datos(), answer);
}

void Tfperedit1::pEncabezado()
{
    requireEmployee();
    reportModule().print_LibroSalariosEncabezado(currentEmployee());
}

// Refuses when there are no lines. Remembers the current line, renumbers the current employee's
// lines for that line's year, reloads, and returns to the same line by DETPLAID, so pLinea prints
// the line that was selected.
void Tfperedit1::pActualizar()
{
    if (!qlineas.isOpen() || qlineas.isEmpty())
        throw UserError(SalaryBook::noLinesText());
    const QVariant kept = qlineas.value(QStringLiteral("DETPLAID"));
    SalaryBook::numberLines(datos().c(), currentEmployee(), qlineas.value(QStringLiteral("Anio")).toInt());
    pCargarLineas();
    qlineas.locate(QStringLiteral("DETPLAID"), kept);
}

// Renumbers first; with a header it prints the complete book, otherwise only its content, in both
// cases for all lines of the spinner's year.
void Tfperedit1::pLibro(bool withHeader)
{
    pActualizar();
    if (withHeader)
        reportModule().print_LibroSalariosCompleto(currentEmployee(), m_year->value(), Tdr1::allLines, 0);
    else
        reportModule().print_LibroSalariosContenido(currentEmployee(), m_year->value(), Tdr1::allLines, 0);
}

// DETPLAID is read after pActualizar has relocated qlineas to the line that was current before
// renumbering.
void Tfperedit1::pLinea()
{
    pActualizar();
    reportModule().print_LibroSalariosLinea(currentEmployee(), m_year->value(), qlineas.value(QStringLiteral("DETPLAID")).toInt());
}

// Renumbering happens before the month pick, so cancelling the pick still leaves the lines
// renumbered, but prints nothing.
void Tfperedit1::pSelMeses()
{
    pActualizar();
    QString months;
    if (!tFrmMsgListaMeses::pick(&months, this))
        return;
    reportModule().print_LibroSalariosMeses(currentEmployee(), m_year->value(), months);
}

// Refuses with the list's add refusal when there is no row, then checks right 15. The chooser is
// created once, parented to this window, and reused; an accepted choice with id 0 is ignored, and
// otherwise the current employee's DEPTO is set to the chosen id.
void Tfperedit1::pDepto()
{
    if (!qpers.isOpen() || qpers.isEmpty())
        throw UserError(PersonnelEditList::addRefusal());
    datos().DetPermiso(rightPersonnel, true);
    if (!m_deptChooser)
        m_deptChooser = new Tfseldepto2(this);
    if (m_deptChooser->exec() == QDialog::Accepted && m_deptChooser->chosenId() != 0)
        PersonnelEditList::moveCurrent(qpers, QStringLiteral("DEPTO"), m_deptChooser->chosenId());
}

// Same steps as pDepto, with the position chooser writing the PUESTO code.
void Tfperedit1::pPuesto()
{
    if (!qpers.isOpen() || qpers.isEmpty())
        throw UserError(PersonnelEditList::addRefusal());
    datos().DetPermiso(rightPersonnel, true);
    if (!m_positionChooser)
        m_positionChooser = new Tfselpuesto2(this);
    if (m_positionChooser->exec() == QDialog::Accepted && m_positionChooser->chosenId() != 0)
        PersonnelEditList::moveCurrent(qpers, QStringLiteral("PUESTO"), m_positionChooser->chosenId());
}
