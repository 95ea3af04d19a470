#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QSpinBox;
class QTemporaryDir;
class QTreeWidget;
class ReportEngine;

// The report preview, modal: the report drawn once to a PDF in the temporary folder and shown
// page by page, with navigation, zoom, find, the groups' outline, print (system dialog),
// save as PDF and export of the report's data to .xlsx and CSV. Nothing is printed without
// going through it. The first page shows at once; the rest of a long report follows.
class TFPreview : public QDialog {
    Q_OBJECT
public:
    TFPreview(ReportEngine &report, const QString &title, QWidget *parent = nullptr);
    ~TFPreview() override;

    // What tests and the screenshots read.
    QPdfView *view() const { return m_view; }
    QPdfDocument *document() const { return m_document; }
    int pageCount() const;
    int currentPage() const;   // 0-based
    QTreeWidget *outline() const { return m_outline; }

    void goToPage(int page);   // 0-based, clamped
    void setZoomChoice(int index);
    // Next match of the text after the current page; false when there is none.
    bool findNext(const QString &text);
    void savePdf(const QString &path);
    void exportXlsx(const QString &path);
    void exportCsv(const QString &path);
    void printReport();
    // Draws the whole report when only its first page is drawn yet.
    void finishRendering();

private:
    void buildUi();
    void loadPdf(const QString &path);
    void updatePageControls();
    void fillOutline();
    QString askFile(const QString &title, const QString &extension, const QString &filter);

    ReportEngine &m_report;
    QString m_title;
    QTemporaryDir *m_folder;
    QString m_pdfPath;
    bool m_complete = false;
    QPdfDocument *m_document;
    QPdfSearchModel *m_search;
    QPdfView *m_view = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pages = nullptr;
    QComboBox *m_zoom = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_found = nullptr;
    QTreeWidget *m_outline = nullptr;
};
