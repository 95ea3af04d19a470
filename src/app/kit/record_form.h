#pragma once
#include <QString>

class Dataset;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// Building blocks of the simple record windows: a white card with a heading holding rows of
// "label  [edit box]" bound to fields of a dataset.
namespace RecordForm {

// A card inside `parent`'s area with a bold heading; rows go into the returned layout.
QGridLayout *addCard(QWidget *parent, const QString &heading, QFrame **card = nullptr);

// One row: the label and an edit box of `width` pixels bound to the field.
QLineEdit *addField(QGridLayout *rows, const QString &label, Dataset *dataset, const QString &field,
                    int width);
// The same for an integer column: only digits may be typed.
QLineEdit *addIntegerField(QGridLayout *rows, const QString &label, Dataset *dataset,
                           const QString &field, int width);

}
