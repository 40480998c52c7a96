#include "app/l10n/TextComponent.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/screens/layout/RemotePicture.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quorin::layout;
namespace theme = quorin::theme;
using engine::Node;
using engine::Vec2;

namespace {

// A phone-sized screen; positions are read from its top-left corner, y down,
// as a wireframe is drawn.
class LayoutVocabulary : public ::testing::Test {
protected:
    LayoutVocabulary() { engine::StretchToParent(*root); }

    Node& BuildAndLayOut(const Element& element)
    {
        Node& built = Build(*root, element);
        engine::LayoutRebuilder::Rebuild(*root);
        return built;
    }

    Node& At(std::string_view path) const
    {
        Node* found = root->Find(path);
        if (!found)
            throw std::runtime_error("no node at " + std::string(path));
        return *found;
    }
    Vec2 TopLeft(std::string_view path) const
    {
        const engine::Rect screen = engine::WorldRect(*root);
        const engine::Rect rect = engine::WorldRect(At(path));
        return { rect.xMin - screen.xMin, screen.yMax - rect.yMax };
    }
    Vec2 SizeOf(std::string_view path) const { return engine::RectSize(At(path)); }

    std::unique_ptr<Node> root { std::make_unique<Node>("Screen") };
};

TEST_F(LayoutVocabulary, AColumnStacksItsChildrenInsideItsPaddingWithSpacing)
{
    BuildAndLayOut(
        Column(Free().name("a").size(100, 40), Free().name("b").size(50, 24), PrimaryButton("Go").name("go"),
            Free().name("hidden").size(10, 500).hidden(), Free().name("c").size(80, 16))
            .name("screen")
            .padding(theme::safeMargin, theme::Units(3))
            .spacing(theme::Units(1)));

    EXPECT_EQ(SizeOf("screen"), (Vec2 { 390, 844 })) << "the first element fills the screen";
    EXPECT_EQ(TopLeft("screen/a"), (Vec2 { 16, 24 }));
    EXPECT_EQ(SizeOf("screen/a"), (Vec2 { 100, 40 }));
    EXPECT_EQ(TopLeft("screen/b"), (Vec2 { 16, 72 }));
    // A primary button is as wide as the room inside the margins, 48 high.
    EXPECT_EQ(TopLeft("screen/go"), (Vec2 { 16, 104 }));
    EXPECT_EQ(SizeOf("screen/go"), (Vec2 { 358, theme::buttonHeight }));
    // A hidden child takes no room.
    EXPECT_EQ(TopLeft("screen/c"), (Vec2 { 16, 160 }));
}

TEST_F(LayoutVocabulary, GrowingChildrenAndSpacersShareWhatIsLeftWhateverTheirContent)
{
    BuildAndLayOut(Column(
        Row(Text("a short label").name("narrow").grow(),
            Text("a label with many more words in it").name("wide").grow(), Free().name("fixed").size(90, 40))
            .name("row")
            .fillWidth()
            .height(64),
        Spacer(), Free().name("footer").size(200, 100), Spacer(theme::Units(2)).name("gap"),
        Free().name("under").size(10, 10).grow(3), Spacer())
                       .name("screen"));

    // 390 - 90 fixed leaves 300: 150 each, however long their texts.
    EXPECT_FLOAT_EQ(SizeOf("screen/row/narrow").x, 150);
    EXPECT_FLOAT_EQ(SizeOf("screen/row/wide").x, 150);
    EXPECT_FLOAT_EQ(TopLeft("screen/row/fixed").x, 300);
    // 844 - 64 - 100 - 16 leaves 664 for weights 1 + 3 + 1.
    EXPECT_FLOAT_EQ(TopLeft("screen/footer").y, 64 + 664.0f / 5);
    EXPECT_FLOAT_EQ(SizeOf("screen/gap").y, 16);
    EXPECT_FLOAT_EQ(SizeOf("screen/under").y, 664.0f * 3 / 5);
    EXPECT_FLOAT_EQ(TopLeft("screen/under").y, 64 + 664.0f / 5 + 100 + 16);
}

TEST_F(LayoutVocabulary, AlignmentPlacesChildrenAndFillingTakesTheWholeWidth)
{
    BuildAndLayOut(Column(Free().name("centred").size(100, 20),
        Free().name("right").size(100, 20).alignSelf(Align::Right),
        Free().name("wide").height(20).fillWidth())
                       .name("screen")
                       .align(Align::Center)
                       .padding(theme::safeMargin, 0));

    // The block of 60 units sits in the middle of 844.
    EXPECT_EQ(TopLeft("screen/centred"), (Vec2 { 145, 392 }));
    EXPECT_EQ(TopLeft("screen/right"), (Vec2 { 390 - 16 - 100, 412 }));
    EXPECT_EQ(TopLeft("screen/wide"), (Vec2 { 16, 432 }));
    EXPECT_EQ(SizeOf("screen/wide"), (Vec2 { 358, 20 }));
}

TEST_F(LayoutVocabulary, ALongLabelWrapsInsideItsColumnInsteadOfLeavingIt)
{
    const std::string sentence
        = "While you watch a film or a series, Quorin listens and tells you what is on "
          "screen, product by product, as it plays.";
    BuildAndLayOut(
        Column(Text(sentence, theme::text::body).name("sentence"), Free().name("below").size(10, 10))
            .name("screen")
            .padding(theme::safeMargin, 0));

    const auto& label = *At("screen/sentence").GetComponent<engine::Text>();
    EXPECT_FLOAT_EQ(SizeOf("screen/sentence").x, 358);
    EXPECT_GT(SizeOf("screen/sentence").y, 2 * label.PreferredSize(0).y) << "several lines";
    EXPECT_NEAR(TopLeft("screen/below").y, SizeOf("screen/sentence").y, 0.01);
}

TEST_F(LayoutVocabulary, AStackOverlaysItsChildrenAtTheirAlignmentAndIsAsLargeAsTheLargest)
{
    BuildAndLayOut(Column(
        Stack(Picture().name("poster").size(theme::posterWidth, theme::posterHeight),
            Free().name("badge").size(24, 24).alignSelf(Align::BottomLeft),
            IconButton(icons::Close).name("close").alignSelf(Align::TopRight), Free().name("shade").fill())
            .name("card")
            .padding(theme::Units(1)),
        Free().name("next").size(10, 10))
                       .name("screen"));

    EXPECT_EQ(SizeOf("screen/card"), (Vec2 { 136, 196 }));
    EXPECT_EQ(TopLeft("screen/card/poster"), (Vec2 { 8, 8 }));
    EXPECT_EQ(TopLeft("screen/card/badge"), (Vec2 { 8, 8 + 180 - 24 }));
    EXPECT_EQ(TopLeft("screen/card/close"), (Vec2 { 8 + 120 - 48, 8 }));
    EXPECT_EQ(SizeOf("screen/card/close"), (Vec2 { 48, 48 }));
    EXPECT_EQ(SizeOf("screen/card/shade"), (Vec2 { 120, 180 }));
    EXPECT_EQ(TopLeft("screen/next"), (Vec2 { 0, 196 }));
}

TEST_F(LayoutVocabulary, AnOffsetNodeIsPinnedAndLeftAloneByTheLayoutSoATweenCanMoveIt)
{
    BuildAndLayOut(Column(Free().name("a").size(10, 30),
        Free().name("bar").fillWidth().height(64).alignSelf(Align::Bottom).offset({ 0, -64 }),
        Free().name("b").size(10, 30))
                       .name("screen"));

    EXPECT_EQ(TopLeft("screen/b").y, 30) << "the pinned node takes no room";
    EXPECT_EQ(TopLeft("screen/bar"), (Vec2 { 0, 844 })) << "one bar lower than the bottom edge";
    At("screen/bar").rect().position = { 0, 0 };
    engine::LayoutRebuilder::Rebuild(*root);
    EXPECT_EQ(TopLeft("screen/bar"), (Vec2 { 0, 844 - 64 }));
}

TEST_F(LayoutVocabulary, NodesAreFoundByTheirNamesAndBoundForTheScreensBehaviour)
{
    engine::Handle<engine::InputField> field;
    engine::Handle<Node> results;
    engine::Handle<engine::Text> heading;
    int presses = 0;
    BuildAndLayOut(Column(Text(27, theme::text::heading).bind(heading),
        Input(27).name("search_field").bind(field), Column().name("results").bind(results),
        PrimaryButton(54).name("listen_button").onClick([&] { ++presses; }), Text("unnamed"))
                       .name("home"));

    ASSERT_TRUE(field.alive());
    EXPECT_EQ(&field->node(), &At("home/search_field"));
    EXPECT_EQ(results.getIfAlive(), &At("home/results"));
    EXPECT_EQ(&heading->node(), &At("home/text")) << "an unnamed node goes by its kind";
    EXPECT_EQ(heading->fontSize, theme::headingSize);
    EXPECT_TRUE(heading->bold);
    // Numbered texts come through the text component; literals are set.
    EXPECT_EQ(At("home/text").GetComponent<quorin::TextComponent>()->TextID, 27);
    EXPECT_EQ(At("home/listen_button/label").GetComponent<quorin::TextComponent>()->TextID, 54);
    EXPECT_EQ(root->Find("home")->child(4).GetComponent<engine::Text>()->text, "unnamed");
    EXPECT_EQ(root->Find("home")->child(4).GetComponent<quorin::TextComponent>(), nullptr);

    // Outside a loaded scene the button is not interactable; its event is.
    At("home/listen_button").GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(presses, 1);
}

TEST_F(LayoutVocabulary, MistakesInADesignSayWhereTheyAre)
{
    engine::Handle<engine::Button> button;
    EXPECT_THROW(Build(*root, Column(Text("not a button").name("title").bind(button))), std::logic_error);
    EXPECT_THROW(Build(*root, Text("title").name("title").onClick([] {})), std::logic_error);
}

TEST_F(LayoutVocabulary, AFieldShowsItsPlaceholderUntilSomethingIsTyped)
{
    engine::Handle<engine::InputField> field;
    BuildAndLayOut(
        Column(Input(27).name("search_field").bind(field)).padding(theme::safeMargin, 0).name("s"));

    EXPECT_EQ(SizeOf("s/search_field"), (Vec2 { 358, theme::inputHeight }));
    EXPECT_EQ(field->placeholder.getIfAlive(), &At("s/search_field/placeholder"));
    EXPECT_EQ(&field->textComponent->node(), &At("s/search_field/text"));
    EXPECT_EQ(At("s/search_field/placeholder").GetComponent<engine::Text>()->color, theme::textSecondary);
    // Inside the field's edges, not on them.
    EXPECT_FLOAT_EQ(TopLeft("s/search_field/text").x, 16 + theme::inputInset);
}

TEST_F(LayoutVocabulary, AScrollListFillsTheRoomLeftAndItsContentIsAsLongAsItsItems)
{
    BuildAndLayOut(Column(Free().name("header").height(100).fillWidth(),
        ScrollList(Free().name("item").height(300), Free().height(300), Free().height(300))
            .name("list")
            .spacing(theme::listItemSpacing))
                       .name("screen"));

    EXPECT_EQ(SizeOf("screen/list"), (Vec2 { 390, 744 }));
    auto* scroll = At("screen/list").GetComponent<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->content.getIfAlive(), &At("screen/list/content"));
    EXPECT_EQ(SizeOf("screen/list/content"), (Vec2 { 390, 3 * 300 + 2 * 8 }));
    EXPECT_EQ(SizeOf("screen/list/content/item"), (Vec2 { 390, 300 })) << "items as wide as the list";
}

