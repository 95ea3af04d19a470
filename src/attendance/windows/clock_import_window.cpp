/*
 * Lets the clerk load a clock export into a ClockSheetModel and move its rows into the database
 * through ClockImport. The five spin boxes and two check boxes make up the ClockColumns the import
 * uses; they are filled from the settings file on first show and written back when a close is
 * accepted. During a transfer the flags m_transferring and m_stop are shared by the row callback,
 * the Esc shortcut and canClose: the callback pumps events, which is when Esc or a close can set
 * m_stop, and its return value tells the import whether to go on.
 */
#include "attendance/windows/clock_import_window.h"

#include "app/kit/utils/temp_dir.h"
#include "attendance/data/clock_import.h"
#include "attendance/windows/clock_sheet_model.h"
#include "controls/messages.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

// Caption and background of one column selector; entry i styles m_selectors[i], whose order
// columns() and setColumns() map to the ClockColumns fields.
struct SelectorLook {
    const char *label;
    QColor color;
};

// Code, date, time, clock, event: each box has its colour so the clerk finds it again.
const SelectorLook selectorLooks[5] = {
    {"Código Empleado", QColor(255, 221, 170)},
    {"Fecha:", QColor(200, 230, 255)},
    {"Hora:", QColor(205, 245, 205)},
    {"Reloj:", QColor(255, 245, 180)},
    {"Evento:", QColor(235, 210, 245)},
};

void appendLines(QPlainTextEdit *view, const QStringList &lines)
{
    for (const QString &line : lines)
        view->appendPlainText(line);
}

} // namespace

ClockImportWindow::ClockImportWindow(QWidget *parent) : Tamdi(parent)
{
    setWindowTitle(QStringLiteral("Carga de registros desde reloj"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *toolbar = new QToolBar;
    m_loadButton = new QToolButton;
    m_loadButton->setText(QStringLiteral("CARGAR Archivo CSV con datos"));
    m_transferButton = new QToolButton;
    m_transferButton->setText(QStringLiteral("Trasladar a la base de datos"));
    toolbar->addWidget(m_loadButton);
    toolbar->addWidget(m_transferButton);
    layout->addWidget(toolbar);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_model = new ClockSheetModel(this);
    m_sheetView = new QTableView;
    m_sheetView->setModel(m_model);
    m_sheetView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sheetView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sheetView->verticalHeader()->setDefaultSectionSize(20);
    left->addWidget(m_sheetView, 1);
    m_status = new QLabel;
    left->addWidget(m_status);
    m_message = new QLineEdit;
    m_message->setReadOnly(true);
    left->addWidget(m_message);
    body->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    auto *columnsBox = new QGroupBox(QStringLiteral("Columnas del archivo"));
    auto *grid = new QGridLayout(columnsBox);
    m_useClock = new QCheckBox(QStringLiteral("Usar"));
    m_useEvent = new QCheckBox(QStringLiteral("Usar"));
    m_useClock->setChecked(true);
    m_useEvent->setChecked(true);
    // Selectors start at the ClockColumns defaults, each limited to 0 to 99; showEvent may later
    // replace them with saved values.
    const ClockColumns defaults;
    const int defaultValues[5] = {defaults.code, defaults.date, defaults.time, defaults.clock, defaults.event};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QString::fromUtf8(selectorLooks[i].label));
        m_selectors[i] = new QSpinBox;
        m_selectors[i]->setRange(0, 99);
        m_selectors[i]->setValue(defaultValues[i]);
        m_selectors[i]->setStyleSheet(QStringLiteral("QSpinBox { background: %1; }").arg(selectorLooks[i].color.name()));
        label->setBuddy(m_selectors[i]);
        grid->addWidget(label, 1, i);
        grid->addWidget(m_selectors[i], 2, i);
    }
    grid->addWidget(m_useClock, 0, 3);
    grid->addWidget(m_useEvent, 0, 4);
    right->addWidget(columnsBox);

    right->addWidget(new QLabel(QStringLiteral("Logs")));
    m_log = new QPlainTextEdit;
    m_log->setReadOnly(true);
    right->addWidget(m_log, 2);
    right->addWidget(new QLabel(QStringLiteral("Códigos no encontrados")));
    auto *notice = new QLabel(QStringLiteral("IMPORTANTE:\nEn la ficha de personal debe crear el código en la casilla:  "
                                             "\"Código para Marcar Asistencia\""));
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    right->addWidget(notice);
    m_notFound = new QPlainTextEdit;
    m_notFound->setReadOnly(true);
    // One log line per row: long lines scroll rather than wrap.
    for (QPlainTextEdit *log : {m_log, m_notFound})
        log->setLineWrapMode(QPlainTextEdit::NoWrap);
    right->addWidget(m_notFound, 1);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    m_progress = new QProgressBar;
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->hide();
    layout->addWidget(m_progress);

    connect(m_loadButton, &QToolButton::clicked, this, [this] { Messages::guard([this] { pCargar(); }, this); });
    connect(m_transferButton, &QToolButton::clicked, this, [this] { Messages::guard([this] { pTrasladar(); }, this); });
    // setSheet and clear both reset the model, so the count under the sheet follows every load and
    // clear; the call below shows 0 registros before any load.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ClockImportWindow::updateStatusLine);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With this context Esc fires while focus is on any child, such as the sheet or a log.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &ClockImportWindow::requestStop);
    updateStatusLine();
}

ClockImportWindow::~ClockImportWindow() = default;

QString ClockImportWindow::settingsPath()
{
    return ClockSettings::defaultPath();
}

