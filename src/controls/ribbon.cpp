/*
 * Builds a dark ribbon from actions: each RibbonButton mirrors one QAction, groups lay the buttons
 * out and hide themselves when none is visible, and pages hold groups side by side. A Ribbon
 * stacks the pages under a tab bar. Visibility flows upward by signals: an action's visibleChanged
 * reaches its button and its group. The group emits contentChanged, which the page forwards to
 * Ribbon::updateTabs, which shows or hides tabs and moves off a hidden current tab. Pages must be
 * created through Ribbon::addPage so the page list, the stack and the tab bar keep matching
 * indexes.
 */
#include "controls/ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Obsidian-like palette.
const QColor kTabRow(0x1f, 0x1f, 0x22);
// kPage and kPageEdge match the selected tab's background and border in kStyle, so the current tab
// reads as part of the page below it.
const QColor kPage(0x33, 0x33, 0x37);
const QColor kPageEdge(0x4a, 0x4a, 0x50);
const QColor kGroupLine(0x4c, 0x4c, 0x53);

// Selectors are scoped to the ribbon's own classes and object names, so the sheet does not restyle
// tab bars or buttons elsewhere in the program.
const char *const kStyle = R"(
Ribbon QTabBar { background: transparent; }
Ribbon QTabBar::tab {
    color: #c8c8cc; background: transparent; border: 1px solid transparent; border-bottom: none;
    padding: 4px 14px 5px 14px; margin-right: 2px; margin-top: 3px;
}
Ribbon QTabBar::tab:hover { color: #ffffff; background: #2b2b2f; }
Ribbon QTabBar::tab:selected { color: #ffffff; background: #333337; border-color: #4a4a50; }
RibbonGroup QLabel#ribbonGroupCaption { color: #a8a8ae; }
Ribbon QLabel#ribbonCaption { color: #9a9aa0; }
RibbonButton {
    color: #f2f2f2; background: transparent; border: 1px solid transparent; border-radius: 3px;
    padding: 2px 4px;
}
RibbonButton:hover { background: #4a4a51; border-color: #65656e; }
RibbonButton:pressed { background: #2f5d8f; border-color: #4f86c0; }
RibbonButton:disabled { color: #7c7c83; }
)";

// Drops "&" accelerator marks so that only visible characters count toward the wrapping threshold.
QString plainCaption(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    return text;
}

// Long captions of large buttons go on two lines, broken at the blank nearest the middle.
QString wrapCaption(const QString &caption)
{
    // The length test ignores "&", but the middle and the blank positions are measured on the full
    // caption. Example: for "Nuevo documento de venta" (24 characters, middle 12), the blanks at
    // 5, 15 and 18 lie 7, 3 and 6 away, so index 15 becomes the line break. On equal distances the
    // earlier blank wins, because the comparison is strict.
    if (plainCaption(caption).size() <= 12)
        return caption;
    const qsizetype middle = caption.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    // A long caption with no blank stays on one line.
    if (best < 0)
        return caption;
    QString out = caption;
    out[best] = QLatin1Char('\n');
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------

RibbonButton::RibbonButton(QAction *action, const QString &caption, bool large, QWidget *parent)
    : QToolButton(parent), m_action(action), m_large(large)
{
    // An empty caption takes the action's text; only large buttons are wrapped.
    const QString text = caption.isEmpty() ? action->text() : caption;
    setText(large ? wrapCaption(text) : text);
    // Gives the button a findable name, "btn" followed by the action's object name, or no name
    // when the action has none.
    setObjectName(action->objectName().isEmpty() ? QString() : QStringLiteral("btn") + action->objectName());
    // No focus, so clicking a ribbon button does not take keyboard focus away from the window's
    // editors.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    if (large) {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        setMinimumWidth(58);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(16, 16));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // m_action is a QPointer, so a deleted action leaves a button whose clicks do nothing instead
    // of touching freed memory; a disabled action is not triggered either.
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_action && m_action->isEnabled())
            m_action->trigger();
    });
    // Both changed and visibleChanged are followed; follow runs once at the end so the button
    // starts in the action's current state.
    connect(action, &QAction::changed, this, &RibbonButton::follow);
    connect(action, &QAction::visibleChanged, this, &RibbonButton::follow);
    follow();
}

void RibbonButton::follow()
{
    if (!m_action)
        return;
    setEnabled(m_action->isEnabled());
    setIcon(m_action->icon());
    QString tip = m_action->toolTip();
    // The shortcut is appended in the platform's native spelling, so the tip shows, for example,
    // "Guardar (Ctrl+S)".
    if (!m_action->shortcut().isEmpty())
        tip += QStringLiteral(" (") + m_action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
    setToolTip(tip);
    // Compared with visibility relative to the parent, so the button is shown or hidden only when
    // its own state really differs, whether or not the ribbon itself is on screen.
    if (isVisibleTo(parentWidget()) != m_action->isVisible())
        setVisible(m_action->isVisible());
}

// ---------------------------------------------------------------------------------------------

RibbonGroup::RibbonGroup(const QString &caption, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 3, 8, 2);
    outer->setSpacing(1);
    m_items = new QHBoxLayout;
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(2);
    // The button row takes all spare height (stretch 1), which keeps the caption pinned at the
    // bottom of the group.
    outer->addLayout(m_items, 1);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("ribbonGroupCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont small = m_caption->font();
    // The caption is drawn at 85% of the label's default point size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_caption->setFont(small);
    outer->addWidget(m_caption);
}

QString RibbonGroup::caption() const
{
    return m_caption->text();
}

RibbonButton *RibbonGroup::addLargeButton(QAction *action, const QString &caption)
{
    auto *button = new RibbonButton(action, caption, true, this);
    m_items->addWidget(button);
    track(button);
    return button;
}

// Starts a new column at indexes 0, 3, 6 and so on; five actions give a column of three and one of
// two. A missing caption (captions.value past the end) falls back to the action's text. An empty
// action list adds nothing.
QList<RibbonButton *> RibbonGroup::addSmallButtons(const QList<QAction *> &actions, const QStringList &captions)
{
    QList<RibbonButton *> out;
    QVBoxLayout *column = nullptr;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (i % 3 == 0) {
            column = new QVBoxLayout;
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(1);
            m_items->addLayout(column);
        }
        auto *button = new RibbonButton(actions.at(i), captions.value(i), false, this);
        column->addWidget(button);
        track(button);
        out << button;
    }
    // The stretch goes only to the last, possibly short, column, so its buttons stay at the top
    // instead of spreading out.
    if (column)
        column->addStretch(1);
    return out;
}

void RibbonGroup::addSeparator()
{
    auto *line = new QWidget(this);
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kGroupLine);
    line->setPalette(palette);
    line->setContentsMargins(0, 0, 0, 0);
    // The 1-pixel line sits inside a holder with margins. The holder, not a RibbonButton, is
    // recorded in m_entries, so updateVisibility treats it as a separator and starts it hidden.
    auto *holder = new QWidget(this);
    auto *holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(3, 4, 3, 4);
    holderLayout->addWidget(line);
    m_items->addWidget(holder);
    m_entries << holder;
    updateVisibility();
}

