/*
 * Builds the read-only grid of payroll lines. payrollLineColumns gives the field and title pairs
 * in display order, and setupPayrollLinesGrid walks that list to add one column per field over the
 * lines dataset. Each field is sorted as text, count or amount by the two lists below. Amounts
 * also get the money display format, which is set on the dataset rather than on the grid column.
 * The layout name ties the grid to its saved layout.
 */
#include "payroll/windows/payroll_lines_grid.h"

#include "grid/dbgrid7.h"

#include <QColor>

// This name is passed to setNombreUnicoArchivo and exported through the header, so other code can
// name the same saved layout.
const QString kPayrollLinesLayout = QStringLiteral("grid_06178D3C-F791-49FA-830A-D90FAF656D72");

// The order of this list is the grid's column order. pCopiarPortapapeles offers these same titles
// for the clipboard, so renaming a title also renames it in that dialog.
QList<QPair<QString, QString>> payrollLineColumns()
{
    return {
        {QStringLiteral("bPersonal"), QStringLiteral("Nombres Empleados")},
        {QStringLiteral("bCuenta"), QStringLiteral("Cuenta Bancaria")},
        {QStringLiteral("oOrdi"), QStringLiteral("Ordinario")},
        {QStringLiteral("oExtra"), QStringLiteral("Extraordinario")},
        {QStringLiteral("HorasExtras"), QStringLiteral("Horas Extras")},
        {QStringLiteral("oBruto"), QStringLiteral("Importe Bruto")},
        {QStringLiteral("iAguinaldo"), QStringLiteral("Aguinaldo")},
        {QStringLiteral("iBonifi"), QStringLiteral("Bonificación")},
        {QStringLiteral("iOtrosIng"), QStringLiteral("Otras Bonif.")},
        {QStringLiteral("iBono14"), QStringLiteral("Bono 14")},
        {QStringLiteral("Devengado"), QStringLiteral("Devengado")},
        {QStringLiteral("cALab"), QStringLiteral("Cuota Laboral")},
        {QStringLiteral("eAnticipos"), QStringLiteral("Anticipos")},
        {QStringLiteral("ePrestamos"), QStringLiteral("Prestamos")},
        {QStringLiteral("eDescLey"), QStringLiteral("Desc. de Ley")},
        {QStringLiteral("eDescCol"), QStringLiteral("Otros Desc.")},
        {QStringLiteral("eDescCamp"), QStringLiteral("Desc. Camp.")},
        {QStringLiteral("Caja_Ahorro"), QStringLiteral("Caja de Ahorro")},
        {QStringLiteral("Ded"), QStringLiteral("Total Deducido")},
        {QStringLiteral("onet"), QStringLiteral("Neto a Recibir")},
        {QStringLiteral("Altas"), QStringLiteral("Altas")},
        {QStringLiteral("FechaAltas"), QStringLiteral("Fecha Altas")},
        {QStringLiteral("PerBase"), QStringLiteral("Per./Dias Base")},
        {QStringLiteral("PerTrab"), QStringLiteral("Per./Dias Trabajados")},
        {QStringLiteral("cAPat"), QStringLiteral("Cuota Patronal")},
        {QStringLiteral("cAIrtra"), QStringLiteral("Irtra")},
        {QStringLiteral("cAIntecap"), QStringLiteral("Intecap")},
        {QStringLiteral("cNota"), QStringLiteral("Anotaciones")},
        {QStringLiteral("Linea"), QStringLiteral("Linea")},
        {QStringLiteral("DETPLAID"), QStringLiteral("Código")},
        {QStringLiteral("PERSONAL"), QStringLiteral("Cód. Emp.")},
    };
}

namespace {
// Amounts as the receipts print them; the copy to the clipboard takes the plain values.
const QString kMoney = QStringLiteral("###,###,##0.00;(###,###,##0.00);   -   ");
// Any field in neither list counts as an amount, so a field added to payrollLineColumns becomes a
// money column unless it is listed here or below.
const QStringList kTextColumns{QStringLiteral("bPersonal"), QStringLiteral("bCuenta"), QStringLiteral("cNota"),
                               QStringLiteral("Altas"), QStringLiteral("FechaAltas")};
// Hours, periods or days, and identifiers: these are shown without the money format and at the
// narrowest width.
const QStringList kCountColumns{QStringLiteral("HorasExtras"), QStringLiteral("PerBase"), QStringLiteral("PerTrab"),
                                QStringLiteral("Linea"), QStringLiteral("DETPLAID"), QStringLiteral("PERSONAL")};
}

void setupPayrollLinesGrid(tDBGrid7 *grid, Dataset *lines)
{
    grid->setObjectName(QStringLiteral("gridLineas"));
    grid->setReadOnly(true);
    grid->setDataset(lines);
    for (const auto &[field, title] : payrollLineColumns()) {
        // "Linea" is handled before the amount test and skips it, so it gets neither the money
        // format nor a width from the tiers below, only its fixed width and colours.
        if (field == QLatin1String("Linea")) {
            // The salary-book line stands out: the clerk checks it against the printed book.
            grid->addColumn(field, title, 45, Qt::AlignCenter, QColor(255, 236, 179), QColor(128, 0, 0));
            continue;
        }
        // For example, "oBruto" is in neither list, so it is an amount; "PerBase" is in
        // kCountColumns, so it is not.
        const bool amount = !kTextColumns.contains(field) && !kCountColumns.contains(field);
        if (amount)
            lines->setDisplayFormat(field, kMoney);
        // The widths are tiered: "bPersonal" 230, "cNota" 180, "bCuenta" 100, "oBruto" 88,
        // "PerBase" 62. The two named fields are tested first because they are also in
        // kTextColumns and would otherwise get 100.
        const int width = field == QLatin1String("bPersonal") ? 230
                          : field == QLatin1String("cNota")   ? 180
                          : kTextColumns.contains(field)      ? 100
                          : amount                            ? 88
                                                              : 62;
        grid->addColumn(field, title, width);
    }
    grid->setShowFilter(true);
    grid->setShowFooter(false);
    grid->setNombreUnicoArchivo(kPayrollLinesLayout);
    // Whole-row extended selection is what selectedLines reads through selectedRows when an
    // operation works on several receipts.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
}
