/*
 * Shows twelve checkable months in a wrapping list. setMonths ticks items from a result text, done
 * rebuilds that text in fmeses however the dialog ends, and pick wraps the two around exec.
 */
#include "app/kit/month_picker.h"

#include "app/kit/dialog_window.h"

#include <QListWidget>
#include <QPushButton>

tFrmMsgListaMeses::tFrmMsgListaMeses(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("SELECCIONAR MESES  ..."));
    // Fixed layout: the list takes the top 208 pixels and the two buttons sit below it at y 235.
    setFixedSize(600, 300);

    fLista = new QListWidget(this);
    fLista->setObjectName(QStringLiteral("fLista"));
    fLista->setGeometry(0, 0, 600, 208);
    QFont listFont = fLista->font();
    listFont.setPointSize(14);
    fLista->setFont(listFont);
    // Top-to-bottom flow with wrapping lays the months out in columns.
    fLista->setFlow(QListView::TopToBottom);
    fLista->setWrapping(true);
    fLista->setResizeMode(QListView::Adjust);
    static const char *const months[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO",
                                         "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    for (const char *month : months) {
        auto *item = new QListWidgetItem(QString::fromLatin1(month), fLista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    btnok = new QPushButton(QStringLiteral("Aceptar"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->setGeometry(35, 235, 75, 30);
    btnok->setDefault(true);
    connect(btnok, &QPushButton::clicked, this, &QDialog::accept);
    btncancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btncancel->setGeometry(490, 235, 75, 30);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

void tFrmMsgListaMeses::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnOwner(this);
}

void tFrmMsgListaMeses::setMonths(const QString &months)
{
    // All ticks are cleared first, so the result matches exactly the listed months.
    for (int i = 0; i < fLista->count(); ++i)
        fLista->item(i)->setCheckState(Qt::Unchecked);
    // For example, "1, 3," splits into "1", " 3" and "". The first two tick January and March; the
    // empty part fails toInt and is passed over.
    for (const QString &part : months.split(QLatin1Char(','))) {
        bool ok = false;
        const int month = part.trimmed().toInt(&ok);
        if (ok && month >= 1 && month <= fLista->count())
            fLista->item(month - 1)->setCheckState(Qt::Checked);
    }
}

void tFrmMsgListaMeses::done(int result)
{
    // Runs for accept and reject alike, the close button included. January and March ticked build
    // "1, 3, ", which is trimmed to "1, 3,".
    QString text;
    for (int i = 0; i < fLista->count(); ++i)
        if (fLista->item(i)->checkState() == Qt::Checked)
            text += QString::number(i + 1) + QStringLiteral(", ");
    fmeses = text.trimmed();
    QDialog::done(result);
}

bool tFrmMsgListaMeses::pick(QString *months, QWidget *parent)
{
    tFrmMsgListaMeses dialog(parent);
    if (months)
        dialog.setMonths(*months);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // *months takes the ticks as they stood even when the dialog was cancelled; the return value
    // tells the two cases apart.
    if (months)
        *months = dialog.fmeses;
    return ok;
}