void RibbonGroup::track(RibbonButton *button)
{
    m_buttons << button;
    m_entries << button;
    // Each button's visibility change re-runs the separator and group visibility pass.
    connect(button->action(), &QAction::visibleChanged, this, &RibbonGroup::updateVisibility);
    updateVisibility();
}

bool RibbonGroup::hasVisibleButtons() const
{
    for (const RibbonButton *button : m_buttons)
        if (button->action() && button->action()->isVisible())
            return true;
    return false;
}

// Walks buttons and separators in order; only the last separator before a visible button is shown,
// and only if a visible button came earlier. Example: [A shown, sep1, B hidden, sep2, C shown]
// hides sep1 and shows sep2, while leading and trailing separators stay hidden. Button entries are
// left alone here, since each button follows its own action. The group then shows itself only if
// any button is visible and always emits contentChanged so the page and the ribbon can update
// their tabs.
void RibbonGroup::updateVisibility()
{
    // A separator shows only between two visible buttons.
    QWidget *pending = nullptr;
    bool buttonShown = false;
    for (QWidget *entry : std::as_const(m_entries)) {
        auto *button = qobject_cast<RibbonButton *>(entry);
        if (!button) {
            entry->setVisible(false);
            if (buttonShown)
                pending = entry;
        } else if (button->action() && button->action()->isVisible()) {
            if (pending)
                pending->setVisible(true);
            pending = nullptr;
            buttonShown = true;
        }
    }
    const bool show = hasVisibleButtons();
    if (isVisibleTo(parentWidget()) != show)
        setVisible(show);
    emit contentChanged();
}

void RibbonGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(kGroupLine);
    // A vertical divider on the group's right edge, inset 4 pixels at the top and bottom.
    painter.drawLine(width() - 1, 4, width() - 1, height() - 4);
}

// ---------------------------------------------------------------------------------------------

RibbonPage::RibbonPage(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    m_groupsLayout = new QHBoxLayout(this);
    m_groupsLayout->setContentsMargins(4, 2, 4, 2);
    m_groupsLayout->setSpacing(4);
    // A trailing stretch keeps the groups packed to the left.
    m_groupsLayout->addStretch(1);
}