TEST_F(LayoutVocabulary, APictureShowsItsSkeletonUntilItsPictureArrives)
{
    BuildAndLayOut(
        Column(Picture("https://example.invalid/poster.png").name("poster").size(120, 180)).name("s"));

    const auto* picture = At("s/poster").GetComponent<RemotePicture>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->url(), "https://example.invalid/poster.png");
    EXPECT_FALSE(picture->loaded());
    EXPECT_EQ(At("s/poster").GetComponent<engine::Image>()->color, theme::skeletonLow);
}

TEST_F(LayoutVocabulary, ButtonsTakeTheThemesSizesAndAListHookTakesTheRoomLeft)
{
    engine::Handle<engine::ScrollView> list;
    BuildAndLayOut(
        Column(Row(IconButton(icons::Back).name("back_button"), Spacer(), TextButton("Skip").name("skip"))
                   .name("bar")
                   .fillWidth(),
            ListOf<engine::ScrollView>().bind(list))
            .name("screen"));

    EXPECT_EQ(SizeOf("screen/bar/back_button"), (Vec2 { theme::iconButtonSize, theme::iconButtonSize }));
    EXPECT_EQ(SizeOf("screen/bar/back_button/icon"), (Vec2 { theme::iconSize, theme::iconSize }));
    const float labelWidth = At("screen/bar/skip/label").GetComponent<engine::Text>()->PreferredSize(0).x;
    EXPECT_FLOAT_EQ(SizeOf("screen/bar/skip").x, labelWidth + 2 * theme::Units(2));
    EXPECT_FLOAT_EQ(SizeOf("screen/bar/skip").y, theme::buttonHeight);
    EXPECT_FLOAT_EQ(TopLeft("screen/bar/skip").x, 390 - SizeOf("screen/bar/skip").x);
    ASSERT_TRUE(list.alive());
    EXPECT_EQ(&list->node(), &At("screen/list"));
    EXPECT_EQ(SizeOf("screen/list"), (Vec2 { 390, 844 - 48 }));
}

