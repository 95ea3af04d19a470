// The employee window's tabs of the card: basic data, labour data, studies, the memo pages and
// the attributions.
#include "personnel/windows/employee_window.h"

#include "controls/binders.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "store/datos1.h"

#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QCheckBox>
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
#include <QScrollArea>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Rows of "caption  editor" in two columns of a page.
class CardRows {
public:
    // Builds the card tabs of the employee window: basic data, labour data, studies, single-memo
    // pages and the attributions grid. Each editor on the card pages is bound through Binders to a
    // field of m_pers and registered with remember under that field's name. CardRows places
    // caption and editor pairs down two columns that fill independently, and scrolled wraps the
    // card pages in a frameless scroll area. The chooser buttons call pElegir with their Chooser
    // value. The attributions grid works on Datos1->Atri and posts the row when a cell edit ends
    // with a submit.
    CardRows(QWidget *page, QGridLayout *grid) : m_page(page), m_grid(grid) {}

    // Takes the next free row of the chosen column (0 is left, 1 is right) and advances that
    // column's counter. The caption goes in grid column column*2 and the editor in column*2+1. A
    // span over 1 makes the editor cover that many rows and skips them: at left row 2 with span 3
    // it fills rows 2 to 4, and the next left row is 5.
    template <class Editor>
    Editor *add(const QString &caption, Editor *editor, int column = 0, int span = 1)
    {
        auto *label = new QLabel(caption, m_page);
        label->setBuddy(editor);
        const int row = column == 0 ? m_left++ : m_right++;
        // Beside a memo the caption stands at its first line.
        const bool tall = qobject_cast<QPlainTextEdit *>(editor) != nullptr;
        m_grid->addWidget(label, row, column * 2, Qt::AlignRight | (tall ? Qt::AlignTop : Qt::AlignVCenter));
        m_grid->addWidget(editor, row, column * 2 + 1, span, 1);
        if (span > 1) {
            (column == 0 ? m_left : m_right) += span - 1;
        }
        return editor;
    }

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    // The next free row of each column, counted separately so the left and right columns fill
    // independently.
    int m_left = 0;
    int m_right = 0;
};

// Because the widget is resizable, the content grows with the scroll area and scrolls only below
// its own minimum size. The area has no parent until the caller adds it to a tab.
QWidget *scrolled(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QDateEdit *dateEdit(QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setMaximumWidth(130);
    return edit;
}

} // namespace