RibbonGroup *RibbonPage::addGroup(const QString &caption)
{
    auto *group = new RibbonGroup(caption, this);
    // Inserting before the trailing stretch, at count()-1, keeps each new group after the previous
    // ones and the stretch last.
    m_groupsLayout->insertWidget(m_groupsLayout->count() - 1, group);
    m_groups << group;
    connect(group, &RibbonGroup::contentChanged, this, &RibbonPage::contentChanged);
    return group;
}

bool RibbonPage::hasVisibleButtons() const
{
    for (const RibbonGroup *group : m_groups)
        if (group->hasVisibleButtons())
            return true;
    return false;
}

// Unlike hasVisibleButtons, this looks at each button's action, which must be both visible and
// enabled.
bool RibbonPage::hasEnabledButtons() const
{
    for (const RibbonGroup *group : m_groups)
        for (const RibbonButton *button : group->buttons())
            if (button->action() && button->action()->isVisible() && button->action()->isEnabled())
                return true;
    return false;
}

// ---------------------------------------------------------------------------------------------

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setStyleSheet(QString::fromLatin1(kStyle));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(6, 0, 10, 0);
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("ribbonCaption"));
    tabRow->addWidget(m_caption);
    outer->addLayout(tabRow);

    m_stack = new QStackedWidget(this);
    // The page area has a fixed height, so switching to a page with fewer groups does not resize
    // the window's layout.
    m_stack->setFixedHeight(94);
    outer->addWidget(m_stack);

    // The bounds check ignores -1 and any index without a page; the tab index matches the stack
    // index because addPage appends to both.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_pages.size()) {
            m_stack->setCurrentIndex(index);
            emit currentPageChanged(index);
        }
    });
}

RibbonPage *Ribbon::addPage(const QString &title)
{
    // The page is appended to m_pages and to the stack before addTab: the first addTab makes tab 0
    // current at once, and the currentChanged handler needs the page to be there already.
    auto *page = new RibbonPage(title, m_stack);
    m_pages << page;
    m_stack->addWidget(page);
    m_tabs->addTab(title);
    connect(page, &RibbonPage::contentChanged, this, &Ribbon::updateTabs);
    updateTabs();
    return page;
}

RibbonPage *Ribbon::page(const QString &title) const
{
    for (RibbonPage *page : m_pages)
        if (page->title() == title)
            return page;
    return nullptr;
}

bool Ribbon::setCurrentPage(int index)
{
    // A page whose tab is hidden cannot be made current.
    if (index < 0 || index >= m_pages.size() || !m_tabs->isTabVisible(index))
        return false;
    m_tabs->setCurrentIndex(index);
    return true;
}

bool Ribbon::showFirstUsablePage()
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->hasEnabledButtons() && setCurrentPage(i))
            return true;
    return false;
}

bool Ribbon::setCurrentPage(const QString &title)
{
    // An unknown title gives a null page and indexOf returns -1, which setCurrentPage rejects.
    return setCurrentPage(m_pages.indexOf(page(title)));
}

int Ribbon::currentPage() const
{
    return m_tabs->currentIndex();
}

QString Ribbon::currentPageTitle() const
{
    // page(int) uses value(), so -1 with no current tab gives null and an empty title.
    const RibbonPage *current = page(currentPage());
    return current ? current->title() : QString();
}

void Ribbon::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString Ribbon::caption() const
{
    return m_caption->text();
}

RibbonButton *Ribbon::buttonFor(const QAction *action) const
{
    for (const RibbonPage *page : m_pages)
        for (const RibbonGroup *group : page->groups())
            for (RibbonButton *button : group->buttons())
                if (button->action() == action)
                    return button;
    return nullptr;
}

bool Ribbon::isPageTabVisible(int index) const
{
    return m_tabs->isTabVisible(index);
}

void Ribbon::setKeepsEmptyPages(bool keep)
{
    m_keepsEmptyPages = keep;
    updateTabs();
}

void Ribbon::updateTabs()
{
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        m_tabs->setTabVisible(int(i), m_keepsEmptyPages || m_pages.at(i)->hasVisibleButtons());
    m_tabs->updateGeometry();
    // A hidden current tab leaves the first visible page showing.
    if (!m_tabs->isTabVisible(m_tabs->currentIndex()))
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->isTabVisible(i)) {
                m_tabs->setCurrentIndex(i);
                break;
            }
}

void Ribbon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Everything above the page stack is filled with the tab-row colour and everything below with
    // the page colour, and edge lines mark the page's top and bottom.
    const int pageTop = m_stack->geometry().top();
    painter.fillRect(QRect(0, 0, width(), pageTop), kTabRow);
    painter.fillRect(QRect(0, pageTop, width(), height() - pageTop), kPage);
    painter.setPen(kPageEdge);
    painter.drawLine(0, pageTop, width(), pageTop);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
