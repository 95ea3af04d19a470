/*
 * Shows one line edit for each of six sis_config columns, each bound to its field through
 * Binders::bind. The three buttons call pProbarConexion, pGrabar and pCancelar under
 * Messages::guard, and these hand the work to the Tdsis link. open() opens the settings before it
 * builds the dialog, so the bindings made in the constructor meet a sis_config that is already
 * open.
 */
#include "payroll/windows/ledrix_dialog.h"

#include "controls/binders.h"
#include "controls/messages.h"
#include "payroll/data/accounting_link.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfconfigledrix::Tfconfigledrix(Tdsis &link, QWidget *parent) : Tadia(parent), m_link(link)
{
    setWindowTitle(QStringLiteral("Configuración de Ledrix"));
    setObjectName(QStringLiteral("fconfigledrix"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("CONFIGURACION ENLACE LEDRIX"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    // Each column name is used four ways: as the bound field, as the row caption, in the box's
    // object name ("ed" + column) and as the key box() looks up.
    const QStringList columns{QStringLiteral("ledrix_servidor"), QStringLiteral("ledrix_puerto"),
                              QStringLiteral("ledrix_usuario"), QStringLiteral("ledrix_password"),
                              QStringLiteral("ledrix_database"), QStringLiteral("ledrix_codsucursal")};
    for (const QString &column : columns) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("ed") + column);
        edit->setMinimumWidth(220);
        // What reaches the accounting database is never shown on the screen.
        if (column == QLatin1String("ledrix_usuario") || column == QLatin1String("ledrix_password"))
            edit->setEchoMode(QLineEdit::Password);
        Binders::bind(edit, &m_link.sis_config, column);
        form->addRow(column, edit);
        m_boxes.insert(column, edit);
    }
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    m_test = new QPushButton(QStringLiteral("Probar Conexión"));
    m_save = new QPushButton(QStringLiteral("Grabar datos"));
    m_cancel = new QPushButton(QStringLiteral("Cancelar"));
    for (QPushButton *b : {m_test, m_save, m_cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Each click runs inside Messages::guard rather than calling the method directly.
    connect(m_test, &QPushButton::clicked, this, [this] { Messages::guard([this] { pProbarConexion(); }, this); });
    connect(m_save, &QPushButton::clicked, this, [this] { Messages::guard([this] { pGrabar(); }, this); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Messages::guard([this] { pCancelar(); }, this); });
}

void Tfconfigledrix::pProbarConexion()
{
    // The values as typed count, saved or not.
    if (m_link.sis_config.isEditing())
        m_link.sis_config.updateRecord();
    Messages::plain(m_link.testConnection(), this);
}

void Tfconfigledrix::pGrabar()
{
    // Unlike the test, this posts the record without first checking that an edit is pending.
    m_link.sis_config.updateRecord();
    m_link.saveSettings();
}

void Tfconfigledrix::pCancelar()
{
    // Only the link's settings are dropped; the dialog stays open, because nothing here closes it.
    m_link.cancelSettings();
}

void Tfconfigledrix::open(Tdsis &link, QWidget *parent)
{
    // Called first so that the boxes bound while the dialog is built start on the loaded settings.
    link.openSettings();
    Tfconfigledrix dialog(link, parent);
    // The result of exec() is not used; closing the window is the only way out.
    dialog.exec();
}