TEST_F(LayoutVocabulary, ATemplateBuiltOnItsRootJoinsTheRowItIsPlacedIn)
{
    const engine::Template card = [](Node& root) {
        BuildOn(root,
            Column(Picture().name("poster").size(theme::posterWidth, theme::posterHeight),
                Text("Title", theme::text::bodyBold).name("name").singleLine())
                .name("media_card")
                .width(theme::posterWidth)
                .spacing(theme::Units(1)));
    };
    Node& row
        = BuildAndLayOut(Row().name("row").spacing(theme::listItemSpacing).padding(theme::safeMargin, 0));
    engine::Instantiate(card, row);
    engine::Instantiate(card, row);
    engine::LayoutRebuilder::Rebuild(*root);

    ASSERT_EQ(row.childCount(), 2u);
    EXPECT_EQ(row.child(1).name(), "media_card");
    EXPECT_FLOAT_EQ(TopLeft("row/media_card").x, 16);
    EXPECT_FLOAT_EQ(engine::WorldRect(row.child(1)).xMin - engine::WorldRect(row).xMin, 16 + 120 + 8);
    EXPECT_FLOAT_EQ(SizeOf("row/media_card").x, theme::posterWidth);
    EXPECT_FLOAT_EQ(SizeOf("row/media_card/poster").y, theme::posterHeight);
    EXPECT_FLOAT_EQ(TopLeft("row/media_card/name").y, theme::posterHeight + 8);
    EXPECT_FALSE(At("row/media_card/name").GetComponent<engine::Text>()->wrap);
}