// Lays out the basic-data tab: name and identity fields in two columns, three chooser rows, and
// the gender radio group below the right column.
QWidget *TFPers::buildBasicPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsDatosBasicos"));
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    CardRows rows(page, grid);
    Dataset *pers = &m_pers;

    // Adds a line edit, binds it to the field, and registers it under the field name, which is
    // also the key for remember.
    auto text = [&](const QString &caption, const QString &field, int column = 0) {
        auto *edit = rows.add(caption, new QLineEdit(page), column);
        Binders::bind(edit, pers, field);
        remember(field, edit);
        return edit;
    };
    // A joined name with its chooser button beside it.
    auto chosen = [&](const QString &caption, const QString &nameField, Chooser which) {
        auto *holder = new QWidget(page);
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLineEdit(holder);
        name->setReadOnly(true);
        Binders::bind(name, pers, nameField);
        remember(nameField, name);
        auto *button = new QPushButton(QStringLiteral("..."), holder);
        button->setObjectName(QStringLiteral("btnElegir") + nameField);
        button->setFixedWidth(30);
        button->setAutoDefault(false);
        line->addWidget(name, 1);
        line->addWidget(button);
        rows.add(caption, holder);
        m_chooserButtons.insert(which, button);
        connect(button, &QPushButton::clicked, this, [this, which] { Messages::guard([this, which] { pElegir(which); }, this); });
    };

    // The internal code is shown read-only, since its caption marks it as automatic.
    auto *code = text(QStringLiteral("Código interno (automático)"), QStringLiteral("CODEMP"));
    code->setReadOnly(true);
    code->setMaximumWidth(120);
    text(QStringLiteral("Código para marcar asistencia"), QStringLiteral("codmarcaje"))->setMaximumWidth(120);
    text(QStringLiteral("Nombres"), QStringLiteral("nombre"));
    text(QStringLiteral("Apellidos"), QStringLiteral("apellido"));
    chosen(QStringLiteral("Puesto jefe"), QStringLiteral("bPtsJefe"), BossPositionChooser);
    chosen(QStringLiteral("Puesto de trabajo"), QStringLiteral("bPuesto"), PositionChooser);
    chosen(QStringLiteral("Depto. asignado"), QStringLiteral("bDepto"), DepartmentChooser);
    auto *address = rows.add(QStringLiteral("Dirección"), new QPlainTextEdit(page));
    address->setFixedHeight(54);
    Binders::bind(address, pers, QStringLiteral("direccion"));
    remember(QStringLiteral("direccion"), address);
    text(QStringLiteral("Teléfonos"), QStringLiteral("telefonos"));
    text(QStringLiteral("Profesión"), QStringLiteral("Profesion"));
    text(QStringLiteral("Nombre del jefe"), QStringLiteral("NombreJefe"));

    // The right column starts at row 0 again, beside the first left-hand rows.
    text(QStringLiteral("Identificación"), QStringLiteral("CedulaVecindad"), 1);
    text(QStringLiteral("Cédula docente"), QStringLiteral("NoCedulaDoc"), 1);
    text(QStringLiteral("Lugar Ext. identificación"), QStringLiteral("ExtensionCedula"), 1);
    auto *birth = rows.add(QStringLiteral("Fecha de nacimiento"), dateEdit(page), 1);
    Binders::bind(birth, pers, QStringLiteral("fechaNacimiento"));
    remember(QStringLiteral("fechaNacimiento"), birth);
    auto *civil = rows.add(QStringLiteral("Estado civil"), new QComboBox(page), 1);
    // The combo is editable, so a value outside the four listed ones can be typed and bound.
    civil->setEditable(true);
    civil->addItems({QStringLiteral("Soltero(a)"), QStringLiteral("Casado(a)"), QStringLiteral("Divorciado(a)"),
                     QStringLiteral("Otro(a)")});
    Binders::bind(civil, pers, QStringLiteral("EstadoCivil"));
    remember(QStringLiteral("EstadoCivil"), civil);
    text(QStringLiteral("Lugar de nacimiento"), QStringLiteral("LugarNacimiento"), 1);
    text(QStringLiteral("No. Afiliación IGSS"), QStringLiteral("NumeroIGSS"), 1);
    text(QStringLiteral("Nacionalidad"), QStringLiteral("Nacionalidad"), 1);
    text(QStringLiteral("Nit"), QStringLiteral("NIT"), 1);

    auto *sex = new QGroupBox(QStringLiteral("Sexo"), page);
    sex->setObjectName(QStringLiteral("rgSexo"));
    auto *sexLine = new QHBoxLayout(sex);
    m_gender = new QButtonGroup(sex);
    const QStringList captions{QStringLiteral("Femenino"), QStringLiteral("Masculino")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], sex);
        m_gender->addButton(radio, i);
        sexLine->addWidget(radio);
    }
    // The codes follow the caption order: radio id 0 maps to "F" and id 1 to "M".
    Binders::bind(m_gender, {QStringLiteral("F"), QStringLiteral("M")}, pers, QStringLiteral("Genero"));
    remember(QStringLiteral("Genero"), sex);
    // rowCount is taken after both columns are filled, so the gender box goes on a new row under
    // the right column. The stretch row after it pushes the content to the top.
    const int last = grid->rowCount();
    grid->addWidget(sex, last, 3);
    grid->setRowStretch(last + 1, 1);
    return scrolled(page);
}

// Lays out the labour tab: pay figures and the account in the left column, dates, times and the
// functions memo in the right one.
QWidget *TFPers::buildLabourPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsInformacionLaboral"));
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    CardRows rows(page, grid);
    Dataset *pers = &m_pers;
    auto text = [&](const QString &caption, const QString &field, int column) {
        auto *edit = rows.add(caption, new QLineEdit(page), column);
        Binders::bind(edit, pers, field);
        remember(field, edit);
        return edit;
    };
    auto number = [&](const QString &caption, const QString &field) {
        auto *edit = text(caption, field, 0);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(150);
        return edit;
    };
    auto date = [&](const QString &caption, const QString &field) {
        auto *edit = rows.add(caption, dateEdit(page), 1);
        Binders::bind(edit, pers, field);
        remember(field, edit);
    };
    auto time = [&](const QString &caption, const QString &field) {
        auto *edit = rows.add(caption, new QTimeEdit(page), 1);
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
        edit->setMaximumWidth(100);
        Binders::bind(edit, pers, field);
        remember(field, edit);
    };

    number(QStringLiteral("Salario mensual"), QStringLiteral("Sueldos"));
    number(QStringLiteral("Bonificación"), QStringLiteral("Bonificacion"));
    number(QStringLiteral("Otras bonificaciones"), QStringLiteral("otBonificacion"));
    number(QStringLiteral("Descuentos legales"), QStringLiteral("DescLey"));
    number(QStringLiteral("Caja de ahorro"), QStringLiteral("caja_ahorro"));
    number(QStringLiteral("Periodos días base"), QStringLiteral("PerBase"));
    number(QStringLiteral("Periodos días asignados"), QStringLiteral("PerTrab"));
    text(QStringLiteral("Cuenta bancaria"), QStringLiteral("NoCuenta"), 0);
    auto *working = new QCheckBox(QStringLiteral("Laborando"), page);
    Binders::bind(working, pers, QStringLiteral("Laborando"));
    remember(QStringLiteral("Laborando"), working);
    // The checkbox is placed by hand at row 8, column 1. That is the left column's first free row
    // after the seven number fields (rows 0 to 6) and the account field (row 7).
    grid->addWidget(working, 8, 1);

    text(QStringLiteral("Horario"), QStringLiteral("Horario"), 1);
    date(QStringLiteral("Fecha de ingreso"), QStringLiteral("FechaIngreso"));
    date(QStringLiteral("Fecha del contrato"), QStringLiteral("FechaContrato"));
    date(QStringLiteral("Fecha fin relación laboral"), QStringLiteral("FechaFin"));
    text(QStringLiteral("Jornada laboral"), QStringLiteral("JornadaLaboral"), 1);
    text(QStringLiteral("Carnet IRTRA"), QStringLiteral("CarnetIrtra"), 1);
    time(QStringLiteral("Hora de Entrada"), QStringLiteral("hora_entrada"));
    time(QStringLiteral("Hora de Salida"), QStringLiteral("hora_salida"));
    auto *functions = rows.add(QStringLiteral("Funciones"), new QPlainTextEdit(page), 1);
    functions->setMinimumHeight(100);
    Binders::bind(functions, pers, QStringLiteral("Funciones"));
    remember(QStringLiteral("Funciones"), functions);
    // The extra stretch row below the last row keeps the fields packed at the top when the page is
    // taller than its content.
    grid->setRowStretch(grid->rowCount(), 1);
    return scrolled(page);
}

