#include "PanePlaces.h"

#include "alarms/AlarmsPane.h"
#include "distance/DistancePane.h"
#include "places/GazetteerSelectSheet.h"
#include "schedules/SchedulesPane.h"
#include "weather/WeatherPane.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qv;

namespace {

// A pane with a "+" that adds a place, made for the test, and that button.
struct AddingPane {
    std::shared_ptr<QObject> pane;
    QWidget* view;
    const char* addButton; // its object name
};
template <typename Pane> AddingPane adding(std::shared_ptr<Pane> pane, const char* addButton) {
    pane->preparePane();
    QWidget* view = pane->view();
    return {std::move(pane), view, addButton};
}

struct AddCase {
    const char* name;
    std::function<AddingPane(PanePlaces&)> make;
};
const AddCase kAddingPanes[] = {
    {"Schedules",
     [](PanePlaces& p) {
         return adding(std::make_shared<SchedulesPane>(*p.gazetteer, p.defaults.get()),
                       "addButton");
     }},
    {"Alarms",
     [](PanePlaces& p) {
         return adding(
             std::make_shared<AlarmsPane>([](const QString& key) { return key; }, *p.gazetteer),
             "addLocation");
     }},
    {"Distance",
     [](PanePlaces& p) {
         return adding(std::make_shared<DistancePane>(*p.gazetteer), "addLocation");
     }},
    {"Weather",
     [](PanePlaces& p) {
         return adding(std::make_shared<WeatherPane>(p.gazetteer.get(), p.defaults.get()),
                       "addLocation");
     }},
};

// The selection sheets open on a window.
QList<GazetteerSelectSheet*> openSheets(QWidget* window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<GazetteerSelectSheet*> open;
    for (GazetteerSelectSheet* sheet : window->findChildren<GazetteerSelectSheet*>())
        if (sheet->isVisible()) open << sheet;
    return open;
}

} // namespace

// A double click on "+" opens one sheet; once it is closed, "+" opens the next one; a sheet still
// open when its pane goes is closed with it.
TEST(AddPlace, OneSheetAtATimeClosedWithItsPane) {
    for (const AddCase& c : kAddingPanes) {
        SCOPED_TRACE(c.name);
        PanePlaces places;
        AddingPane made = c.make(places);
        QWidget window;
        made.view->setParent(&window);
        window.show();
        auto* add = made.view->findChild<QPushButton*>(made.addButton);
        ASSERT_TRUE(add);

        // Both clicks reach the button before the first sheet shows.
        add->click();
        add->click();
        QList<GazetteerSelectSheet*> sheets = openSheets(&window);
        ASSERT_EQ(sheets.size(), 1);
        sheets.first()->cancelButtonAction();
        EXPECT_TRUE(openSheets(&window).isEmpty());

        add->click();
        sheets = openSheets(&window);
        ASSERT_EQ(sheets.size(), 1);
        const QPointer<GazetteerSelectSheet> left = sheets.first();
        made.view->setParent(nullptr); // the pane owns its view
        made.pane.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!left || !left->isVisible());
    }
}