TEST_F(LayoutVocabulary, AGridLaysItsCellsRowByRowAndSkeletonsAndPasswordFieldsAreAtHand)
{
    engine::Handle<engine::InputField> password;
    BuildAndLayOut(Column(Grid(Skeleton().name("a"), Skeleton(), Skeleton(), Skeleton(), Skeleton().name("e"))
                              .name("grid")
                              .columns(2, 100, 50)
                              .spacing(theme::Units(1)),
        Input(66).name("password").inputType(engine::InputField::ContentType::Password).bind(password))
                       .name("screen")
                       .padding(theme::safeMargin, 0));

    EXPECT_EQ(TopLeft("screen/grid/a"), (Vec2 { 16, 0 }));
    EXPECT_EQ(SizeOf("screen/grid/a"), (Vec2 { 100, 50 }));
    EXPECT_EQ(TopLeft("screen/grid/e"), (Vec2 { 16, 2 * 58 }));
    EXPECT_EQ(root->Find("screen/grid")->child(1).rect().size, (Vec2 { 100, 50 }));
    EXPECT_FLOAT_EQ(TopLeft("screen/password").y, 3 * 50 + 2 * 8) << "under the grid's three rows";
    EXPECT_EQ(password->contentType, engine::InputField::ContentType::Password);
    EXPECT_NE(At("screen/grid/a").GetComponent<quorin::SkeletHelper>(), nullptr);
    EXPECT_EQ(At("screen/grid/a").GetComponent<engine::Image>()->color, theme::skeletonLow);
}

} // namespace