QWidget *TFPers::buildStudiesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsEstudios"));
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    CardRows rows(page, grid);
    auto *grade = rows.add(QStringLiteral("Último Grado Estudiado"), new QLineEdit(page));
    Binders::bind(grade, &m_pers, QStringLiteral("UltimoGrado"));
    remember(QStringLiteral("UltimoGrado"), grade);
    const QList<QPair<QString, QString>> memos{
        {QStringLiteral("Otros Conocimientos"), QStringLiteral("OtrosConocimientos")},
        {QStringLiteral("Idiomas que Maneja"), QStringLiteral("Idiomas")},
        {QStringLiteral("Paquetes Computación que Maneja"), QStringLiteral("PaqCompu")},
        {QStringLiteral("Titulos"), QStringLiteral("Titulos")},
        {QStringLiteral("Equipo de Oficina que Maneja"), QStringLiteral("EquipoManeja")},
    };
    for (int i = 0; i < memos.size(); ++i) {
        // Even-indexed memos go left and odd-indexed ones go right. The left column holds the
        // grade, then memos 0, 2 and 4. The right column holds memos 1 and 3, so "Titulos" (index
        // 3) is the second row on the right.
        auto *memo = rows.add(memos[i].first, new QPlainTextEdit(page), i % 2 == 0 ? 0 : 1);
        memo->setMinimumHeight(90);
        Binders::bind(memo, &m_pers, memos[i].second);
        remember(memos[i].second, memo);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    return scrolled(page);
}

QWidget *TFPers::buildMemoPage(const QString &field, const QString &caption)
{
    auto *page = new QWidget;
    // The object name is "ts" followed by the field name, so each memo page gets its own name.
    page->setObjectName(QStringLiteral("ts") + field);
    auto *layout = new QVBoxLayout(page);
    auto *memo = new QPlainTextEdit(page);
    // The tab's title names the memo in a refusal.
    memo->setAccessibleName(caption);
    Binders::bind(memo, &m_pers, field);
    remember(field, memo);
    layout->addWidget(memo);
    return page;
}

// Lays out the attributions tab: one wide column over Datos1->Atri, with rows added from the grid
// and edits posted when a cell is submitted.
QWidget *TFPers::buildAttributionsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsAtribuciones"));
    auto *layout = new QVBoxLayout(page);
    m_attributions = new tDBGrid7(page);
    m_attributions->setObjectName(QStringLiteral("gridAtribuciones"));
    m_attributions->setDataset(&Datos1->Atri);
    m_attributions->addColumn(QStringLiteral("Atribucion"), QStringLiteral("Atribuciones ..."), 700);
    m_attributions->setAddsRows(true);
    // Events sent to this grid pass through this window's eventFilter before the grid handles
    // them.
    m_attributions->installEventFilter(this);
    // Enter in a cell closes its editor with a submit: the row is saved then too.
    connect(m_attributions->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Only the SubmitModelCache hint leads to a post. Other endings of an edit, such
                // as the revert hint that Escape sends, leave the row unposted here.
                if (hint != QAbstractItemDelegate::SubmitModelCache)
                    return;
                // The post is deferred to the next turn of the event loop, so the view finishes
                // closing the editor before the dataset is posted.
                QTimer::singleShot(0, this, [this] {
                    Messages::guard(
                        [] {
                            // At that later moment the code checks again that Datos1 exists and
                            // that Atri is still editing before posting.
                            if (Datos1 && Datos1->Atri.isEditing())
                                Datos1->Atri.post();
                        },
                        this);
                });
            });
    layout->addWidget(m_attributions);
    return page;
}
