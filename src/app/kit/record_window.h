#pragma once
#include "app/kit/child_window.h"

#include <QList>
#include <QPointer>
#include <functional>

class Dataset;
class QAction;
class QToolBar;
class QToolButton;

// Tamdibarra: a child window that edits one dataset through the record toolbar `ToolBarMdiBarra1`:
// "Buscar" (hidden until a window gives it a handler), "Adicionar", "Guardar", "Cancelar",
// "Eliminar", "Refrescar". The buttons follow the dataset's state (closed: all off; editing:
// only "Guardar" and "Cancelar"; browsing: the others); the shortcuts (Ctrl+B, Ctrl+N,
// Ctrl+M, Ctrl+G, Esc, F5) belong to the actions and work whatever the buttons show.
//
//   class Tfdatos : public Tamdibarra {
//   public:
//       Tfdatos() {
//           setWindowTitle("Datos Empresa");
//           auto *form = new QFormLayout(clientArea());
//           ...
//           setDs1(&Datos1->Dat);
//           setActionAvailable(acNew, false);   // no "Adicionar"
//       }
//   };
//
// Every handler shows its errors; none escapes. Closing the window (its tab, "Cerrar Base de
// Datos", leaving the program) with a pending edit asks "¿Desea guardar los cambios de ...?":
// Guardar saves (a failed save keeps the window open), No guardar drops the edit, Cancelar
// keeps the window open. Where two windows show the same row, the question names the window
// the user typed in. An edit with nothing typed is dropped without a word.
class Tamdibarra : public Tftemp2 {
    Q_OBJECT
public:
    explicit Tamdibarra(QWidget *parent = nullptr);

    QToolBar *ToolBarMdiBarra1;
    // The actions, named as their object names: buscar, new, properties, save, cancel,
    // delete, refresh, popmenu, copiar, imprimir.
    QAction *acBuscar;
    QAction *acNew;
    QAction *acProperties;
    QAction *acSave;
    QAction *acCancel;
    QAction *acDelete;
    QAction *acRefresh;
    QAction *acPopmenu;
    QAction *acCopiar;
    QAction *acImprimir;
    QList<QAction *> acl1;   // every action above, in that order

    // Where the window puts its own controls (below the toolbar).
    QWidget *clientArea() const { return m_client; }

    // The dataset the toolbar drives (ds1); may be null.
    Dataset *ds1() const;
    void setDs1(Dataset *dataset);

    // The action's button shows and the action responds (true), or neither (false).
    void setActionAvailable(QAction *action, bool available);
    // Shows "Buscar" and makes it run `handler` (errors shown).
    void enableSearch(std::function<void()> handler);

    // The toolbar's button for an action (null for the actions without one).
    QToolButton *buttonFor(const QAction *action) const;

    // The toolbar's handlers, also reachable through the actions.
    void newRecord();
    void saveRecord();
    void cancelRecord();
    void deleteRecord();
    void refreshRecords();

    // Switches the buttons by the dataset's state (the dataset's signals call it).
    void updateButtons();

protected:
    bool canClose() override;
    // The question "Eliminar" asks before the current row goes; a window names the row.
    virtual QString deleteQuestion() const;

private:
    QAction *addRecordAction(const char *name, const QString &caption, const QString &hint,
                             const QString &shortcut, int tag);
    QToolButton *addButton(QAction *action);
    void run(const std::function<void()> &handler);
    void noteEditor();

    QWidget *m_client;
    QPointer<Dataset> m_ds1;
    QList<QToolButton *> m_buttons;
    QList<QAction *> m_buttonActions;        // the action of each button
    QList<QAction *> m_buttonSlots;          // the toolbar's widget actions, for visibility
    QList<QMetaObject::Connection> m_dsConnections;
    std::function<void()> m_search;
};
