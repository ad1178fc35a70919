#include "PanePlaces.h"

#include "alarms/AlarmsPane.h"
#include "almanac/AlmanacPane.h"
#include "distance/DistancePane.h"
#include "locations/LocationsPane.h"
#include "map/MapPane.h"
#include "schedules/SchedulesPane.h"
#include "weather/WeatherPane.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qv;

namespace {

// A pane made for the test, held by whatever owns it, and its view.
struct MadePane {
    std::shared_ptr<void> owner;
    QWidget* view;
};
template <typename Pane> MadePane made(std::shared_ptr<Pane> pane) {
    pane->preparePane();
    QWidget* view = pane->view();
    return {std::move(pane), view};
}

struct PaneCase {
    const char* name;
    std::function<MadePane(PanePlaces&)> make;
};
const PaneCase kPanes[] = {
    {"Almanac",
     [](PanePlaces& p) { return made(std::make_shared<AlmanacPane>(*p.gazetteer, *p.defaults)); }},
    {"Schedules",
     [](PanePlaces& p) {
         return made(std::make_shared<SchedulesPane>(*p.gazetteer, p.defaults.get()));
     }},
    {"Alarms",
     [](PanePlaces& p) {
         return made(
             std::make_shared<AlarmsPane>([](const QString& key) { return key; }, *p.gazetteer));
     }},
    {"Distance", [](PanePlaces& p) { return made(std::make_shared<DistancePane>(*p.gazetteer)); }},
    {"Weather",
     [](PanePlaces& p) {
         return made(std::make_shared<WeatherPane>(p.gazetteer.get(), p.defaults.get()));
     }},
    {"Locations",
     [](PanePlaces& p) { return made(std::make_shared<LocationsPane>(*p.gazetteer)); }},
    {"Map", [](PanePlaces& p) { return made(std::make_shared<MapPane>(*p.gazetteer)); }},
};

// What a screen reader hears as the control's name.
QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

bool takesTab(const QWidget* w, const QWidget* window) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() &&
           !w->focusProxy();
}
// A group of buttons of which one is chosen is one Tab stop, at the chosen one.
bool isTabStop(const QWidget* w, const QWidget* window) {
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    const bool otherOfGroup = button && button->group() && button->group()->exclusive() &&
                              button->group()->checkedButton() && !button->isChecked();
    return takesTab(w, window) && !otherOfGroup;
}

// Shows the view in a window of its own, as the palette does.
struct Shown {
    explicit Shown(QWidget* view) {
        window.resize(900, 700);
        view->setParent(&window);
        view->resize(window.size());
        window.show();
        [&] { ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)); }();
    }
    ~Shown() {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setParent(nullptr);
    }
    QWidget window;
};

// Makes each pane in turn and shows its view, as the palette does.
void forEachPane(const std::function<void(QWidget* view, QWidget* window)>& check) {
    for (const PaneCase& c : kPanes) {
        SCOPED_TRACE(c.name);
        PanePlaces places;
        MadePane pane = c.make(places);
        Shown shown(pane.view);
        check(pane.view, &shown.window);
    }
}

// Every control of every pane has a name a screen reader can say.
TEST(PaneAccess, EveryControlHasAnAccessibleName) {
    forEachPane([](QWidget* view, QWidget* window) {
        for (QWidget* w : view->findChildren<QWidget*>()) {
            if (!takesTab(w, window)) continue;
            EXPECT_FALSE(spokenName(w).trimmed().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    });
}

// Tab visits each control once, in the order of the layout, a table as one stop.
TEST(PaneAccess, TabFollowsTheLayoutAndATableIsOneStop) {
    forEachPane([](QWidget* view, QWidget* window) {
        QList<QWidget*> controls;
        for (QWidget* w : view->findChildren<QWidget*>())
            if (isTabStop(w, window)) controls << w;
        ASSERT_FALSE(controls.isEmpty());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* first = view->nextInFocusChain();
        while (!takesTab(first, window))
            first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        for (int i = 0; i < controls.size() + 3; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (visited.contains(focus)) break;
            visited << focus;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        std::string order;
        for (QWidget* w : visited)
            order += std::string(w->metaObject()->className()) + ":" + spokenName(w).toStdString() +
                     " @" + std::to_string(w->mapTo(window, QPoint()).x()) + "," +
                     std::to_string(w->mapTo(window, QPoint()).y()) + "\n";
        EXPECT_EQ(visited.size(), controls.size()) << order;
        for (qsizetype i = 1; i < visited.size(); ++i) {
            const QRect a(visited[i - 1]->mapTo(window, QPoint()), visited[i - 1]->size());
            const QRect b(visited[i]->mapTo(window, QPoint()), visited[i]->size());
            const bool above = b.bottom() < a.top();
            const bool sameRowLeft =
                b.top() <= a.bottom() && b.bottom() >= a.top() && b.right() < a.left();
            EXPECT_FALSE(above || sameRowLeft) << "stop " << i << " goes back:\n" << order;
        }
    });
}

// The Map pane's controls fit the palette's first width with room to spare, so a larger font (a
// desktop's 11-point one against the toolkit's 9) or a wider style does not push them behind a
// scroll bar.
TEST(PaneAccess, TheMapPaneFitsThePalettesWidthInALargerFont) {
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(larger.pointSizeF() * 11.0 / 9.0);
    QApplication::setFont(larger);
    PanePlaces places;
    MadePane pane = kPanes[std::size(kPanes) - 1].make(places);
    ASSERT_STREQ(kPanes[std::size(kPanes) - 1].name, "Map");
    EXPECT_LE(pane.view->minimumSizeHint().width(), 720);
    QApplication::setFont(usual);
}

} // namespace
