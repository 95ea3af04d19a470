/*
 * Builds record forms out of cards stacked in the parent's vertical layout. Each card holds a grid
 * of label and edit rows, each edit bound to a dataset field.
 */
#include "app/kit/record_form.h"

#include "controls/binders.h"

#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace RecordForm {

QGridLayout *addCard(QWidget *parent, const QString &heading, QFrame **cardOut)
{
    // When the parent already has a QVBoxLayout, for instance from an earlier card, the new card
    // is appended to it; otherwise one is created with the card margins.
    auto *outer = qobject_cast<QVBoxLayout *>(parent->layout());
    if (!outer) {
        outer = new QVBoxLayout(parent);
        outer->setContentsMargins(18, 16, 18, 16);
        outer->setSpacing(12);
    }
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("card"));
    card->setStyleSheet(QStringLiteral(
        "QFrame#card { background: white; border: 1px solid #c9ced6; border-radius: 4px; }"
        "QFrame#card QLabel { background: transparent; border: none; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 10, 16, 14);
    column->setSpacing(10);
    auto *title = new QLabel(heading, card);
    title->setObjectName(QStringLiteral("heading"));
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(15);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: #2f5d8f; border-bottom: 1px solid #dde2e8; padding-bottom: 4px;"));
    column->addWidget(title);
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(7);
    // Stretching the empty third column takes up the slack, so labels and edits stay packed on the
    // left.
    rows->setColumnStretch(2, 1);
    column->addLayout(rows);
    // The left and top alignment keeps each card at its natural size instead of filling the
    // parent.
    outer->addWidget(card, 0, Qt::AlignLeft | Qt::AlignTop);
    if (cardOut)
        *cardOut = card;
    return rows;
}

QLineEdit *addField(QGridLayout *rows, const QString &label, Dataset *dataset, const QString &field, int width)
{
    QWidget *card = rows->parentWidget();
    // Each call places its pair at the row number the grid reports, below what is already there.
    const int row = rows->rowCount();
    auto *caption = new QLabel(label, card);
    auto *edit = new QLineEdit(card);
    // The edit is named after the field, e.g. "ed" + "Nombre" gives "edNombre".
    edit->setObjectName(QStringLiteral("ed") + field);
    edit->setFixedWidth(width);
    // With the buddy set, the label's mnemonic moves focus to the edit.
    caption->setBuddy(edit);
    rows->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(edit, row, 1, Qt::AlignLeft);
    Binders::bind(edit, dataset, field);
    return edit;
}

QLineEdit *addIntegerField(QGridLayout *rows, const QString &label, Dataset *dataset, const QString &field,
                           int width)
{
    QLineEdit *edit = addField(rows, label, dataset, field, width);
    // The range 0..2147483647 rejects a minus sign, so negative numbers cannot be typed.
    edit->setValidator(new QIntValidator(0, 2147483647, edit));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}
