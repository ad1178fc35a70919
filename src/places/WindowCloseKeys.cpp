#include "places/WindowCloseKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace qv {

namespace {

// Sees the Escape presses that no widget of the window took: key presses travel up from the
// focus widget until one accepts them.
class EscapeCloses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                static_cast<QWidget*>(watched)->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void closeWithStandardKeys(QWidget* window, EscapeKey escape) {
    constexpr const char* kName = "closeWindow";
    if (!window || window->findChild<QAction*>(kName, Qt::FindDirectChildrenOnly)) return;
    if (escape == EscapeKey::Closes) window->installEventFilter(new EscapeCloses(window));
    auto* close = new QAction(window);
    close->setObjectName(kName);
    close->setShortcuts(QKeySequence::Close);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
}

} // namespace qv
