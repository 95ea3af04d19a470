#pragma once
#include "app/kit/dialog_window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;
class tDBGrid7;

// "Configuración de los formatos a imprimir": the document formats of the shared list
// Datos1->ForVar, read again each time the window shows. A format is a name ("ID") and the
// path of its document ("Ubicacion"); the list of names moves between them; the navigator
// inserts, deletes, saves, cancels and refreshes. "Cargar ubicación" stores a chosen file's
// path at once. The placeholder list copies the selected word with "Copiar" or Ctrl+C. The
// format named GOCE_VACACIONES is the vacation notice's template; a line says which it is.
class TFForVarC : public Tadia {
    Q_OBJECT
public:
    explicit TFForVarC(QWidget *parent = nullptr);

    QListWidget *formatList() const { return m_formats; }
    QListWidget *placeholderList() const { return m_placeholders; }
    QLineEdit *idEdit() const { return m_id; }
    QPlainTextEdit *locationEdit() const { return m_location; }
    // Where the vacation notice's template stands now (the format named GOCE_VACACIONES).
    QLabel *vacationLine() const { return m_vacation; }
    QToolButton *navigatorButton(const QString &objectName) const;

    void pCargar();              // reads the formats again
    void cargarUbicacion();      // "Cargar ubicación"
    void copySelectedPlaceholder();

    // Esc or closing with a change not saved asks to save it first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillFormatList();

    QListWidget *m_formats = nullptr;
    QListWidget *m_placeholders = nullptr;
    QLineEdit *m_id = nullptr;
    QPlainTextEdit *m_location = nullptr;
    QLabel *m_vacation = nullptr;
    bool m_filling = false;
};

// "Seleccionar formato": the formats in a read-only grid and the current one's path below it.
class TFSelFor : public Tadibtns {
    Q_OBJECT
public:
    explicit TFSelFor(QWidget *parent = nullptr);
    QString chosenPath() const;
    tDBGrid7 *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPath();

    tDBGrid7 *m_grid = nullptr;
    QLineEdit *m_path = nullptr;
};
