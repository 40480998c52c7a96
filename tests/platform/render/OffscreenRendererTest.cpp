/*
 * Builds small scenes, draws them with platform::OffscreenRenderer and compares single pixels or
 * counts of bright pixels with what the layout should give. The fixture loads a 390 x 844 black
 * screen, each drawing test adds nodes to it, and Render then draws the scene as it stands, so a
 * later change needs another Render. Canvas y grows upwards from the bottom edge while image rows
 * count down from the top, which is why row numbers are computed as 844 minus y.
 */
#include "engine/EngineFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "platform/ImageDecoder.h"
#include "platform/render/OffscreenRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>

using namespace engine;
using namespace enginetest;
using Pixel = std::array<std::uint8_t, 4>;

namespace {

const Color black { 0, 0, 0, 1 };
const Color red { 1, 0, 0, 1 };
const Color green { 0, 1, 0, 1 };
const Color blue { 0, 0, 1, 1 };
const Color white { 1, 1, 1, 1 };

// The box is given by its edges, xMin, yMin, xMax, yMax, relative to the parent: { 10, 10, 110, 60
// } is 100 wide and 50 high, not 110 by 60.
Node& AddBlock(Node& parent, const std::string& name, Rect box, Color color)
{
    Node& node = parent.AddChild(name);
    PlaceAt(node, { 0, 0 }, box.min(), box.size());
    node.AddComponent<Image>().color = color;
    return node;
}

// Rows that alternate red and blue, by item index.
class StripeList : public RecyclingList<> {
public:
    std::unique_ptr<ListData<int>> Data;

protected:
    void Awake() override
    {
        // The override replaces the base step, so it is called by hand before Data is bound to
        // this list. The list test fills Data straight after AddComponent, so Data has to exist by
        // the end of Awake.
        ScrollView::Awake();
        Data = std::make_unique<ListData<int>>(*this);
    }
    std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex) override
    {
        return MakeHolderFromTemplate(itemIndex);
    }
    void UpdateViewsHolder(ViewsHolder& holder) override
    {
        // The colour follows the item's value, not its place on screen: 7 is odd and gives blue, 8
        // is even and gives red. The Image is used without a null check, so the item template must
        // add one to the row.
        holder.root->GetComponent<Image>()->color = (*Data)[holder.itemIndex] % 2 == 0 ? red : blue;
    }
};

// One small screen on a black background, drawn at the canvas's own size
// (one pixel per unit).
class OffscreenRendererTest : public EngineFixture {
protected:
    void SetUp() override
    {
        root = &LoadScene("Shot", [](Node& screen) {
            AddBlock(screen, "background", { 0, 0, 390, 844 }, black);
        });
    }

    // Requiring more than 200 in all three channels leaves out the black background, pure red,
    // green or blue, and the faint edge pixels of white glyphs.
    static bool IsBright(const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

    // How many bright pixels the canvas box holds.
    int BrightPixelsIn(const platform::OffscreenRenderer& shot, Rect box) const
    {
        int bright = 0;
        // Flips the box into image rows, with the upper bound excluded. The box { 20, 400, 370,
        // 460 } covers rows 384 to 443 and columns 20 to 369.
        for (int y = static_cast<int>(844 - box.yMax); y < static_cast<int>(844 - box.yMin); ++y)
            for (int x = static_cast<int>(box.xMin); x < static_cast<int>(box.xMax); ++x)
                bright += IsBright(shot.PixelAt(x, y)) ? 1 : 0;
        return bright;
    }

    Node* root { nullptr };
};

TEST_F(OffscreenRendererTest, BlocksAndTexturesLandOnTheirPixels)
{
    AddBlock(*root, "red", { 10, 10, 110, 60 }, red);
    AddBlock(*root, "disc", { 200, 10, 300, 110 }, green).GetComponent<Image>()->shape
        = Image::Shape::Ellipse;
    Node& picture = AddBlock(*root, "picture", { 10, 700, 110, 800 }, white);
    // Drawn at its own size: top-left quarter blue, top-right red, the
    // bottom half the other way round.
    auto checker = std::make_shared<Texture>();
    checker->width = checker->height = 100;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // True when x and y are both in the first half or both in the second. At (10, 10) and
            // (60, 60) the cell is blue; at (60, 10) it is red. Row 0 is the top of the picture.
            const bool blueCell = (x < 50) == (y < 50);
            checker->rgba.insert(checker->rgba.end(),
                { std::uint8_t(blueCell ? 0 : 255), 0, std::uint8_t(blueCell ? 255 : 0), 255 });
        }
    picture.GetComponent<Image>()->texture = checker;
    // The same picture's right half, stretched over a 100 x 100 box.
    Node& half = root->AddChild("half");
    PlaceAt(half, { 0, 0 }, { 200, 700 }, { 100, 100 });
    auto& raw = half.AddComponent<RawImage>();
    raw.texture = checker;
    // The rectangle holds edges in texture fractions, so x runs from 0.5 to 1, which is texture
    // columns 50 to 99. They are stretched to twice their width, leaving red above blue.
    raw.uvRect = { 0.5f, 0, 1, 1 };

