/*
 * Tests a scrolling list that keeps views for the rows in its viewport and reuses them for other
 * rows. NumberList counts how often a view is created and how often one is filled, which is how
 * the tests tell reuse from rebuilding. Data may be filled before Init, but rows appear only after
 * it. Scrolling then happens by position, by item, over time or by dragging, and the holders are
 * checked for matching items.
 */
#include "UiFixture.h"

#include "engine/ui/ListData.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numeric>

using namespace engine;
using namespace enginetest;

namespace {

// The label is looked up once per holder and kept, so filling a row needs no search. It belongs to
// the row's own tree.
struct NumberHolder : ViewsHolder {
    Text* label { nullptr };
    void CollectViews() override { label = root->GetComponentInChildren<Text>(true); }
};

class NumberList : public RecyclingList<RecyclingListParams, NumberHolder> {
public:
    std::unique_ptr<ListData<int>> Data;
    int created { 0 };
    int fills { 0 };

protected:
    // Data is null until Start has run, so it can't be used before the first frame.
    void Start() override { Data = std::make_unique<ListData<int>>(*this); }
    std::unique_ptr<NumberHolder> CreateViewsHolder(int itemIndex) override
    {
        // Counts new views only; a reused holder does not pass through here.
        ++created;
        return MakeHolderFromTemplate(itemIndex);
    }
    void UpdateViewsHolder(NumberHolder& holder) override
    {
        // Counts each time a holder is given content, new or reused. The holder's itemIndex must
        // already be that of the new item, as the label text is taken from it.
        ++fills;
        holder.label->text = std::to_string((*Data)[holder.itemIndex]);
    }
};

// A 300 x 400 list of 100-unit rows with 10 units between them.
class RecyclingListTest : public UiFixture {
protected:
    static constexpr float itemSize = 100;
    static constexpr float spacing = 10;
    static constexpr float viewportHeight = 400;

    void SetUp() override
    {
        Node& root = LoadScene("Catalogue", [](Node&) {});
        Node& viewport = AddPanel(root, "list", { 195, 422 }, { 300, viewportHeight });
        list = &viewport.AddComponent<NumberList>();
        // Each row needs a Text below its root, or CollectViews finds no label and filling the row
        // fails.
        list->Params.itemTemplate = [](Node& row) { row.AddChild("label").AddComponent<Text>(); };
        list->Params.defaultItemSize = itemSize;
        list->Params.spacing = spacing;
        // This frame runs Start, which creates the Data that Fill uses.
        StepFrames(1);
    }

    void Fill(int count)
    {
        // Each number equals its index, and ExpectConsistentHolders relies on that. Once items are
        // removed from the front the two differ, and labels have to be checked directly.
        std::vector<int> numbers(static_cast<std::size_t>(count));
        std::iota(numbers.begin(), numbers.end(), 0);
        list->Data->InsertItemsAtEnd(std::move(numbers));
    }

    // The visible holders: consecutive items, in order, each showing its item.
    void ExpectConsistentHolders() const
    {
        for (int i = 0; i < list->VisibleItemsCount(); ++i) {
            NumberHolder* holder = list->GetItemViewsHolder(i);
            // A fatal assertion leaves this helper but not the test that called it.
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->label->text, std::to_string(holder->itemIndex));
            if (i > 0) {
                EXPECT_EQ(holder->itemIndex, list->GetItemViewsHolder(i - 1)->itemIndex + 1);
            }
            EXPECT_TRUE(holder->root->activeSelf());
        }
    }

    // The holder's top edge below the viewport's top edge.
    float OffsetFromTop(const NumberHolder& holder) const
    {
        return WorldRect(list->node()).yMax - WorldRect(holder.root.get()).yMax;
    }

    NumberList* list { nullptr };
};

TEST_F(RecyclingListTest, OnlyTheItemsInTheViewportHaveViews)
{
    Fill(20);
    EXPECT_EQ(list->VisibleItemsCount(), 0) << "nothing shows before Init";
    list->Init();
    EXPECT_TRUE(list->IsInitialized());
    // 0..400 shows rows 0 (0-100), 1 (110-210), 2 (220-320) and 3 (330-430).
    EXPECT_EQ(list->VisibleItemsCount(), 4);
    EXPECT_EQ(list->GetItemViewsHolder(0)->itemIndex, 0);
    EXPECT_EQ(list->GetItemViewsHolder(3)->itemIndex, 3);
    ExpectConsistentHolders();
    EXPECT_FLOAT_EQ(OffsetFromTop(*list->GetItemViewsHolder(1)), itemSize + spacing);
    // The normalized position is 1 at the start of the list and 0 at its end.
    EXPECT_FLOAT_EQ(list->GetNormalizedPosition(), 1);
}

