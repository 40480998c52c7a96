/*
 * Taps, drags and sets a dropdown and a group of date wheels, and checks their values, captions
 * and raised events. The fixture's helpers build the controls under the current screen and record
 * each event, so a test can compare the whole sequence and not just the final state. The date test
 * builds its own screen and links the wheels to a picker, which keeps the day within the length of
 * the chosen month.
 */
#include "UiFixture.h"

#include "engine/ui/DatePicker.h"
#include "engine/ui/DateWheel.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

class SelectorsTest : public UiFixture {
protected:
    void SetUp() override
    {
        // The helpers add their nodes to this root. A test that loads another scene has to repoint
        // it before calling them.
        screen = &LoadScene("Form", [](Node&) {});
    }

    Dropdown& AddDropdown(Vec2 center)
    {
        // The open list takes its name from this node, which is why the first test looks for
        // "gender List".
        Node& node = AddPanel(*screen, "gender", center, { 300, 48 });
        auto& dropdown = node.AddComponent<Dropdown>();
        dropdown.captionText = node.AddChild("caption").AddComponent<Text>();
        dropdown.AddOptions({ "Male", "Female", "Other" });
        dropdown.onValueChanged.Add([this](int v) { chosen.push_back(v); });
        return dropdown;
    }

    DateWheel& AddWheel(const std::string& name, DateWheel::Kind kind, float x)
    {
        Node& node = AddPanel(*screen, name, { x, 300 }, { 100, 200 });
        auto& wheel = node.AddComponent<DateWheel>();
        wheel.kind = kind;
        wheel.label = node.AddChild("value").AddComponent<Text>();
        // Stores the wheel's name with the value, so one list shows the order of events across all
        // wheels.
        wheel.onValueChanged.Add([this, name](const std::string& v) { changes.push_back(name + "=" + v); });
        return wheel;
    }

    Node* screen { nullptr };
    std::vector<int> chosen;
    std::vector<std::string> changes;
};

TEST_F(SelectorsTest, ADropdownOpensItsOptionsAndTakesTheOneTapped)
{
    Dropdown& dropdown = AddDropdown({ 195, 600 });
    EXPECT_EQ(dropdown.captionText->text, "Male");
    driver.Tap(dropdown.node());
    ASSERT_TRUE(dropdown.isExpanded());
    ASSERT_EQ(dropdown.rows().size(), 3u);
    EXPECT_LT(WorldRect(*dropdown.rows()[0]).yMax, WorldRect(dropdown.node()).yMin + 1) << "opens below";

    driver.Tap(*dropdown.rows()[2]);
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(dropdown.captionText->text, "Other");
    EXPECT_THAT(chosen, ElementsAre(2));
    // The expanded state is checked right after the tap, but the list's node is looked up only
    // after another frame.
    StepFrames(1);
    EXPECT_EQ(screen->Find("gender List"), nullptr) << "the list is gone";
}

TEST_F(SelectorsTest, APressBesideTheOpenListClosesItWithoutAChoice)
{
    // The dropdown's lower edge is at y 76, too little room for the three rows, so the list has to
    // go above it.
    Dropdown& dropdown = AddDropdown({ 195, 100 });
    driver.Tap(dropdown.node());
    ASSERT_TRUE(dropdown.isExpanded());
    EXPECT_GT(WorldRect(*dropdown.rows()[0]).yMin, WorldRect(dropdown.node()).yMax - 1)
        << "no room below: opens above";
    router.PointerDown({ 20, 800 });
    router.PointerUp({ 20, 800 });
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_TRUE(chosen.empty());
    // Three options have the indexes 0 to 2, so 7 becomes 2. This comes after the check that
    // nothing was chosen, which covers the outside press alone.
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.value(), 2) << "clamped to the options";
}

TEST_F(SelectorsTest, DateWheelsRaiseTheirValueAsTextAndTheDaysFollowTheMonth)
{
    // Built as a screen design builds it: the picker knows its wheels before
    // it wakes up.
    Node& form = LoadScene("Birthday", [this](Node& root) {
        // Must come before the first AddWheel, or the wheels would land on the "Form" screen and
        // the lookups in this form would find nothing.
        screen = &root;
        DateWheel& year = AddWheel("year", DateWheel::Kind::Year, 60);
        year.firstYear = 1950;
        year.lastYear = 2010;
        auto& picker = root.AddComponent<DatePicker>();
        picker.year = year;
        picker.month = AddWheel("month", DateWheel::Kind::Month, 195);
        picker.day = AddWheel("day", DateWheel::Kind::Day, 330);
    });
    DateWheel& year = *form.Find("year")->GetComponent<DateWheel>();
    DateWheel& month = *form.Find("month")->GetComponent<DateWheel>();
    DateWheel& day = *form.Find("day")->GetComponent<DateWheel>();
    EXPECT_EQ(day.dayCount(), 31) << "January 1950";

    EXPECT_TRUE(year.SetValue("1990"));
    // Outside 1950 to 2010, so it is refused and leaves no entry in the recorded changes.
    EXPECT_FALSE(year.SetValue("1800"));
    // A little over four rows takes the month from 01 to 05. Each row passed raises its own event,
    // so the list below has 02, 03, 04 and 05.
    driver.Drag(month.node(), 0, 4 * month.itemHeight + 5, 0.2);
    EXPECT_EQ(month.value(), "05");
    // May has 31 days, so the value is accepted here and becomes too large only when the next drag
    // reaches June.
    day.SetValue("31");
    EXPECT_EQ(day.value(), "31");
    driver.Drag(month.node(), 0, month.itemHeight + 5, 0.1);
    EXPECT_EQ(day.value(), "30") << "June has 30 days";
    EXPECT_EQ(day.label->text, "30");
    // The month's event comes before the day's, because the day is corrected as a result of the
    // month changing.
    EXPECT_THAT(changes,
        ElementsAre(
            "year=1990", "month=02", "month=03", "month=04", "month=05", "day=31", "month=06", "day=30"));

    // Covers each leap year rule: 2000 divides by 400 and is a leap year, 1900 divides by 100 only
    // and is not, 2024 divides by 4.
    EXPECT_EQ(DatePicker::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DatePicker::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DatePicker::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DatePicker::DaysInMonth(2023, 12), 31);
}

} // namespace
