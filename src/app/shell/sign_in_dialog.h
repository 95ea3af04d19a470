#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

// tMsgPassword, the sign-in dialog: server, port, database, user code and password, and whether to upgrade
// the schema. The first four are remembered between runs in a settings file of the temporary
// folder (<application name>_ingreso.dat, four lines, CR LF); the password never is.
class tMsgPassword : public QDialog {
    Q_OBJECT
public:
    explicit tMsgPassword(QWidget *parent = nullptr);

    // Shows the dialog modally. On OK writes the settings file and returns true with the
    // request (SERVIDOR, PUERTO, BASEDATOS, CATALOGO, USUARIO, PASSWORD, ACTUALIZAR as
    // "KEY=value" lines); on cancel returns false and leaves the file alone.
    static bool execute(QStringList *request, QWidget *parent = nullptr);

    // The request built from the boxes as they stand.
    QStringList request() const;
    // Writes the settings file from the four boxes (deleted first, then written anew).
    void GrabarArchivo();
    // Fills the boxes from the settings file; a missing or unreadable file leaves them empty.
    void loadSettings();
    // Toggles the password box between masked and plain.
    void togglePassword();

    // The settings file of this run: temporary folder + application title + "_ingreso.dat".
    static QString settingsFilePath();

    QLineEdit *Ftxtserver;
    QLineEdit *Ftxtpuerto;
    QLineEdit *Ftxtdatabase;
    QLineEdit *Ftxtuser;
    QLineEdit *Ftxtpassword;
    QLabel *Flabelserver;
    QLabel *Flabelpuerto;
    QLabel *Flabeldatabase;
    QLabel *Flabeluser;
    QLabel *Flabelpassword;
    QLabel *FLabelTitulo;
    QCheckBox *FcheckActualizar;
    QPushButton *FBtnAceptar;
    QPushButton *FBtnCancelar;
    QPushButton *FBtnPassword;
    QFrame *FPanel;
    QString sFileTemp;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

// The value of a key of a request list ("KEY=value" lines); empty when the key is missing.
QString requestValue(const QStringList &request, const QString &key);
