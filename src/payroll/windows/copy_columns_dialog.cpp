/*
 * Lists the given column titles as check-box rows and returns the ticked ones through
 * checkedTitles(), in list order. The three buttons tick every row, clear every row, or tick only
 * the names, account and net titles. linesClipboardText is separate from the dialog: it takes
 * (field, title) pairs and a title list such as checkedTitles() returns, and builds tab-separated
 * text from the dataset's rows.
 */
#include "payroll/windows/copy_columns_dialog.h"

#include "store/dataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tfselcolumnas::Tfselcolumnas(const QStringList &titles, QWidget *parent) : Tadibtns(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar Columnas a Copiar"));
    setObjectName(QStringLiteral("fselcolumnas"));
    resize(420, 520);
    auto *layout = new QHBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);

    auto *left = new QVBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Columnas a Copiar"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lstColumnas"));
    caption->setBuddy(m_list);
    // One row per title, duplicates included; if a duplicated title is ticked twice,
    // checkedTitles() returns it twice.
    for (const QString &title : titles) {
        auto *item = new QListWidgetItem(title, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Wide enough for the longest title beside its check box, the scroll bar included.
    m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth()
                            + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    left->addWidget(caption);
    left->addWidget(m_list, 1);
    layout->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    m_all = new QPushButton(QStringLiteral("Seleccionar Todas"));
    m_none = new QPushButton(QStringLiteral("Deseleccionar Todas"));
    m_namesNet = new QPushButton(QStringLiteral("Seleccionar Nombres, Neto a Recibir y Cuenta Bancaria"));
    // Left alignment with a little padding, so the long caption starts at the button's edge like
    // the short ones above it.
    m_namesNet->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 4px;"));
    for (QPushButton *b : {m_all, m_none, m_namesNet}) {
        // Without this, a focused button in a dialog becomes the default one and Enter would press
        // it instead of the dialog's own default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_all, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    connect(m_namesNet, &QPushButton::clicked, this, &Tfselcolumnas::checkNamesNetAndAccount);
}

QStringList Tfselcolumnas::checkedTitles() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out << m_list->item(i)->text();
    return out;
}

void Tfselcolumnas::setAllChecked(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void Tfselcolumnas::checkNamesNetAndAccount()
{
    // Matched on the exact title text: a title spelled any other way stays unticked, and every row
    // outside these three is cleared, not left as it was.
    static const QStringList wanted{QStringLiteral("Nombres Empleados"), QStringLiteral("Cuenta Bancaria"),
                                    QStringLiteral("Neto a Recibir")};
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(wanted.contains(m_list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

QString linesClipboardText(Dataset &lines, const QList<QPair<QString, QString>> &columns,
                           const QStringList &checkedTitles)
{
    QList<int> fields;
    QString header;
    // Output order follows `columns`, not the order of the ticks; a ticked title that no pair
    // carries adds nothing.
    for (const auto &[field, title] : columns) {
        if (!checkedTitles.contains(title))
            continue;
        header += title.toUpper() + QLatin1Char('\t');
        fields << lines.fieldIndex(field);
    }
    // With nothing ticked the header is empty and every row line is empty too, but each row still
    // gives a line.
    QStringList out{header};
    for (int row = 0; row < lines.recordCount(); ++row) {
        QString line;
        for (const int f : fields) {
            // A field the dataset lacks (index below zero) keeps its header and gives an empty
            // cell, so the columns after it stay under their own headers.
            if (f >= 0) {
                line += lines.textAt(row, f).trimmed();
                // Worked example: "Pérez, Ana" becomes "Pérez  Ana", then "Pérez Ana". The
                // replacements run over the whole line built so far, not only over this cell.
                line.replace(QLatin1Char(','), QLatin1Char(' '));
                line.replace(QStringLiteral("  "), QStringLiteral(" "));
            }
            line += QLatin1Char('\t');
        }
        out << line;
    }
    if (lines.isOpen())
        lines.first();
    // The header and every row end in a TAB before the CR LF.
    return out.join(QStringLiteral("\r\n"));
}
