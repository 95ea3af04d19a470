#pragma once
#include "grid/grid_column.h"
#include "store/dataset.h"
#include "grid/grid_formato.h"
#include "grid/grid_output.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTableView>

class CornerGlyph;
class GridModel;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class TMyEdit;

// The program's data grid: a view of one dataset with a filter bar (one box per column
// under the titles), a quick search, a totals footer computed after a short pause, row
// colour schemes, a status line, and a menu of copy, export and layout commands.
//
//   tDBGrid7 grid;
//   grid.setDataset(&pers);
//   grid.addColumn("nombres", "Nombre", 220);
//   grid.addColumn("sordi", "Sueldo", 90);
//   grid.setShowFilter(true);  grid.setShowFooter(true);  grid.setSumFields("sordi");
//
// Columns have a logical index (the order they were added: model column, filter box tag)
// and a display position the user may change by dragging the titles.
class TcustomDBGrid7 : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int Formato READ formatoNumber WRITE setFormatoNumber)
    Q_PROPERTY(QString SumFields READ SumFields WRITE setSumFields)
    Q_PROPERTY(bool ShowFooter READ ShowFooter WRITE setShowFooter)
    Q_PROPERTY(bool ShowFilter READ ShowFilter WRITE setShowFilter)
    Q_PROPERTY(QString NombreUnicoArchivo READ NombreUnicoArchivo WRITE setNombreUnicoArchivo)
    Q_PROPERTY(QString Titulo READ Titulo WRITE setTitulo)
    Q_PROPERTY(bool ShowTotalIdem READ ShowTotalIdem WRITE setShowTotalIdem)
    Q_PROPERTY(bool GuardaColumnasAutomatico READ GuardaColumnasAutomatico WRITE setGuardaColumnasAutomatico)
    Q_PROPERTY(QString ColumnaPredeterminada READ ColumnaPredeterminada WRITE setColumnaPredeterminada)
    Q_PROPERTY(bool UseFLocate READ UseFLocate WRITE setUseFLocate)
    Q_PROPERTY(int FontSizeTotales READ FontSizeTotales WRITE setFontSizeTotales)

public:
    explicit TcustomDBGrid7(QWidget *parent = nullptr);
    ~TcustomDBGrid7() override;

    // ---- data ----
    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    GridModel *gridModel() const { return m_model; }

    // ---- columns ----
    // Adds a column for a field; an empty title takes the field's label, a negative width
    // one from the field's size. Returns its logical index.
    int addColumn(const QString &fieldName, const QString &title = QString(), int width = -1,
                  Qt::Alignment alignment = {}, const QColor &color = Qt::white,
                  const QColor &fontColor = Qt::black);
    // In this order, shown in this order; they become the columns "Restaurar columnas" restores.
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const;                   // logical order, current widths and visibility
    QList<GridColumn> columnsInDisplayOrder() const;
    int columnCount() const;
    GridColumn column(int logical) const;
    void setColumn(int logical, const GridColumn &column);
    void setColumnVisible(int logical, bool visible);
    bool isColumnVisible(int logical) const;
    int columnOfField(const QString &fieldName) const;   // case-insensitive; -1 when none
    QList<int> visibleColumnsInDisplayOrder() const;     // logical indexes
    QList<OutputColumn> outputColumns() const;           // what copy and exports write
    // One column per dataset field with its label and a width from its size, all visible.
    void buildDefaultColumns();
    // The column the quick search and Up key work on (logical index, -1 when none).
    int selectedColumn() const;
    void setSelectedColumn(int logical);

    // ---- published properties ----
    TFormato Formato() const { return m_formato; }
    void setFormato(TFormato formato);
    int formatoNumber() const { return int(m_formato); }
    void setFormatoNumber(int number) { setFormato(formatoFromNumber(number)); }
    const GridColorSlots &colorSlots() const { return m_slots; }
    void setColorSlots(const GridColorSlots &colors);
    QString SumFields() const { return m_sumFields; }
    void setSumFields(const QString &fields);
    bool ShowFooter() const { return m_showFooter; }
    void setShowFooter(bool on);
    bool ShowFilter() const { return m_showFilter; }
    void setShowFilter(bool on);
    QString NombreUnicoArchivo() const { return m_nombreUnico; }
    void setNombreUnicoArchivo(const QString &name) { m_nombreUnico = name; }
    QString Titulo() const { return m_titulo; }
    void setTitulo(const QString &title) { m_titulo = title; }
    bool ShowTotalIdem() const { return m_showTotalIdem; }
    void setShowTotalIdem(bool on);
    bool GuardaColumnasAutomatico() const { return m_guardaColumnas; }
    void setGuardaColumnasAutomatico(bool on) { m_guardaColumnas = on; }
    QString ColumnaPredeterminada() const { return m_columnaPredeterminada; }
    void setColumnaPredeterminada(const QString &field) { m_columnaPredeterminada = field; }
    bool UseFLocate() const { return m_useFLocate; }
    void setUseFLocate(bool on);
    int FontSizeTotales() const { return m_fontSizeTotales; }
    void setFontSizeTotales(int size);

    // A read-only grid does not edit in place and runs the quick search on typing.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // A grid that adds rows: Insert starts a new row at the current one, Down on the last row
    // (or in an empty grid) one at the end. Off unless the window asks for it.
    bool addsRows() const { return m_addsRows; }
    void setAddsRows(bool on) { m_addsRows = on; }
    // Text filter boxes find what is typed anywhere in the value ("maria" finds "Lopez, Ana
    // Maria"), not only at its start. Off unless the window asks for it.
    bool textFilterContains() const { return m_textFilterContains; }
    void setTextFilterContains(bool on) { m_textFilterContains = on; }
    // 0: the window's control preparation applies to this grid; anything else: it does not.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // A fresh unique layout name: "grid_" and a GUID without braces.
    static QString newUniqueName();

    // ---- operations ----
    // The loading steps (after the window set the properties and the dataset): saved layout
    // when GuardaColumnasAutomatico, menu items, boxes, default column. Runs once by itself
    // at the first show; windows may call it earlier.
    void loaded();
    void pFiltrar();
    void pQuitarFiltros();
    void pColocarFiltros();
    void pCrearFiltros();
    void pTimerTotalizar();
    void pCalcularSumatoriasTotales();
    void pColorearSumFields();
    void pUbicarColumna();
    void pMostrarBarradeFiltros();
    // One key of the quick search: a printable text is appended, "\b" removes the last one.
    void pEstablecerBusquedaGrid(const QString &key);
    void GotoFirstCell();
    void GotoNextCell();

    // ---- menu commands ----
    void pCopiar();
    void pExportarCSV();
    void pExportarHTML();
    void pExportarEXCEL();
    void pPersonalizarGrid();
    void pDefinirTotalesGrid();
    void pDefinirColores();
    void pDefinirOrdenAscendente();
    void pEliminarArchivoConfig();
    void pCargarColumnas();
    void pGuardarGrid();

    // ---- parts, for windows and tests ----
    TMyEdit *filterEdit(int logical) const;
    QLineEdit *totalsBox(int logical) const;
    QLabel *statusLine() const { return m_status; }
    QString statusText() const;
    CornerGlyph *menuGlyph() const { return m_menuGlyph; }
    CornerGlyph *clearFiltersGlyph() const { return m_clearGlyph; }
    QMenu *menu() const { return m_menu; }
    QTimer *totalsTimer() const { return m_totalsTimer; }
    QTimer *locateTimer() const { return m_locateTimer; }
    QString locateText() const { return m_locate; }
    bool isCalculating() const { return m_calculando; }
    // Set while the column chooser applies its changes: boxes are not placed meanwhile.
    void setPlacingSuspended(bool on) { m_placingSuspended = on; }
    int footerHeight() const;
    // A cell editor is open.
    bool isEditingCell() const { return state() == EditingState; }

