#pragma once
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;
class RibbonGroup;

// A ribbon button bound to one action: a click triggers it; the action's enabled state,
// visibility, icon and tool tip follow it. The caption may carry its own "&" accelerator.
class RibbonButton : public QToolButton {
    Q_OBJECT
public:
    RibbonButton(QAction *action, const QString &caption, bool large, QWidget *parent = nullptr);
    QAction *action() const { return m_action; }
    bool isLarge() const { return m_large; }

private:
    void follow();
    QPointer<QAction> m_action;
    bool m_large;
};

// One page (tab) of the ribbon: groups side by side, left to right.
class RibbonPage : public QWidget {
    Q_OBJECT
public:
    RibbonPage(const QString &title, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    RibbonGroup *addGroup(const QString &caption);
    QList<RibbonGroup *> groups() const { return m_groups; }
    bool hasVisibleButtons() const;
    // A visible button whose action is enabled: the page has something to click.
    bool hasEnabledButtons() const;

signals:
    void contentChanged();

private:
    QString m_title;
    QHBoxLayout *m_groupsLayout;
    QList<RibbonGroup *> m_groups;
};

// A captioned group of buttons: large buttons (icon over a caption of up to two lines) and
// columns of up to three small ones. It hides itself while none of its buttons is visible.
class RibbonGroup : public QWidget {
    Q_OBJECT
public:
    RibbonGroup(const QString &caption, QWidget *parent = nullptr);
    QString caption() const;
    RibbonButton *addLargeButton(QAction *action, const QString &caption = QString());
    // Small buttons stacked three to a column, in order.
    QList<RibbonButton *> addSmallButtons(const QList<QAction *> &actions, const QStringList &captions = {});
    void addSeparator();
    QList<RibbonButton *> buttons() const { return m_buttons; }
    bool hasVisibleButtons() const;

signals:
    void contentChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void track(RibbonButton *button);
    void updateVisibility();
    QHBoxLayout *m_items;
    QLabel *m_caption;
    QList<RibbonButton *> m_buttons;
    QList<QWidget *> m_entries;   // buttons and separators in order
};

// The program's ribbon, dark-themed: a row of page tabs with the caption at the right, then
// the current page's groups. Pages without any visible button hide their tab, unless the
// ribbon keeps every page (setKeepsEmptyPages): the main window's pages are named places the
// program switches to whatever commands they hold.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    RibbonPage *addPage(const QString &title);
    int pageCount() const { return m_pages.size(); }
    RibbonPage *page(int index) const { return m_pages.value(index); }
    RibbonPage *page(const QString &title) const;

    // Makes the page current; false (and no change) when there is no such page or it shows
    // no button.
    bool setCurrentPage(const QString &title);
    bool setCurrentPage(int index);
    // Makes the first page with a command that can be used now current; false (and no change)
    // when no page has one.
    bool showFirstUsablePage();
    int currentPage() const;
    QString currentPageTitle() const;

    void setCaption(const QString &caption);
    QString caption() const;

    // The button showing an action, the first if several do.
    RibbonButton *buttonFor(const QAction *action) const;
    bool isPageTabVisible(int index) const;
    void setKeepsEmptyPages(bool keep);

signals:
    void currentPageChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateTabs();
    QTabBar *m_tabs;
    QLabel *m_caption;
    QStackedWidget *m_stack;
    QList<RibbonPage *> m_pages;
    bool m_keepsEmptyPages = false;
};