ClockColumns ClockImportWindow::columns() const
{
    ClockColumns c;
    c.code = m_selectors[0]->value();
    c.date = m_selectors[1]->value();
    c.time = m_selectors[2]->value();
    c.clock = m_selectors[3]->value();
    c.event = m_selectors[4]->value();
    c.useClock = m_useClock->isChecked();
    c.useEvent = m_useEvent->isChecked();
    return c;
}

void ClockImportWindow::setColumns(const ClockColumns &c)
{
    const int values[5] = {c.code, c.date, c.time, c.clock, c.event};
    for (int i = 0; i < 5; ++i)
        m_selectors[i]->setValue(values[i]);
    m_useClock->setChecked(c.useClock);
    m_useEvent->setChecked(c.useEvent);
}

// Settings are read on the first show only and only when the file exists; otherwise the
// constructor's defaults stay, and later shows keep what the clerk changed.
void ClockImportWindow::showEvent(QShowEvent *event)
{
    Tamdi::showEvent(event);
    if (m_settingsRead)
        return;
    m_settingsRead = true;
    if (QFileInfo::exists(settingsPath()))
        setColumns(ClockSettings::load(settingsPath()));
}

// During a transfer a close request arrives from the processEvents call in the row callback;
// refusing it and setting m_stop makes that callback return false.
bool ClockImportWindow::canClose()
{
    // A transfer under way is stopped first; the window closes when the clerk asks again.
    if (m_transferring) {
        m_stop = true;
        return false;
    }
    return true;
}

void ClockImportWindow::closeEvent(QCloseEvent *event)
{
    // Settings are written only when the close went through, so a close refused mid-transfer saves
    // nothing.
    Tamdi::closeEvent(event);
    if (event->isAccepted())
        saveSettings();
}

void ClockImportWindow::saveSettings()
{
    Messages::guard([this] { ClockSettings::save(settingsPath(), columns()); }, this);
}

void ClockImportWindow::updateStatusLine()
{
    m_status->setText(QStringLiteral("%1 registros ...").arg(m_model->rowCount()));
}

void ClockImportWindow::clearLogs()
{
    m_log->clear();
    m_notFound->clear();
}

void ClockImportWindow::pCargar()
{
    // Ignored while a transfer runs. With a sheet open the clerk must confirm; once confirmed, the
    // logs and sheet are cleared before the file dialog, so cancelling the dialog leaves the
    // window empty.
    if (m_transferring)
        return;
    if (m_model->isOpen()) {
        if (!Messages::confirm(QStringLiteral("Desea cerrar la hoja de datos que tiene abierta?"), this))
            return;
        clearLogs();
        m_model->clear();
    }
    const QString path = Messages::service().openFileName(this, QStringLiteral("Cargar"), QString(),
                                                          QStringLiteral("Archivos CSV (*.csv);;Archivos TEXTO (*.txt)"));
    if (path.isEmpty())
        return;
    loadFile(path);
}

void ClockImportWindow::loadFile(const QString &path)
{
    // Reading and writing the working copy come before the model is set, so if either throws the
    // model is not given the new sheet.
    const ClockSheet sheet = ClockFile::read(path);
    // The user's export stays as the clock wrote it: the normalised text goes to a working copy.
    m_workingCopy = ClockFile::writeWorkingCopy(sheet, temporaryDirectory());
    m_model->setSheet(sheet);
    m_message->setText(QStringLiteral("TOTAL REGISTROS: %1").arg(sheet.rowCount()));
    // Widths are set after the reset, which is when the new column count is known.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_sheetView->setColumnWidth(c, 150);
}

void ClockImportWindow::pTrasladar()
{
    if (m_transferring)
        return;
    // Refused with no sheet, an empty sheet or no connection, before any state changes.
    if (!m_model->isOpen() || m_model->rowCount() == 0)
        throw UserError(ClockImport::emptySheetRefusal());
    if (!Datos1 || !Datos1->isConnected())
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    clearLogs();
    const int total = m_model->rowCount();
    // The bar runs from 0 to total-1 and row n sets n-1, so with 200 rows the first row shows 0
    // and row 200 fills it; std::max keeps the top from going below 0.
    m_progress->setRange(0, std::max(0, total - 1));
    m_progress->setValue(0);
    m_progress->show();
    m_message->clear();
    // m_stop is cleared so an Esc from an earlier transfer does not end this one; the buttons stay
    // disabled until finish runs.
    m_stop = false;
    m_transferring = true;
    m_loadButton->setEnabled(false);
    m_transferButton->setEnabled(false);

    ClockImport import(Datos1->c(), columns());
    import.setUserCode(Datos1->SEG.isOpen() ? Datos1->SEG.value(QStringLiteral("CODEMP")).toString() : QString());
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    // finish runs on both the normal and the failing path, so the buttons come back and the log
    // lines of rows handled before a failure are still shown; the error is then rethrown.
    auto finish = [&] {
        m_transferring = false;
        m_loadButton->setEnabled(true);
        m_transferButton->setEnabled(true);
        appendLines(m_log, import.log());
        appendLines(m_notFound, import.notFoundLog());
    };
    try {
        import.run(m_model->sheet(), [&](int row, int rows) {
            // The window is shown and Esc read a few dozen times a second, not after every row.
            if (row == rows || sinceRepaint.elapsed() >= 40 || onRowShown) {
                // Besides the last row and the 40 ms rule, every row is shown when onRowShown is
                // set; processEvents is where Esc and close requests get handled, and once m_stop
                // is set the callback returns false.
                m_progress->setValue(row - 1);
                m_message->setText(QStringLiteral("PROCESANDO : %1 / %2").arg(row).arg(rows));
                QCoreApplication::processEvents();
                if (onRowShown)
                    onRowShown(row);
                sinceRepaint.restart();
            }
            return !m_stop;
        });
    } catch (...) {
        finish();
        throw;
    }
    finish();
    m_progress->hide();
}