signals:
    // The totals boxes show fresh totals.
    void totalsCalculated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;

private:
    friend class GridDelegate;
    void connectDataset();
    void syncCurrentFromDataset();
    void columnMoved();
    void updateStatusLine();
    void updateGlyphs();
    void updateHeaderLayout();
    void layoutFooter();
    void rebuildMenu();
    void recolourFooter();
    void clearFilterGlyphColour();
    QString fieldNameOf(int logical) const;
    int defaultWidth(int fieldIndex, const QString &title) const;
    bool isFilterable(int logical) const;
    bool isSummable(int logical) const;
    void runGuarded(void (TcustomDBGrid7::*command)());
    void applyColumnFormat(int logical);
    void applyColumns(const QList<GridColumn> &columns);

    GridModel *m_model = nullptr;
    QPointer<Dataset> m_dataset;

    TFormato m_formato = ftNONE;
    GridColorSlots m_slots;
    QString m_sumFields;
    bool m_showFooter = false;
    bool m_showFilter = false;
    QString m_nombreUnico;
    QString m_titulo;
    bool m_showTotalIdem = false;
    bool m_guardaColumnas = false;
    QString m_columnaPredeterminada;
    bool m_useFLocate = false;
    int m_fontSizeTotales = 10;
    bool m_readOnly = false;
    bool m_addsRows = false;
    bool m_textFilterContains = false;
    int m_tag = 0;

    QList<TMyEdit *> oFiltros;        // per logical column; null when the column has no box
    QList<QLineEdit *> sumFiltros;    // per logical column; null when the column has no box
    QWidget *m_footer = nullptr;
    QLabel *m_status = nullptr;       // FRecno
    CornerGlyph *m_menuGlyph = nullptr;
    CornerGlyph *m_clearGlyph = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_totalsAction = nullptr;
    QAction *m_locateAction = nullptr;
    QAction *m_showFilterAction = nullptr;

    QString m_locate;                 // FLocate
    QString m_campoFiltradoGrid;      // FCampoFiltradoGrid
    QTimer *m_locateTimer = nullptr;  // FTimer
    QTimer *m_totalsTimer = nullptr;  // FTimerSumas
    bool m_calculando = false;        // FCalculando
    bool m_loaded = false;
    bool m_destroying = false;
    bool m_placingSuspended = false;
    bool m_syncing = false;
    int m_selectedColumnHint = -1;    // the selected column while there is no current cell
    bool m_layoutNamesKnown = false;
    bool m_defaultColumns = false;
    bool m_inGeometries = false;
    bool m_reorderingColumns = false;   // applyColumns() puts the header in the columns' order
    QList<GridColumn> m_designColumns;  // the window's columns, as it set them    // the columns were made from the dataset's fields  // the layout files were loaded or saved once
};

// The grid as windows use it.
class tDBGrid7 : public TcustomDBGrid7 {
    Q_OBJECT
public:
    using TcustomDBGrid7::TcustomDBGrid7;
};
