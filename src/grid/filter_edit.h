#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class TcustomDBGrid7;

// One box of the filter bar, under its column's title. Its tag is the column's logical
// index. Typing in it filters the grid at every key release.
class TMyEdit : public QLineEdit {
    Q_OBJECT
public:
    TMyEdit(TcustomDBGrid7 *grid, QWidget *parent);

    QString FFieldName;
    QString FFieldClassName;          // the kind of field: "numeric" or "text"
    TcustomDBGrid7 *FGrid;
    bool FUltimo = false;             // last box of the chain
    QPointer<TMyEdit> FPriorEdit;
    QPointer<TMyEdit> FNextEdit;
    bool FKeyTab = false;             // Tab was the last key

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isNumeric() const { return FFieldClassName == QLatin1String("numeric"); }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_tag = 0;
};

// A small clickable symbol in the grid's top-left corner (the menu and clear-filters glyphs).
class CornerGlyph : public QLabel {
    Q_OBJECT
public:
    CornerGlyph(const QString &symbol, const QColor &color, const QString &hint, QWidget *parent);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
};
