#pragma once
#include "app/kit/record_window.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QLineEdit;
class QScrollArea;
class TFMain;
class Tfselusuarios;

// Tfusuarios, "Usuarios del sistema": one program user at a time (Datos1->emp, by the parameter codemp),
// with the rights check boxes in four groups. "Buscar" chooses the user with Tfselusuarios.
//
// The password box never shows the stored value: it is empty on every row; typing a new
// password stores its hash when the row is saved, and an empty box keeps the stored one.
class Tfusuarios : public Tamdibarra {
    Q_OBJECT
public:
    explicit Tfusuarios(QWidget *parent = nullptr);
    ~Tfusuarios() override;

    QLineEdit *edCodigo;
    QLineEdit *edNombre;
    QLineEdit *edContrasenia;
    QCheckBox *chkActivo;
    QScrollArea *rightsArea;
    // The check box of each right, by its number.
    QHash<int, QCheckBox *> rightBoxes;

    // The chooser, created on first use.
    Tfselusuarios *chooser() const;
    // "Buscar": the chooser, modally; on OK shows the chosen user.
    void search();
    // Shows the user with this code (closes and reopens emp).
    void showUser(const QString &codemp);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void passwordTyped();
    void assignTypedPassword(Dataset &ds);
    void clearPasswordBox();

    QPointer<Tfselusuarios> m_chooser;
    QList<int> m_handlers;
    QString m_hashedText;      // the typed text the field's hash was made from
    QVariant m_storedPassword; // the row's value before a typed password replaced it
    bool m_replaced = false;
};

// Registers "Usuarios del Sistema" (right 5) with the main window.
void registerUserWindows(TFMain &main);
