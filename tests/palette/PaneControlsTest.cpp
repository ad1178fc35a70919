#include "palette/PaneControls.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

// Stepping a day, a month or a year goes on across the end of the month and of the year, both
// ways, and keeps to the field's range.
TEST(PaneDateEdit, SteppingGoesOnIntoTheNextOrPreviousYear) {
    PaneDateEdit edit;
    edit.setDisplayFormat("yyyy-MM-dd"); // the parts' order fixed, whatever the locale
    using S = QDateTimeEdit::Section;
    const struct Case {
        QDate from;
        S section;
        int steps;
        QDate to;
    } cases[] = {
        {{2026, 12, 15}, S::MonthSection, 1, {2027, 1, 15}},
        {{2026, 1, 15}, S::MonthSection, -1, {2025, 12, 15}},
        {{2026, 12, 31}, S::DaySection, 1, {2027, 1, 1}},
        {{2027, 1, 1}, S::DaySection, -1, {2026, 12, 31}},
        {{2026, 1, 31}, S::MonthSection, 1, {2026, 2, 28}}, // the month's last day
        {{2024, 2, 29}, S::YearSection, 1, {2025, 2, 28}},
        {{2026, 11, 30}, S::MonthSection, 14, {2028, 1, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " by " + std::to_string(c.steps));
        edit.setDate(c.from);
        edit.setCurrentSection(c.section);
        EXPECT_TRUE(edit.stepEnabled() & (c.steps > 0 ? QAbstractSpinBox::StepUpEnabled
                                                      : QAbstractSpinBox::StepDownEnabled));
        edit.stepBy(c.steps);
        EXPECT_EQ(edit.date(), c.to);
    }
    // The arrow key steps the part the cursor is in, here the month of December.
    edit.setDate({2026, 12, 5});
    edit.setCurrentSection(S::MonthSection);
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.date(), QDate(2027, 1, 5));
    // The range still holds.
    edit.setMaximumDate({2027, 1, 10});
    edit.setDate({2026, 12, 20});
    edit.setCurrentSection(S::MonthSection);
    edit.stepBy(1);
    EXPECT_EQ(edit.date(), QDate(2027, 1, 10));
    EXPECT_FALSE(edit.stepEnabled() & QAbstractSpinBox::StepUpEnabled);
}