    platform::OffscreenRenderer shot(390, 844);
    shot.Render();

    // Samples are taken well inside each area, away from edges where blending could change the
    // exact value.
    EXPECT_EQ(shot.PixelAtCanvas({ 60, 35 }), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(shot.PixelAtCanvas({ 120, 35 }), (Pixel { 0, 0, 0, 255 }));
    EXPECT_EQ(shot.PixelAtCanvas({ 250, 60 }), (Pixel { 0, 255, 0, 255 }));
    // The disc has its centre at (250, 60) and a radius of 50. This point is 47 away on both axes,
    // about 66 in a straight line, so it is inside the box but outside the ellipse.
    EXPECT_EQ(shot.PixelAtCanvas({ 203, 13 }), (Pixel { 0, 0, 0, 255 })) << "the disc's corner stays empty";
    EXPECT_EQ(shot.PixelAtCanvas({ 30, 780 }), (Pixel { 0, 0, 255, 255 })) << "top-left of the picture";
    EXPECT_EQ(shot.PixelAtCanvas({ 90, 780 }), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(shot.PixelAtCanvas({ 90, 720 }), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(shot.PixelAtCanvas({ 220, 780 }), (Pixel { 255, 0, 0, 255 })) << "top of the right half";
    EXPECT_EQ(shot.PixelAtCanvas({ 280, 720 }), (Pixel { 0, 0, 255, 255 }));
}

TEST_F(OffscreenRendererTest, LabelsDrawTheirGlyphsInsideTheirRectangleOnly)
{
    Node& label = root->AddChild("label");
    PlaceAt(label, { 0, 0 }, { 20, 400 }, { 350, 60 });
    auto& text = label.AddComponent<Text>();
    text.text = "Quorin <b>MMMM</b>";
    text.fontSize = 40;
    text.color = white;
    text.alignment = TextAlignment::MiddleLeft;

    platform::OffscreenRenderer shot(390, 844);
    shot.Render();

    const int inside = BrightPixelsIn(shot, { 20, 400, 370, 460 });
    // A loose lower bound: it proves that glyphs were drawn without tying the test to exact font
    // rasterisation.
    EXPECT_GT(inside, 300);
    // The two empty bands stop 5 units short of the label's edges at 400 and 460, so a stray edge
    // pixel does not decide the result, while text spilling further would.
    EXPECT_EQ(BrightPixelsIn(shot, { 0, 300, 390, 395 }), 0);
    EXPECT_EQ(BrightPixelsIn(shot, { 0, 465, 390, 560 }), 0);

    text.alignment = TextAlignment::MiddleRight;
    // The same renderer draws again, so this also shows that a changed alignment is picked up and
    // the earlier layout is not reused unchanged. The 40 units checked on the left were free to
    // hold text in the first frame.
    shot.Render();
    EXPECT_EQ(BrightPixelsIn(shot, { 20, 400, 60, 460 }), 0)
        << "right-aligned text leaves the left end empty";
}

TEST_F(OffscreenRendererTest, ALabelUnchangedBetweenFramesIsLaidOutOnce)
{
    Node& label = root->AddChild("label");
    PlaceAt(label, { 0, 0 }, { 20, 400 }, { 350, 60 });
    label.AddComponent<Text>().text = "same every frame";
    platform::OffscreenRenderer shot(390, 844);
    for (int frame = 0; frame < 5; ++frame)
        shot.Render();
    // The counters add up over the renderer's lifetime: the first frame misses and the other four
    // hit, one lookup per frame for the single label.
    EXPECT_EQ(shot.stats().textCacheMisses, 1u);
    EXPECT_EQ(shot.stats().textCacheHits, 4u);
}

TEST_F(OffscreenRendererTest, FadersDimAndScrollViewsClipTheirContent)
{
    Node& faded = AddBlock(*root, "faded", { 10, 100, 110, 200 }, white);
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;

    Node& viewport = AddBlock(*root, "viewport", { 200, 100, 300, 200 }, black);
    // The position is relative to the viewport, whose bottom is at 100, so this 400-high block
    // reaches from canvas y -200 to 200. The point (250, 50) checked below lies on it and would be
    // green without clipping.
    Node& content = AddBlock(viewport, "content", { 0, -300, 100, 100 }, green);
    auto& scroll = viewport.AddComponent<ScrollView>();
    scroll.content = content;

    platform::OffscreenRenderer shot(390, 844);
    shot.Render();

    const Pixel dimmed = shot.PixelAtCanvas({ 60, 150 });
    // Half-transparent white over black is 255 * 0.5 = 127.5; the tolerance of 2 absorbs rounding.
    EXPECT_NEAR(dimmed[0], 128, 2);
    EXPECT_EQ(shot.PixelAtCanvas({ 250, 150 }), (Pixel { 0, 255, 0, 255 }));
    EXPECT_EQ(shot.PixelAtCanvas({ 250, 50 }), (Pixel { 0, 0, 0, 255 }))
        << "content below the viewport is clipped";
}

TEST_F(OffscreenRendererTest, AListShowsItsRowsAndTheSavedPictureHoldsThem)
{
    Node& viewport = AddBlock(*root, "list", { 0, 244, 390, 644 }, black);
    auto& list = viewport.AddComponent<StripeList>();
    // UpdateViewsHolder colours this Image, so a template without it would make the list
    // dereference null.
    list.Params.itemTemplate = [](Node& row) { row.AddComponent<Image>(); };
    list.Params.defaultItemSize = 100;
    std::vector<int> items(50);
    // Values 0 to 49 equal their indices, so the row colours below can be worked out from the
    // index.
    std::iota(items.begin(), items.end(), 0);
    list.Data->InsertItemsAtEnd(items);
    list.Init();
    // The viewport is 400 high and rows are 100, so four fit. With row 7 at the top it covers y
    // 544 to 644 and row 8 covers 444 to 544; the samples at 600 and 500 fall inside them.
    list.ScrollTo(7);

    platform::OffscreenRenderer shot(390, 844);
    shot.Render();
    // Row 7 (blue) at the top of the viewport, row 8 (red) below it.
    EXPECT_EQ(shot.PixelAtCanvas({ 195, 600 }), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(shot.PixelAtCanvas({ 195, 500 }), (Pixel { 255, 0, 0, 255 }));

    testing_support::TempFolder folder;
    const auto file = folder.path() / "shot.png";
    shot.SavePng(file);
    const std::string bytes = testing_support::ReadFile(file);
    const auto decoded = platform::ImageDecoder::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // Stops the test here on failure, because the pixel reads below would index an empty or short
    // buffer.
    ASSERT_TRUE(decoded.decoded) << decoded.error;
    EXPECT_EQ(decoded.texture.width, 390);
    EXPECT_EQ(decoded.texture.height, 844);
    // Canvas y 600 is image row 244, so the byte offset is (244 * 390 + 195) * 4 = 381420. It is
    // the blue pixel already checked in memory, now read back from the file.
    const std::size_t at = (static_cast<std::size_t>(844 - 600) * 390 + 195) * 4;
    EXPECT_EQ(decoded.texture.rgba[at + 2], 255);
    EXPECT_EQ(decoded.texture.rgba[at + 0], 0);
}

TEST_F(OffscreenRendererTest, WhileItLivesLayoutMeasuresWithTheRealFonts)
{
    EXPECT_EQ(TextMeasurer::Installed(), nullptr);
    {
        // The inner scope ends the renderer's life before the last check. The measurer is
        // installed globally while the renderer exists and has to be gone afterwards, or later
        // tests would measure with it.
        platform::OffscreenRenderer shot(39, 84);
        EXPECT_NE(TextMeasurer::Installed(), nullptr);
        const Vec2 wide = TextMeasurer::Current().Measure({ { "MMMM", {} } }, 0, 1);
        const Vec2 narrow = TextMeasurer::Current().Measure({ { "iiii", {} } }, 0, 1);
        // A measurer that gave each character the same width would return equal values for the two
        // four-letter strings.
        EXPECT_GT(wide.x, narrow.x * 2) << "real glyph widths, not an average";
    }
    EXPECT_EQ(TextMeasurer::Installed(), nullptr);
}

} // namespace
