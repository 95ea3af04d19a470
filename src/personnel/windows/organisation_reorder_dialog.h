#pragma once
#include "app/kit/dialog_window.h"

#include <QList>

namespace OrganisationLists {
struct List;
}
class QListWidget;
class QPushButton;

// Reorders departments or positions by hand: one line per entry in display order ("007 -
// Contabilidad"), "Subir" and "Bajar" move the selected line, "Aceptar" writes the order
// 0, 1, 2, ... top to bottom; closing any other way writes nothing. Each line carries its
// entry's code, so codes of any length land on their own row. The list is read again each
// time the dialog is shown.
class OrganisationReorderDialog : public Tadibtns {
    Q_OBJECT
public:
    // "Subir" and "Bajar": swap the selected line with its neighbour and keep it selected;
    // nothing at the edge; without a selected line, the refusal is shown.
    void pSubir();
    void pBajar();
    // The codes of the lines, top to bottom.
    QList<int> orderedIds() const;
    // Fills the list from the table (done on every show). Errors are shown.
    void pCargar();

    QListWidget *list() const { return m_list; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }

    void accept() override;

protected:
    OrganisationReorderDialog(const OrganisationLists::List &list, const QString &noSelection, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void moveSelected(int delta);

    const OrganisationLists::List &m_def;
    QString m_noSelection;
    QListWidget *m_list = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
};

// "Reordenar Departamentos".
class Tfdeptosreordenar : public OrganisationReorderDialog {
    Q_OBJECT
public:
    explicit Tfdeptosreordenar(QWidget *parent = nullptr);
    static QString noSelectionRefusal();
};

// "Reordenar puestos".
class Tfpuestosreordenar : public OrganisationReorderDialog {
    Q_OBJECT
public:
    explicit Tfpuestosreordenar(QWidget *parent = nullptr);
    static QString noSelectionRefusal();
};
