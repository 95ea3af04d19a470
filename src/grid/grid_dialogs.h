#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;
class TcustomDBGrid7;

// The grid's layout dialogs, built in code. Each keeps its grid in FlFilterBar and has
// "Aceptar" (FBtnOk) and "Cancelar" (FBtnCancel); the grid applies the result on OK.

// Base of the four: fixed size, centred on the screen, the two buttons at top 370.
class GridDialog : public QDialog {
    Q_OBJECT
public:
    GridDialog(TcustomDBGrid7 *grid, const QString &caption, int width, int cancelLeft);
    TcustomDBGrid7 *FlFilterBar;
    QPushButton *FBtnOk;
    QPushButton *FBtnCancel;

protected:
    void showEvent(QShowEvent *event) override;
};

// "Definir columnas": which columns show.
class TFrmPersonalizar : public GridDialog {
    Q_OBJECT
public:
    explicit TFrmPersonalizar(TcustomDBGrid7 *grid);
    QCheckBox *markAll;
    QListWidget *list;   // every column in display order; the item's data is its logical index
    void applyToGrid();
};

// "Definir totales": which numeric columns are totalled.
class TFrmPersonalizarTotales : public GridDialog {
    Q_OBJECT
public:
    explicit TFrmPersonalizarTotales(TcustomDBGrid7 *grid);
    QCheckBox *markAll;
    QListWidget *list;
    // The new SumFields: "campo1,campo2," in column order.
    QString sumFieldsText() const;
};

// "Definir color de fondo": the colour scheme.
class TFrmSeleccionarColores : public GridDialog {
    Q_OBJECT
public:
    explicit TFrmSeleccionarColores(TcustomDBGrid7 *grid);
    QListWidget *list;
    int chosen() const;
};

// "Definir orden Ascendente/Descendente": a sort order of several columns.
class TFrmDefinirOrden : public GridDialog {
    Q_OBJECT
public:
    explicit TFrmDefinirOrden(TcustomDBGrid7 *grid);
    QCheckBox *markAll;
    QListWidget *columnsList;   // the visible columns' titles
    QListWidget *orderList;     // chosen order; ticked = ascending
    // "campo ASC;otro DESC;" from the order list.
    QString sortText() const;
};
