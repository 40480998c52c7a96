/*
 * Supplies the building blocks of the account screens: input fields, captions, error lines, the
 * top bar, pickers, birthday wheels and check boxes. Each function returns a layout description,
 * and the components and listeners are attached later, when its with callback runs on the real
 * node. Those callbacks find children by name, so the names in the layout and in the Find paths
 * must change together. Controls that a form needs afterwards are handed back through handle
 * references, which must stay alive until the element has been built.
 */
#include "app/screens/AccountForm.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/DataPickerAdapterBridge.h"
#include "app/accounts/GenericFormList.h"
#include "app/screens/ScreenLayout.h"
#include "app/ui/widgets/CanvasGroupToggle.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DatePicker.h"
#include "engine/ui/DateWheel.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"

#include <array>

namespace quorin::accountform {

using namespace layout;

namespace {

// Room for seven entries at a time: 42 units against 6 for each; longer lists scroll.
constexpr float sheetListHeight = theme::Units(42);
constexpr float entryHeight = theme::Units(6);
// One value of a wheel: a drag this long moves to the next.
constexpr float wheelStep = theme::Units(4);
constexpr float checkBoxSize = theme::Units(3);
constexpr float checkBoxGap = theme::Units(1.5f);
constexpr int dayText = 93;
constexpr int monthText = 94;
constexpr int yearText = 95;

void Chevron(engine::Node& box, float size, engine::Color colour)
{
    Sketch(box, size, 24, colour).Glyph(4, 4, 16, 16, "▾");
}

void Tick(engine::Node& box, float size, engine::Color colour)
{
    Sketch(box, size, 24, colour).Glyph(2, 2, 20, 20, "✓", true);
}

// Makes a node tappable. A button that is already there is reused, and the action joins its
// existing listeners instead of replacing them.
void OnTap(engine::Node& node, std::function<void()> action)
{
    auto* button = node.GetComponent<engine::Button>();
    if (!button)
        button = &node.AddComponent<engine::Button>();
    button->onClick.AddDesignListener(std::move(action));
}

// One wheel: the value in the middle, its neighbours dimmed above and below.
Element Wheel(const char* name, int caption, engine::DateWheel::Kind kind, int lastYear, int shownYear)
{
    // clang-format off
    return Column().name(name).grow().spacing(theme::Units(0.5f)).align(Align::Top)(
        Text(caption, theme::text::captionSecondary).align(Align::Center).fillWidth(),
        Column().name("wheel").fillWidth().height(3 * wheelStep).align(Align::Center).background(theme::raisedSurface)
                .with([kind, lastYear, shownYear](engine::Node& node) {
                    // The item height equals the height of each of the three labels, and the
                    // column is three steps tall, so one step of a drag matches one row on screen.
                    auto& wheel = node.AddComponent<engine::DateWheel>();
                    wheel.kind = kind;
                    wheel.lastYear = lastYear;
                    wheel.itemHeight = wheelStep;
                    // Find and GetComponent results are dereferenced unchecked, so the three
                    // labels must exist under these names.
                    wheel.previousLabel = *node.Find("previous")->GetComponent<engine::Text>();
                    wheel.label = *node.Find("value")->GetComponent<engine::Text>();
                    wheel.nextLabel = *node.Find("next")->GetComponent<engine::Text>();
                    // The year wheel counts from its firstYear: if that were 1900, a shownYear of
                    // 1990 would select index 90. The day and month wheels ignore shownYear.
                    // Setting the index without notifying keeps this starting position from
                    // passing for a user's choice.
                    if (kind == engine::DateWheel::Kind::Year)
                        wheel.SetIndexWithoutNotify(shownYear - wheel.firstYear);
                })(
            Text("", theme::text::captionSecondary).name("previous").height(wheelStep).align(Align::Center).fillWidth(),
            Text("", theme::text::bodyBold).name("value").height(wheelStep).align(Align::Center).fillWidth(),
            Text("", theme::text::captionSecondary).name("next").height(wheelStep).align(Align::Center).fillWidth()));
    // clang-format on
}

} // namespace

// The cap goes to the input's characterLimit, and changed receives the text on each change.
Element Field(int placeholder, std::size_t cap, std::function<void(const std::string&)> changed,
    engine::InputField::ContentType type)
{
    return Input(placeholder).fillWidth().height(theme::inputHeight).inputType(type).with(
        [cap, changed = std::move(changed)](engine::Node& node) {
            // The input component must already be on the node, as Input is expected to put it
            // there.
            auto& field = *node.GetComponent<engine::InputField>();
            field.characterLimit = cap;
            // The listener gets a copy of changed, because the enclosing lambda is not mutable and
            // its capture is const.
            field.onValueChanged.AddDesignListener(changed);
        });
}

// Starts hidden with its text already set, so a form only has to show it when a check fails.
Element ErrorLine(int textId)
{
    return Text(textId, theme::text::error).fillWidth().hidden();
}

// An empty screen name makes the back button return through the host's own history; any other name
// switches to that screen. The host is looked up at the moment of the tap, not when the bar is
// built.
Element TopBar(int title, std::string screen)
{
    // clang-format off
    return Row().name("top_bar").fillWidth().height(theme::iconButtonSize).spacing(theme::Units(1)).align(Align::Left)(
        IconButton(icons::Back).name("back_button")
            .onClick([screen = std::move(screen)] {
                if (screen.empty())
                    AccountsHost::Current().Back();
                else
                    AccountsHost::Current().ChangeContext(screen);
            }),
        Text(title, theme::text::title).name("title").grow());
    // clang-format on
}

Element Caption(int textId)
{
    return Text(textId, theme::text::bodySecondary).fillWidth();
}

Element Sentence(int textId, theme::TextStyle style)
{
    return Text(textId, style).fillWidth().align(Align::TopLeft);
}

// Looks like an input but opens a picker: a tap on the row calls open. The bound value handle lets
// the form replace the initial "not given" text once a choice is made.
Element PickerField(engine::Handle<engine::Text>& value, std::function<void()> open)
{
    // clang-format off
    return Row().fillWidth().height(theme::inputHeight).padding(theme::inputInset, 0).spacing(theme::Units(1))
            .align(Align::Left).background(theme::raisedSurface)
            .with([open = std::move(open)](engine::Node& node) { OnTap(node, open); })(
        Text(notGivenText, theme::text::body).name("value").grow().singleLine().bind(value),
        Icon(Chevron, theme::iconSize).color(theme::textSecondary));
    // clang-format on
}

// A full-size backdrop with a sheet at its bottom edge, built hidden. The form shows it through
// the CanvasGroupToggle on the root node; a tap on the backdrop or on the close button hides it
// again. Picking an entry does not close it here, so that is left to what configure sets up.
Element PickerSheet(int title, std::function<void(GenericFormList&)> configure)
{
    // clang-format off
    return Column().fill().align(Align::Bottom).background(theme::scrim)
            .with([](engine::Node& node) {
                node.AddComponent<engine::CanvasGroup>();
                auto& sheet = node.AddComponent<CanvasGroupToggle>();
                sheet.Hide();
                // Both close actions outlive this callback, so they keep their own copy of a
                // handle and not a reference to the local variable.
                const engine::Handle<CanvasGroupToggle> shown(sheet);
                const auto close = [shown] { shown->Hide(); };
                OnTap(node, close);
                // The path follows the names given to the sheet, its heading and the button
                // further down.
                OnTap(*node.Find("sheet/heading/picker_close"), close);
            })(
        Column().name("sheet").fillWidth().padding(theme::safeMargin, theme::Units(2)).spacing(theme::Units(1))
                .background(theme::raisedSurface)
                // A tap on the sheet itself stays on it, short of the backdrop.
                .with([](engine::Node& node) { node.AddComponent<engine::Button>(); })(
            Row().name("heading").fillWidth().height(theme::iconButtonSize).align(Align::Left)(
                Text(title, theme::text::heading).name("title").grow(),
                IconButton(icons::Close).name("picker_close")),
            Stack().name("entries").fillWidth().height(sheetListHeight)(
                ListOf<GenericFormList>().with([configure = std::move(configure)](engine::Node& node) {
                    StretchToParent(node);
                    auto& list = *node.GetComponent<GenericFormList>();
                    list.horizontal = false;
                    list.vertical = true;
                    // Must agree with the row height in BuildPickerEntry, or entries would overlap
                    // or leave gaps.
                    list.Params.defaultItemSize = entryHeight;
                    node.AddComponent<engine::Image>().color = theme::invisible;
                    // Runs last, so the caller gets a list that is already set up and may override
                    // these settings.
                    configure(list);
                }))));
    // clang-format on
}

// Builds one row of a picker list onto an existing node. The button gets no action here, and the
// label starts empty; whoever fills the list finds it by the name "text".
void BuildPickerEntry(engine::Node& root)
{
    // clang-format off
    BuildOn(root, Row().name("entry").fillWidth().height(entryHeight).padding(theme::Units(1), 0).align(Align::Left)
            .background(theme::raisedSurface)
            .with([](engine::Node& node) { node.AddComponent<engine::Button>(); })(
        Text("", theme::text::body).name("text").grow().singleLine()));
    // clang-format on
}

// Lays out day, month and year wheels and joins them to one date picker and its adapter. The
// adapter comes back through bridge, which is how a form reaches the chosen date. lastYear is
// given to all three wheels, while shownYear only affects the year wheel.
Element BirthdayWheels(engine::Handle<DataPickerAdapterBridge>& bridge, int lastYear, int shownYear)
{
    using Kind = engine::DateWheel::Kind;
    // clang-format off
    return Row().name("birthday").fillWidth().spacing(theme::Units(1))
            .with([&bridge](engine::Node& node) {
                // The argument is the outer column's name; the DateWheel itself sits on its
                // "wheel" child, as Wheel builds it.
                auto wheel = [&node](const char* name) {
                    return engine::Handle<engine::DateWheel>(
                        *node.Find(std::string(name) + "/wheel")->GetComponent<engine::DateWheel>());
                };
                // Joined while asleep: both wake up with their wheels set.
                engine::Node& joint = node.AddChild("date");
                // The helper node is a child of the row, so without this it would take a place
                // beside the three wheels.
                joint.AddComponent<engine::LayoutElement>().ignoreLayout = true;
                joint.SetActive(false);
                auto& picker = joint.AddComponent<engine::DatePicker>();
                picker.year = wheel("birthday_year");
                picker.month = wheel("birthday_month");
                picker.day = wheel("birthday_day");
                auto& adapter = joint.AddComponent<DataPickerAdapterBridge>();
                adapter.profileInfo = ProfileInfo::Birthday;
                // The adapter gets the same wheels as the picker, so both work on one date.
                adapter.genericFormListYear = picker.year;
                adapter.genericFormListMonth = picker.month;
                adapter.genericFormListDay = picker.day;
                // The forms check a birthday before they keep it.
                adapter.saveData = false;
                joint.SetActive(true);
                bridge = adapter;
            })(
        Wheel("birthday_day", dayText, Kind::Day, lastYear, shownYear),
        Wheel("birthday_month", monthText, Kind::Month, lastYear, shownYear),
        Wheel("birthday_year", yearText, Kind::Year, lastYear, shownYear));
    // clang-format on
}

// Indents a line so that it starts under the check box's text and not under the box: 3 units of
// box plus 1.5 of gap make 4.5.
Element UnderCheckBoxText(Element line)
{
    return Row().fillWidth().align(Align::Left)(Spacer(checkBoxSize + checkBoxGap), std::move(line));
}

// The toggle sits on the whole row, not just on the square, so the label belongs to the control
// too. The form keeps the toggle handle to read or set the state later.
Element CheckBox(int textId, engine::Handle<engine::Toggle>& toggle, std::function<void(bool)> changed)
{
    // clang-format off
    return Row().fillWidth().spacing(checkBoxGap).align(Align::Left).background(theme::invisible)
            .with([&toggle, changed = std::move(changed)](engine::Node& node) {
                auto& box = node.AddComponent<engine::Toggle>();
                // The tick is the toggle's graphic, the part that reflects its state; the square
                // behind it is separate and stays.
                box.graphic = *node.Find("box/tick");
                box.onValueChanged.AddDesignListener(changed);
                toggle = box;
            })(
        Stack().name("box").size(checkBoxSize, checkBoxSize).background(theme::divider)(
            Icon(Tick, checkBoxSize).name("tick").color(theme::accent)),
        Text(textId, theme::text::body).grow());
    // clang-format on
}

} // namespace quorin::accountform
