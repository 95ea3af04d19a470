#pragma once
#include "app/kit/child_window.h"
#include "attendance/data/clock_settings.h"

class ClockSheetModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTableView;
class QToolButton;

// "Carga de registros desde reloj": loads a clock export as a sheet, lets the clerk say which
// column holds what, and transfers the punches into the punch table, with a log of every row
// that was not stored and why. Esc stops a transfer; what was stored stays. The column choice
// is kept per user between sessions.
class ClockImportWindow : public Tamdi {
    Q_OBJECT
public:
    explicit ClockImportWindow(QWidget *parent = nullptr);
    ~ClockImportWindow() override;

    // "CARGAR Archivo CSV con datos": asks for the file (through the message service).
    void pCargar();
    // Loads this file without asking for it (the load's steps after the file dialog).
    void loadFile(const QString &path);
    // "Trasladar a la base de datos".
    void pTrasladar();
    // What Esc does during a transfer.
    void requestStop() { m_stop = true; }
    bool isTransferring() const { return m_transferring; }

    ClockColumns columns() const;
    void setColumns(const ClockColumns &columns);
    // The settings file this window reads on show and writes on close.
    static QString settingsPath();

    QTableView *sheetView() const { return m_sheetView; }
    ClockSheetModel *sheetModel() const { return m_model; }
    QPlainTextEdit *logView() const { return m_log; }
    QPlainTextEdit *notFoundView() const { return m_notFound; }
    QLabel *statusLine() const { return m_status; }
    QLineEdit *messageBox() const { return m_message; }
    QProgressBar *progressBar() const { return m_progress; }
    QSpinBox *selector(int index) const { return m_selectors[index]; }
    QCheckBox *useClockBox() const { return m_useClock; }
    QCheckBox *useEventBox() const { return m_useEvent; }
    QToolButton *loadButton() const { return m_loadButton; }
    QToolButton *transferButton() const { return m_transferButton; }
    // The path of the working copy of the last file loaded.
    QString workingCopy() const { return m_workingCopy; }

    // Called during a transfer after each row the window shows (tests press Esc from here).
    std::function<void(int row)> onRowShown;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool canClose() override;

private:
    void updateStatusLine();
    void clearLogs();
    void saveSettings();

    ClockSheetModel *m_model = nullptr;
    QTableView *m_sheetView = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QPlainTextEdit *m_notFound = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
    QSpinBox *m_selectors[5] = {};
    QCheckBox *m_useClock = nullptr;
    QCheckBox *m_useEvent = nullptr;
    QToolButton *m_loadButton = nullptr;
    QToolButton *m_transferButton = nullptr;
    QString m_workingCopy;
    bool m_settingsRead = false;
    bool m_stop = false;
    bool m_transferring = false;
};
