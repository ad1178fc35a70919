#include "places/PageButtons.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace qv {

namespace {

// Which of a page's action and button heard first of a change of its checked state.
enum class Order { None, ActionFirst, ButtonFirst };

void step(QActionGroup* pages, int by) {
    const QList<QAction*> items = pages->actions();
    if (items.isEmpty()) return;
    const qsizetype at = items.indexOf(pages->checkedAction());
    const qsizetype n = items.size();
    // From no page, forward goes to the first and back to the last.
    const qsizetype next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    items[next]->trigger();
}

void addStepKeys(QWidget* window, QActionGroup* pages, int by,
                 std::initializer_list<QKeySequence> keys) {
    auto* item = new QAction(window);
    item->setShortcuts(QList<QKeySequence>(keys));
    QObject::connect(item, &QAction::triggered, pages, [pages, by] { step(pages, by); });
    window->addAction(item);
}

} // namespace

void makePageButtons(QToolBar* toolbar, QActionGroup* pages, QWidget* window) {
    for (QAction* page : pages->actions()) {
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(page));
        if (!button) continue;
        // A toolbar's buttons take no focus of their own; these are the only way to a page
        // for someone without a mouse.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(page->text().remove(u'&'));
        // A button toggled by itself (a reader's "Toggle") checks its action without triggering
        // it. A click or the program checks the action first, which then checks the button; a
        // toggle checks the button first, which then checks the action. Told apart by which of
        // the two hears of it first, the toggle chooses the page as a click would, and one that
        // would uncheck the page shown is undone.
        auto order = std::make_shared<Order>();
        QObject::connect(page, &QAction::toggled, button, [order] {
            *order = *order == Order::ButtonFirst ? Order::None : Order::ActionFirst;
        });
        QObject::connect(button, &QAbstractButton::toggled, page, [page, order](bool on) {
            if (*order != Order::ActionFirst) {
                *order = Order::ButtonFirst;
                return;
            }
            *order = Order::None;
            if (on)
                emit page->triggered(true);
            else
                page->setChecked(true);
        });
    }
    addStepKeys(window, pages, +1,
                {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    addStepKeys(window, pages, -1,
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
}

} // namespace qv