TEST_F(RecyclingListTest, HolderCountStaysBoundedWhileTenThousandItemsScrollEndToEnd)
{
    Fill(10000);
    list->Init();
    // 400 / 110 rounds up to 4, and one more row can show when both the first and the last are cut
    // off: a view from 95 to 495 touches rows 0 to 4.
    const int mostVisible = static_cast<int>(std::ceil(viewportHeight / (itemSize + spacing))) + 1;
    const int bound = mostVisible + list->Params.recycleBinCapacity;
    int maxHolders = 0;
    // The content is 10000 * 110 - 10 units long, so a step moves about 2749 units, far more than
    // the viewport, and replaces the visible rows completely.
    for (int step = 0; step <= 400; ++step) {
        list->SetNormalizedPosition(1.0f - static_cast<float>(step) / 400.0f);
        StepFrames(1);
        maxHolders = std::max(maxHolders, list->holderCount());
        ASSERT_LE(list->VisibleItemsCount(), mostVisible);
    }
    EXPECT_LE(maxHolders, bound);
    // A low count over 401 positions proves that holders are reused and not created anew.
    EXPECT_LE(list->created, bound);
    EXPECT_EQ(list->GetItemViewsHolder(list->VisibleItemsCount() - 1)->itemIndex, 9999);
    ExpectConsistentHolders();
    EXPECT_NEAR(list->GetNormalizedPosition(), 0, 1e-4);
}

TEST_F(RecyclingListTest, DraggingRecyclesRowsAndRefillsThem)
{
    Fill(100);
    list->Init();
    // Dragging upwards by 1000 units passes about nine rows of 110; the check below asks for less,
    // so it doesn't depend on the exact resting place.
    driver.Drag(list->node(), 0, 1000, 0.3);
    StepFrames(30);
    EXPECT_GT(list->GetItemViewsHolder(0)->itemIndex, 5);
    EXPECT_LT(list->GetNormalizedPosition(), 1);
    ExpectConsistentHolders();
}

TEST_F(RecyclingListTest, ScrollToPlacesAnItemAtAnOffsetOfTheViewport)
{
    Fill(10000);
    list->Init();
    list->ScrollTo(5000, 0.2f);
    NumberHolder* shown = list->GetItemViewsHolderIfVisible(5000);
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(OffsetFromTop(*shown), 0.2f * viewportHeight, 0.05f);
    ExpectConsistentHolders();

    // Row 0 can't sit halfway down without empty space above it, so the list stops at its start.
    // Likewise the last row can't reach the top edge.
    list->ScrollTo(0, 0.5f);
    EXPECT_NEAR(OffsetFromTop(*list->GetItemViewsHolderIfVisible(0)), 0, 1e-3) << "not past the start";
    list->ScrollTo(9999, 0);
    EXPECT_NEAR(list->GetNormalizedPosition(), 0, 1e-4) << "not past the end";
}

TEST_F(RecyclingListTest, SmoothScrollArrivesOverItsDurationAndADragCutsItShort)
{
    Fill(200);
    list->Init();
    bool done = false;
    // The 0.2 is the same viewport fraction as in ScrollTo, so the row should stop 0.2 * 400 = 80
    // units below the top.
    list->SmoothScrollTo(50, 0.5, 0.2f, 0, [&] { done = true; });
    StepFrames(15);
    EXPECT_TRUE(list->isSmoothScrolling());
    EXPECT_EQ(list->GetItemViewsHolderIfVisible(50), nullptr) << "halfway there";
    StepFrames(15);
    EXPECT_TRUE(done);
    ASSERT_NE(list->GetItemViewsHolderIfVisible(50), nullptr);
    EXPECT_NEAR(OffsetFromTop(*list->GetItemViewsHolderIfVisible(50)), 80, 0.05f);

    list->SmoothScrollTo(150, 1.0);
    StepFrames(10);
    // Ten frames into a scroll of one second it is still running, so it is the drag that ends it.
    driver.Drag(list->node(), 0, 30, 0.1);
    EXPECT_FALSE(list->isSmoothScrolling());
}

TEST_F(RecyclingListTest, AppendingAndRemovingKeepTheViewsInStep)
{
    Fill(3);
    list->Init();
    EXPECT_EQ(list->VisibleItemsCount(), 3);
    const int fillsBefore = list->fills;
    // Three rows end at 320. The fourth spans 330 to 430 and comes into view, while the fifth
    // starts at 440 and gets no view.
    list->Data->InsertItemsAtEnd({ 3, 4, 5 });
    EXPECT_EQ(list->VisibleItemsCount(), 4);
    EXPECT_EQ(list->fills, fillsBefore + 1) << "only the row that came into view was filled";

    // Items 2 to 5 remain, so the first holder has index 0 but shows "2".
    list->Data->RemoveItems(0, 2);
    EXPECT_EQ(list->GetItemsCount(), 4);
    EXPECT_EQ(list->GetItemViewsHolder(0)->label->text, "2");
    EXPECT_EQ(list->GetItemViewsHolder(0)->itemIndex, 0);
    list->Data->ResetItems({ 7, 8, 9, 10, 11 });
    list->Restart();
    ASSERT_EQ(list->VisibleItemsCount(), 4);
    EXPECT_EQ(list->GetItemViewsHolder(0)->label->text, "7");
    EXPECT_FLOAT_EQ(list->GetNormalizedPosition(), 1);
}

} // namespace
