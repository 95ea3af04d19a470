/*
 * Implements the filter-bar box and the corner glyph. The box stays hidden until the grid places
 * it. Tab walks the chain that pColocarFiltros builds, Down returns focus to the grid, each
 * released character key refilters the grid, and gaining focus selects the box's column. The glyph
 * is a label that emits clicked on a left press.
 */
#include "grid/filter_edit.h"

#include "grid/dbgrid7.h"

#include <QKeyEvent>

TMyEdit::TMyEdit(TcustomDBGrid7 *grid, QWidget *parent) : QLineEdit(parent), FGrid(grid)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    hide();   // until placed
}

bool TMyEdit::event(QEvent *event)
{
    // Tab is ours before the focus chain sees it: next box, or back to the grid from the last.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only an unmodified Tab is taken here, and only while the grid uses tab navigation. A
        // hidden next box, or the last box, sends focus to the grid instead.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && FGrid->tabKeyNavigation()) {
            FKeyTab = true;
            if (!FUltimo && FNextEdit && FNextEdit->isVisible())
                FNextEdit->setFocus(Qt::TabFocusReason);
            else
                FGrid->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TMyEdit::keyPressEvent(QKeyEvent *event)
{
    // Tab is consumed in event(), so every key that reaches this point clears the Tab flag.
    FKeyTab = false;
    if (event->key() == Qt::Key_Down) {
        FGrid->setFocus(Qt::OtherFocusReason);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMyEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    // Navigation and confirm keys, and keys with no code, do not refilter.
    case 0:
    case Qt::Key_unknown:
        return;
    default:
        break;
    }
    // Auto-repeat releases are skipped, so holding a key down filters once, on the final release.
    if (event->isAutoRepeat())
        return;
    FGrid->pFiltrar();
}

void TMyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The tag is the logical column, so focusing a box selects its column in the grid.
    FGrid->setSelectedColumn(m_tag);
}

CornerGlyph::CornerGlyph(const QString &symbol, const QColor &color, const QString &hint, QWidget *parent)
    : QLabel(symbol, parent)
{
    setToolTip(hint);
    setAlignment(Qt::AlignCenter);
    setFixedSize(18, 20);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    setColor(color);
}

void CornerGlyph::setColor(const QColor &color)
{
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void CornerGlyph::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    else
        QLabel::mousePressEvent(event);
}

// The release is swallowed, so a click is signalled only once, from the press.
void CornerGlyph::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
