/*
 * Two windows edit the company's fields in the data module's Dat dataset: the general company data
 * and two salary-book settings. Each constructor gets that dataset through companyRow, which
 * throws UserError when there is no data module, binds its fields to named columns, registers the
 * dataset as ds1 and calls followCompanyRow. followCompanyRow enables the field area only while
 * there is a row to edit and turns off new and delete. On showing, Tfdatos closes and reopens the
 * dataset to read it again unless an edit is pending, while Tfconfigvarias only opens it when
 * closed.
 */
#include "app/shell/company_windows.h"

#include "app/kit/record_form.h"
#include "controls/messages.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QGridLayout>
#include <QLineEdit>

namespace {

// Throws when there is no data module, so a window constructor fails before any field is built;
// otherwise returns the dataset both windows share.
Dataset *companyRow()
{
    if (!Datos1)
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    return &Datos1->Dat;
}

} // namespace

void followCompanyRow(Tamdibarra *window)
{
    Dataset *dat = window->ds1();
    // The field area is enabled only when the dataset is open and has a row or is being edited: a
    // closed dataset disables it, and an empty one not in edit does too.
    auto update = [window, dat] {
        // An empty Datos table: typing would insert a row, which these windows never do.
        window->clientArea()->setEnabled(dat->isOpen() && (!dat->isEmpty() || dat->isEditing()));
    };
    // Reloads, state changes and removed rows all recompute the enabled state.
    QObject::connect(dat, &Dataset::layoutChanged, window, update);
    QObject::connect(dat, &Dataset::stateChanged, window, update);
    QObject::connect(dat, &Dataset::rowRemoved, window, update);
    // Applied once at once, for the dataset's state at construction.
    update();
    window->setActionAvailable(window->acNew, false);
    window->setActionAvailable(window->acDelete, false);
}

Tfdatos::Tfdatos(QWidget *parent) : Tamdibarra(parent)
{
    setObjectName(QStringLiteral("fdatos"));
    setWindowTitle(QStringLiteral("Datos Empresa"));
    Dataset *dat = companyRow();
    QGridLayout *rows = RecordForm::addCard(clientArea(), QStringLiteral("Datos generales de la empresa"));
    edRazonSocial = RecordForm::addField(rows, QStringLiteral("RazonSocial"), dat, QStringLiteral("RazonSocial"), 520);
    edDireccion = RecordForm::addField(rows, QStringLiteral("Direccion"), dat, QStringLiteral("Direccion"), 520);
    edTelefonos = RecordForm::addField(rows, QStringLiteral("Telefonos"), dat, QStringLiteral("Telefonos"), 220);
    edNombrePatrono = RecordForm::addField(rows, QStringLiteral("NombrePatrono"), dat, QStringLiteral("NombrePatrono"), 520);
    edNumeroPatronal = RecordForm::addIntegerField(rows, QStringLiteral("NumeroPatronal"), dat,
                                                   QStringLiteral("NumeroPatronal"), 140);
    edDireccionPatrono = RecordForm::addField(rows, QStringLiteral("DireccionPatrono"), dat,
                                              QStringLiteral("DireccionPatrono"), 520);
    edApPostal = RecordForm::addIntegerField(rows, QStringLiteral("ApPostal"), dat, QStringLiteral("ApPostal"), 140);
    edNit = RecordForm::addField(rows, QStringLiteral("NIT"), dat, QStringLiteral("nit"), 220);
    // setDs1 must come before followCompanyRow, which reads the dataset back through ds1().
    setDs1(dat);
    followCompanyRow(this);
}

void Tfdatos::showEvent(QShowEvent *event)
{
    Tamdibarra::showEvent(event);
    Dataset *dat = ds1();
    // A missing dataset or one with a pending edit skips the reload.
    if (!dat || dat->isEditing())
        return;   // a pending change is the user's; keep it
    Messages::guard(
        [dat] {
            // Closing and reopening reads the company fields again each time the window is shown,
            // under Messages::guard with this window.
            dat->close();
            dat->open();
        },
        this);
}

Tfconfigvarias::Tfconfigvarias(QWidget *parent) : Tamdibarra(parent)
{
    setObjectName(QStringLiteral("fconfigvarias"));
    setWindowTitle(QStringLiteral("Configuraciones varias"));
    Dataset *dat = companyRow();
    QGridLayout *rows = RecordForm::addCard(clientArea(), QStringLiteral("Libro de salarios"));
    edAltoLinea = RecordForm::addIntegerField(rows, QStringLiteral("Alto de línea libro de salarios"), dat,
                                              QStringLiteral("AltoLineaLibroSalarios"), 100);
    edNumeroLineas = RecordForm::addIntegerField(rows, QStringLiteral("Número de líneas reporte libro de salarios"),
                                                 dat, QStringLiteral("NumeroLineasLibroSalarios"), 100);
    // As in Tfdatos, the dataset is set before followCompanyRow reads it.
    setDs1(dat);
    followCompanyRow(this);
}

void Tfconfigvarias::showEvent(QShowEvent *event)
{
    Tamdibarra::showEvent(event);
    Dataset *dat = ds1();
    // Only a closed dataset is opened; an open one, shared with Tfdatos, is left as it is.
    if (dat && !dat->isOpen())
        Messages::guard([dat] { dat->open(); }, this);
}
