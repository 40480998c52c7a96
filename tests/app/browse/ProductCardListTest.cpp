/*
 * Fills product card lists built by hand and checks the number, order and size of their cards, the
 * heading, and the removal of cards. NewList wires a list with a title, a content node and both
 * card templates; Products makes numbered products, and Cards reads the cards back from the
 * content node. Successive Fill calls add to the same list until Clear empties it. Because the
 * products are numbered, a card's guid tells which product it came from.
 */
#include "FavouritesFixture.h"

#include "app/browse/ProductCard.h"
#include "app/browse/ProductCardList.h"
#include "app/records/TVSeriesChapterData.h"
#include "app/screens/ProductCardTemplate.h"

#include "engine/Scenes.h"
#include "engine/ui/Text.h"

#include <variant>

namespace {

using quorin::ProductCard;
using quorin::ProductCardList;
namespace DataSchemes = quorin::DataSchemes;

class ProductCardListTest : public apptest::FavouritesFixture {
protected:
    // Each list gets a kept node of its own, named list1, list2 and so on, so several lists can
    // stand side by side in one test. Both templates are set and only the flag differs, which
    // leaves the choice to the list.
    ProductCardList& NewList(bool favourites)
    {
        engine::Node& node = engine::Scenes::CreateKeptNode("list" + std::to_string(++m_lists));
        auto& list = node.AddComponent<ProductCardList>();
        engine::Node& title = node.AddChild("title");
        list.listTitle = title.AddComponent<engine::Text>();
        // A marker text: as long as it is there, Fill has not touched the heading.
        list.listTitle->text = "heading of the design";
        list.content = node.AddChild("content");
        list.productCardTemplate = quorin::BuildProductCard;
        list.productCardFavouritesTemplate = quorin::BuildProductCardFavourites;
        list.isFavouriteProductCardList = favourites;
        return list;
    }

    // Numbers run from the first up to, but not including, from + count: Products(2, 3) gives 2, 3
    // and 4. A count of 0 gives an empty batch.
    static std::vector<DataSchemes::ProductData> Products(int from, int count)
    {
        std::vector<DataSchemes::ProductData> products;
        for (int i = from; i < from + count; ++i)
            products.push_back(Product(i));
        return products;
    }

    // The cards in the list's content, in order.
    static std::vector<const ProductCard*> Cards(const ProductCardList& list)
    {
        // Nodes waiting to be destroyed can still be among the children, so they are left out. A
        // child without a ProductCard is kept as null, and the test that walks the cards checks
        // for that.
        std::vector<const ProductCard*> cards;
        for (const engine::Node* node : list.content->children())
            if (!node->destroyPending())
                cards.push_back(node->GetComponent<ProductCard>());
        return cards;
    }

    int m_lists { 0 };
};

TEST_F(ProductCardListTest, EachFillAppendsCardsFromTheTemplateItsDesignChoseAndAnEmptyOneHidesIt)
{
    // One entry in batches is the size of one Fill, and cards is the total expected after the last
    // of them.
    struct Case {
        bool favourites;
        std::vector<int> batches;
        std::size_t cards;
        bool shown;
    };
    // In the second case the first Fill brings products 0 and 1 and the next one 2, 3 and 4, which
    // makes five cards.
    const std::vector<Case> cases {
        { false, { 3 }, 3, true },
        { true, { 2, 3 }, 5, true },
        { false, { 0 }, 0, false },
    };
    for (const Case& c : cases) {
        ProductCardList& list = NewList(c.favourites);
        int from = 0;
        for (int count : c.batches) {
            list.Fill(Products(from, count), std::monostate {}, {});
            from += count;
        }
        app.Run(0.2);
        const auto cards = Cards(list);
        ASSERT_EQ(cards.size(), c.cards) << c.favourites;
        EXPECT_EQ(list.node().activeSelf(), c.shown) << c.favourites << " " << c.batches.size();
        // The card's width shows which of the two templates built it.
        const float width = c.favourites ? quorin::favouritePictureSize : quorin::productPictureSize;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            ASSERT_NE(cards[i], nullptr);
            // The batches number their products without a gap, so card i must carry product i. A
            // second batch placed before the first, or one replacing it, would fail here.
            EXPECT_EQ(cards[i]->productData().guid, Product(static_cast<int>(i)).guid);
            EXPECT_FLOAT_EQ(cards[i]->node().rect().size.x, width) << "card " << i;
        }
        EXPECT_EQ(list.listTitle->text, "heading of the design") << "a list without media keeps its heading";
    }
}

TEST_F(ProductCardListTest, AListOfAMediaIsTitledWithItsTitleFromTheService)
{
    const service::Catalogue& catalogue = apptest::DemoCatalogue(0);
    const auto episode = std::find_if(catalogue.media.begin(), catalogue.media.end(),
        [](const service::MediaRecord& media) { return media.type == service::MediaType::Episode; });
    ASSERT_NE(episode, catalogue.media.end());
    const auto series = std::find_if(catalogue.media.begin(), catalogue.media.end(),
        [&](const service::MediaRecord& media) { return media.guid == episode->seriesGuid; });
    ASSERT_NE(series, catalogue.media.end());
    DataSchemes::TVSeriesChapterData record;
    record.guid = episode->guid;
    record.title = episode->title;
    // The record names its series only by guid, so the series' title has to be looked up through
    // the service.
    record.tv_series = episode->seriesGuid;

    ProductCardList& list = NewList(false);
    list.Fill(Products(0, 2), record, {});
    // The title arrives later, so the test waits for the marker text to give way.
    ASSERT_TRUE(app.RunUntil([&] { return list.listTitle->text != "heading of the design"; }, 5));
    EXPECT_EQ(list.listTitle->text, series->title) << "an episode's list bears its series' title";
}

TEST_F(ProductCardListTest, CardsGoOneByOneOrAllTogether)
{
    ProductCardList& list = NewList(true);
    list.Fill(Products(0, 4), std::monostate {}, {});
    app.Run(0.2);
    EXPECT_TRUE(list.Remove(Product(1).guid.value()));
    EXPECT_FALSE(list.Remove("no-such-product"));
    // The count must already be right in the same frame as the removal; the frame run afterwards
    // is for the nodes.
    EXPECT_EQ(list.CardCount(), 3);
    app.RunFrames(1);
    const auto left = Cards(list);
    ASSERT_EQ(left.size(), 3u);
    // Products 0, 2 and 3 are left, so the second card is now product 2.
    EXPECT_EQ(left[1]->productData().guid, Product(2).guid);

    // No frame runs between Clear and the next Fill, so the new card must be counted and shown
    // without the old ones.
    list.Clear();
    EXPECT_EQ(list.CardCount(), 0);
    list.Fill(Products(10, 1), std::monostate {}, {});
    app.RunFrames(1);
    ASSERT_EQ(Cards(list).size(), 1u);
    EXPECT_EQ(Cards(list)[0]->productData().guid, Product(10).guid);
}

} // namespace
