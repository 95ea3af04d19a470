/*
 * Builds the prompt shown for each salary-book line: the worker's name, large, bold and centred,
 * above three buttons that each pass through finish, which stores the answer before closing. Print
 * and Skip accept the dialog and Stop rejects it. Since reject also stores Stop, a caller reads
 * answer() after exec to decide what happens to the line.
 */
#include "payroll/windows/salary_book_line_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfimplibro::Tfimplibro(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfimplibro"));
    setWindowTitle(QStringLiteral("Impresión de libro de salarios"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblEmpleado"));
    QFont big = m_name->font();
    // The name is 1.4 times the font's point size, so a 9 pt font becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_name->setFont(big);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setMinimumWidth(420);
    layout->addWidget(m_name);
    auto *buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("Imprimi seleccionado"), this);
    m_skip = new QPushButton(QStringLiteral("Ignorar y continuar"), this);
    m_stop = new QPushButton(QStringLiteral("Cancelar"), this);
    // Print is the default button, so Enter prints the line.
    m_print->setDefault(true);
    for (QPushButton *b : {m_print, m_skip, m_stop})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] { finish(Print); });
    connect(m_skip, &QPushButton::clicked, this, [this] { finish(Skip); });
    connect(m_stop, &QPushButton::clicked, this, [this] { finish(Stop); });
}

void Tfimplibro::setEmployee(const QString &name)
{
    m_name->setText(name);
}

void Tfimplibro::reject()
{
    m_answer = Stop;
    QDialog::reject();
}

void Tfimplibro::finish(Answer answer)
{
    m_answer = answer;
    // Only Stop ends as Rejected. Calling the base reject keeps the override from running a second
    // time.
    if (answer == Stop)
        QDialog::reject();
    else
        accept();
}
