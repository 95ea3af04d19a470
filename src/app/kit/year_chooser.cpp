/*
 * Year-picking dialog. fill rebuilds the list from yearChoices on every show, so setToday and
 * setYear must be called before the dialog shows. Accepting, by button or by double-click, leaves
 * the choice in the current item, which selectedYear reads back as a number.
 */
#include "app/kit/year_chooser.h"

#include "app/kit/year_choices.h"

#include <QListWidget>
#include <QVBoxLayout>

Tfselanio2::Tfselanio2(QWidget *parent) : Tadibtns(parent)
{
    setObjectName(QStringLiteral("fselanio2"));
    setWindowTitle(QStringLiteral("Seleccionar año"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    lista = new QListWidget(clientArea());
    lista->setObjectName(QStringLiteral("lista"));
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(32);
    lista->setFont(big);
    lista->setStyleSheet(QStringLiteral("QListWidget::item { height: 39px; padding-left: 8px; }"));
    lista->setUniformItemSizes(true);
    layout->addWidget(lista);
    // A double-click accepts with the clicked item as current, so selectedYear returns it.
    connect(lista, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The height fits the six 39-pixel rows set by the style sheet plus a fixed allowance.
    resize(260, 6 * 39 + 8 + 41);
}

void Tfselanio2::showEvent(QShowEvent *event)
{
    Tadibtns::showEvent(event);
    fill();
}

void Tfselanio2::fill()
{
    lista->clear();
    int current = 0;
    for (int year : yearChoices(m_today.isValid() ? m_today : QDate::currentDate())) {
        // current stays 0 when m_year is not offered: setYear(2000) on a 2014 date selects 2014.
        if (year == m_year)
            current = lista->count();
        lista->addItem(QString::number(year));
    }
    lista->setCurrentRow(current);
}

int Tfselanio2::selectedYear() const
{
    const QListWidgetItem *item = lista->currentItem();
    // The item texts are the numbers written by fill, so toInt reads them back exactly.
    return item ? item->text().toInt() : 0;
}
