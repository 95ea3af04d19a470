/*
 * Modal chooser of program users. The constructor sets up a read-only query with an :activo
 * parameter and a calculated sactivo column, shows it in a filtered grid, and opens it. The check
 * box rewrites the parameter and reloads, Recargar reloads as it stands, and a double-click on a
 * row accepts. After acceptance chosenCode reads CODEMP from the query's current row. Every
 * database step runs inside Messages::guard, so a failure shows a message instead of escaping.
 */
#include "app/shell/user_chooser.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "store/datos1.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tfselusuarios::Tfselusuarios(QWidget *parent) : Tadibtns(parent)
{
    setObjectName(QStringLiteral("fselusuarios"));
    setWindowTitle(QStringLiteral("Seleccionar usuarios"));

    // Programador = 0 keeps programmer rows out. :activo is 1 with the box ticked and 0 unticked,
    // so unticking lists only inactive users, not all of them.
    query.setSql(QStringLiteral("SELECT Programador, CODEMP, Nombre, Activo FROM emp "
                                "WHERE Programador = 0 AND Activo = :activo ORDER BY Nombre"));
    query.setReadOnly(true);
    // The filter bar finds "José" from "jose", as a clerk types.
    query.setFilterCaseInsensitive(true);
    query.setParam(QStringLiteral("activo"), 1);
    query.addCalcField(QStringLiteral("sactivo"), FieldType::String, 10);
    // Any Activo value other than 1 shows as "INACTIVO".
    query.on(Dataset::CalcFields, [](Dataset &ds) {
        ds.setValue(QStringLiteral("sactivo"), ds.field(QStringLiteral("Activo")).asInt() == 1
                                                   ? QStringLiteral("ACTIVO")
                                                   : QStringLiteral("INACTIVO"));
    });
    // Without Datos1 the query gets no database, and the guarded open below reports the failure.
    if (Datos1)
        query.setDatabase(Datos1->c());

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    chkSoloActivos = new QCheckBox(QStringLiteral("VER SOLO ACTIVOS"), clientArea());
    chkSoloActivos->setObjectName(QStringLiteral("chkSoloActivos"));
    chkSoloActivos->setChecked(true);
    btnRecargar = new QPushButton(QStringLiteral("Recargar"), clientArea());
    btnRecargar->setObjectName(QStringLiteral("btnRecargar"));
    // Not auto-default, so focusing this button does not make Enter reload the list.
    btnRecargar->setAutoDefault(false);
    bar->addWidget(chkSoloActivos);
    bar->addStretch(1);
    bar->addWidget(btnRecargar);
    layout->addLayout(bar);

    grid = new tDBGrid7(clientArea());
    grid->setObjectName(QStringLiteral("grid"));
    grid->setReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setShowFilter(true);
    grid->setShowFooter(false);
    grid->setNombreUnicoArchivo(QStringLiteral("grid_B090D4AB-0B6C-4C71-B551-6633DDA57CEC"));
    grid->setDataset(&query);
    grid->addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombres del usuario"), 410);
    grid->addColumn(QStringLiteral("sactivo"), QStringLiteral("ACTIVO"), 94, Qt::AlignCenter);
    layout->addWidget(grid, 1);
    resize(560, 460);

    connect(chkSoloActivos, &QCheckBox::toggled, this, &Tfselusuarios::onlyActiveToggled);
    connect(btnRecargar, &QPushButton::clicked, this, [this] { Messages::guard([this] { reload(); }, this); });
    // On a closed or empty list a double-click does nothing, so the dialog is never accepted
    // without a row for chosenCode to read.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (query.isOpen() && !query.isEmpty())
            accept();
    });

    // A failed open shows its message, but the dialog is still built.
    Messages::guard([this] { query.open(); }, this);
}

void Tfselusuarios::onlyActiveToggled(bool on)
{
    // The parameter is set before the reload because reload keeps whatever parameter stands.
    // Unticked gives 0: inactive users only.
    query.setParam(QStringLiteral("activo"), on ? 1 : 0);
    Messages::guard([this] { reload(); }, this);
}

void Tfselusuarios::reload()
{
    // The query is closed first so the new parameter and database take effect on open. The
    // database is read from Datos1 again on every reload.
    query.close();
    if (Datos1)
        query.setDatabase(Datos1->c());
    query.open();
}

QString Tfselusuarios::chosenCode() const
{
    // An empty code means "no choice"; search in the users window ignores it.
    if (!query.isOpen() || query.isEmpty())
        return {};
    return query.value(QStringLiteral("CODEMP")).toString();
}

void Tfselusuarios::showEvent(QShowEvent *event)
{
    Tadibtns::showEvent(event);
    // The users window's row is read again; a change still being typed there stays.
    if (Datos1 && !Datos1->emp.isEditing())
        Messages::guard(
            [] {
                Datos1->emp.close();
                Datos1->emp.open();
            },
            this);
    // Focus goes to the list, so the keyboard moves through the users at once.
    grid->setFocus();
}
