/*
 * Exercises toggles and text fields through simulated taps, typing, pasting and key presses, then
 * compares what the controls store, what they display and what their listeners hear. SetUp loads
 * an empty form, and each test adds the controls it needs before it drives them. Keys and pasted
 * text go to whichever field has the focus, so the order of taps decides where they land.
 */
#include "UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

class ControlsTest : public UiFixture {
protected:
    void SetUp() override
    {
        screen = &LoadScene("Form", [](Node&) {});
    }

    // The mark child is the toggle's graphic, active while the toggle is on and inactive while it
    // is off, which lets a test check the visible state as well as the stored one.
    Toggle& AddToggle(const std::string& name, float x, ToggleGroup* group)
    {
        Node& node = AddPanel(*screen, name, { x, 100 }, { 40, 40 });
        Node& mark = node.AddChild("mark");
        auto& toggle = node.AddComponent<Toggle>();
        toggle.graphic = mark;
        toggle.SetGroup(group);
        return toggle;
    }

    // Fields share one x and are 48 units high, so two of them need y values at least that far
    // apart for a tap to hit the intended one.
    InputField& AddField(const std::string& name, float y)
    {
        Node& node = AddPanel(*screen, name, { 195, y }, { 300, 48 });
        Node& label = node.AddChild("text");
        Node& hint = node.AddChild("placeholder");
        auto& field = node.AddComponent<InputField>();
        field.textComponent = label.AddComponent<Text>();
        field.placeholder = hint;
        return field;
    }

    Node* screen { nullptr };
};

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn)
{
    auto& group = screen->AddComponent<ToggleGroup>();
    Toggle& first = AddToggle("first", 50, &group);
    Toggle& second = AddToggle("second", 150, &group);
    std::vector<std::string> changes;
    first.onValueChanged.Add([&](bool on) { changes.push_back(on ? "first on" : "first off"); });
    second.onValueChanged.Add([&](bool on) { changes.push_back(on ? "second on" : "second off"); });

    driver.Tap(first.node());
    driver.Tap(second.node());
    EXPECT_FALSE(first.isOn());
    EXPECT_TRUE(second.isOn());
    EXPECT_FALSE(first.graphic->activeSelf());
    EXPECT_TRUE(second.graphic->activeSelf());

    // Tapping the toggle that is already on changes nothing while the group forbids switching off,
    // and the listeners stay silent: the list below has no fourth entry.
    driver.Tap(second.node());
    EXPECT_TRUE(second.isOn()) << "the last toggle on stays on";
    EXPECT_THAT(changes, ElementsAre("first on", "first off", "second on"));

    group.allowSwitchOff = true;
    driver.Tap(second.node());
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ControlsTest, TypedTextReachesTheFocusedFieldAndEndsWhenFocusLeaves)
{
    InputField& name = AddField("name", 600);
    InputField& other = AddField("other", 500);
    std::vector<std::string> values;
    std::vector<std::string> ended;
    name.onValueChanged.Add([&](const std::string& v) { values.push_back(v); });
    name.onEndEdit.Add([&](const std::string& v) { ended.push_back(v); });

    EXPECT_TRUE(name.placeholder->activeSelf());
    driver.Type("Form/name", "Ana");
    EXPECT_TRUE(name.isFocused());
    EXPECT_EQ(name.text(), "Ana");
    EXPECT_EQ(name.textComponent->text, "Ana");
    EXPECT_FALSE(name.placeholder->activeSelf());
    EXPECT_THAT(values, ElementsAre("Ana"));

    // Backspace leaves "An", and the paste goes in at the caret behind it. The angle brackets must
    // survive both in the stored text and on screen.
    driver.PressKey(Key::Backspace);
    driver.Paste("ïs <b>");
    EXPECT_EQ(name.text(), "Anïs <b>");
    EXPECT_FALSE(name.textComponent->richText) << "typed markup shows as typed";

    driver.Tap(other.node());
    EXPECT_FALSE(name.isFocused());
    EXPECT_TRUE(other.isFocused());
    EXPECT_THAT(ended, ElementsAre("Anïs <b>"));
    // The paste names no field, so it shows that the focus has really moved: the x lands in the
    // other field and the first keeps its text.
    driver.Paste("x");
    EXPECT_EQ(name.text(), "Anïs <b>");
    EXPECT_EQ(other.text(), "x");
}

TEST_F(ControlsTest, EditingKeysMoveByWholeCharacters)
{
    InputField& field = AddField("field", 600);
    // In UTF-8 the ñ takes two bytes. Left puts the caret between ñ and b, and Backspace has to
    // take both bytes to leave "ab"; Home and Delete then remove the a.
    driver.Type(field.node(), "añb");
    driver.PressKey(Key::Left);
    driver.PressKey(Key::Backspace);
    EXPECT_EQ(field.text(), "ab");
    driver.PressKey(Key::Home);
    driver.PressKey(Key::Delete);
    EXPECT_EQ(field.text(), "b");
    driver.PressKey(Key::End);
    // The byte 0xff can't occur in UTF-8, so it turns into U+FFFD, which is the three bytes EF BF
    // BD; the newline leaves no trace.
    driver.Paste("\xff\n!");
    EXPECT_EQ(field.text(), "b\xEF\xBF\xBD!") << "bad bytes are replaced and control characters dropped";
    driver.PressKey(Key::Return);
    EXPECT_FALSE(field.isFocused());
}

TEST_F(ControlsTest, ContentTypesLimitsAndPasswordsShapeWhatIsKept)
{
    struct Case {
        InputField::ContentType type;
        std::size_t limit;
        const char* typed;
        const char* kept;
        const char* shown;
    };
    // A limit of 0 means no limit, as the first case keeps all 11 characters. The limit counts
    // characters, not bytes: "ñand" is four characters but five bytes. A minus is kept only in
    // front, a second decimal separator is dropped, and a password stays readable in text() while
    // the label shows one asterisk per character.
    const Case cases[] = {
        { InputField::ContentType::Standard, 0, "hello there", "hello there", "hello there" },
        { InputField::ContentType::Standard, 4, "ñandú", "ñand", "ñand" },
        { InputField::ContentType::IntegerNumber, 0, "-12a3-", "-123", "-123" },
        { InputField::ContentType::DecimalNumber, 0, "3,5.2", "3,52", "3,52" },
        { InputField::ContentType::EmailAddress, 0, "a b@c.es", "ab@c.es", "ab@c.es" },
        { InputField::ContentType::Password, 0, "sécret", "sécret", "******" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        InputField& field = AddField("field", 300);
        field.contentType = c.type;
        field.characterLimit = c.limit;
        driver.Type(field.node(), c.typed);
        EXPECT_EQ(field.text(), c.kept);
        EXPECT_EQ(field.textComponent->text, c.shown);
        // The next case puts its field at the same spot under the same name, so the finished one
        // is hidden and renamed first.
        field.node().SetActive(false);
        field.node().SetName("done");
    }
}

TEST_F(ControlsTest, SettingTextFromCodeNotifiesOnlyWhenAsked)
{
    InputField& field = AddField("field", 600);
    int changes = 0;
    field.onValueChanged.Add([&](const std::string&) { ++changes; });
    field.SetTextWithoutNotify("quiet");
    field.SetText("loud");
    field.SetText("loud");
    // The single change is the first SetText: the quiet call skips the listeners, and setting
    // "loud" again alters nothing.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field.textComponent->text, "loud");
}

} // namespace
