#pragma once
#include "app/kit/dialog_window.h"

#include <QList>
#include <QPair>
#include <QStringList>

class Dataset;
class QListWidget;
class QPushButton;

// "Seleccionar Columnas a Copiar": one check-box row per column title of the lines grid, in
// grid order, all ticked at first.
class Tfselcolumnas : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfselcolumnas(const QStringList &titles, QWidget *parent = nullptr);

    QStringList checkedTitles() const;
    void setAllChecked(bool checked);
    // "Seleccionar Nombres, Neto a Recibir y Cuenta Bancaria".
    void checkNamesNetAndAccount();

    QListWidget *list() const { return m_list; }
    QPushButton *selectAllButton() const { return m_all; }
    QPushButton *selectNoneButton() const { return m_none; }
    QPushButton *namesNetAccountButton() const { return m_namesNet; }

private:
    QListWidget *m_list = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_none = nullptr;
    QPushButton *m_namesNet = nullptr;
};

// The clipboard text of the lines: a line of the checked titles in upper case, then one line
// per row of `lines` from the first, each checked column's plain value trimmed; commas become
// blanks and double blanks single ones, as the spreadsheets the clerks paste into expect;
// a TAB after every cell, CR LF between lines. The dataset is left on its first row.
QString linesClipboardText(Dataset &lines, const QList<QPair<QString, QString>> &columns,
                           const QStringList &checkedTitles);
