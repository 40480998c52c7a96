/*
 * Fills single product cards with prepared service replies and checks price, brand, similar mark,
 * favourite heart, tap and end marker. Filled does the usual work: it takes a new product number,
 * sets the replies for that product's brand and purchase links, fills a card and lets the app run.
 * Tests that need another order, or a card without a product, start from NewCard instead. The
 * replies have to be set before Fill, which is what sends the requests.
 */
#include "app/TestApp.h"
#include "app/browse/FavouriteButton.h"
#include "app/browse/ProductCard.h"
#include "app/base/PopUpsController.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/ProductPage.h"
#include "app/screens/ProductCardTemplate.h"

#include "engine/Scenes.h"
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace DataSchemes = quorin::DataSchemes;
using quorin::ProductCard;

// Replies are cached by URL, so every case has a product of its own.
DataSchemes::ProductData Product(int n = 1)
{
    // The number goes into both guids, so products differ in their URLs while they share one name.
    DataSchemes::ProductData product;
    product.guid = "prod" + std::to_string(n);
    product.name = "Lámpara Orión";
    product.brand_guid = "brand" + std::to_string(n);
    return product;
}

class ProductCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.StartUp();
        parent = &engine::Scenes::CreateKeptNode("cards");
    }

    // The card starts without a product. Its node belongs to the parent, so the reference must not
    // be used after that node is gone.
    ProductCard& NewCard()
    {
        return *engine::Instantiate(quorin::BuildProductCard, *parent).GetComponent<ProductCard>();
    }

    // Fills a card with the service answering the brand and links given.
    ProductCard& Filled(const std::string& brand, const std::string& links, int similarity = -1)
    {
        // The counter starts at 100, so the first product here is 101 and cannot clash with
        // products 1 and 2, which tests make directly.
        const int n = ++m_products;
        const std::string id = std::to_string(n);
        // The raw string is cut open twice to put in the number and the brand's name; for product
        // 101 the guid reads brand101.
        app.service().ReplyTo("/brands/brand" + id, 200,
            R"({"guid":"brand)" + id + R"(","icon_url":"","name":")" + brand + R"("})");
        app.service().ReplyTo("/products/prod" + id + "/purchase_links", 200, links);
        ProductCard& card = NewCard();
        card.Fill(Product(n), {}, similarity);
        app.Run(0.5);
        return card;
    }

    apptest::TestApp app;
    engine::Node* parent { nullptr };
    int m_products { 100 };
};

TEST_F(ProductCardTest, ThePriceIsTheFirstLinksWithItsCentsSmallerOrNoneWithoutLinks)
{
    struct Case {
        std::string links;
        bool shown;
        std::string text;
    };
    // The first link decides: 99 becomes "99." with a small "00", and the second link's price of 5
    // is ignored. A price of 0 keeps the field active but empty, while an empty list of links
    // hides the field itself.
    const std::vector<Case> cases {
        { R"([{"guid":"l1","price":99,"currency":"EUR"},{"guid":"l2","price":5}])", true, "99.<size=15>00</size> €" },
        { R"([{"guid":"l1","price":215.62,"currency":"EUR"}])", true, "215.<size=15>62</size> €" },
        { R"([{"guid":"l1","price":0}])", true, "" },
        { "[]", false, "" },
    };
    for (const Case& c : cases) {
        ProductCard& card = Filled("Humo", c.links);
        EXPECT_EQ(card.price->node().activeSelf(), c.shown) << c.links;
        if (c.shown) {
            EXPECT_EQ(card.price->text, c.text) << c.links;
        }
        EXPECT_EQ(card.productName->text, "Lámpara Orión");
    }
}

TEST_F(ProductCardTest, ABrandNamedNoneIsNotShown)
{
    EXPECT_TRUE(Filled("Humo", "[]").brandName->node().activeSelf());
    EXPECT_EQ(Filled("Humo", "[]").brandName->text, "Humo");
    // The service sends the word "None" as an ordinary name here, and the card must treat it as
    // having no brand.
    EXPECT_FALSE(Filled("None", "[]").brandName->node().activeSelf());
}

TEST_F(ProductCardTest, OnlySimilarityZeroShowsTheSimilarMark)
{
    // Zero is a real value and the only one of the three that shows the mark; 1 and the default of
    // -1 both leave it hidden.
    EXPECT_TRUE(Filled("Humo", "[]", 0).similarityObject->activeSelf());
    EXPECT_FALSE(Filled("Humo", "[]", 1).similarityObject->activeSelf());
    EXPECT_FALSE(Filled("Humo", "[]", -1).similarityObject->activeSelf());
}

TEST_F(ProductCardTest, ALateAnswerForAnEarlierProductDoesNotOverwriteARefilledCard)
{
    // Both brands have a reply ready, so the earlier product's "Humo" could reach the card if its
    // answer were still accepted.
    app.service().ReplyTo("/brands/brand1", 200, R"({"guid":"brand1","icon_url":"","name":"Humo"})");
    app.service().ReplyTo("/brands/brand2", 200, R"({"guid":"brand2","icon_url":"","name":"Estela"})");
    app.service().ReplyTo("/purchase_links", 200, "[]");
    ProductCard& card = NewCard();
    card.Fill(Product(), {}, -1);
    DataSchemes::ProductData other = Product();
    other.guid = "prod2";
    other.brand_guid = "brand2";
    other.name = "Camisa Lyra";
    // The second Fill follows without a frame in between, so the first product's requests are
    // still open when the card changes hands.
    card.Fill(other, {}, -1);
    app.Run(0.5);
    EXPECT_EQ(card.productName->text, "Camisa Lyra");
    EXPECT_EQ(card.brandName->text, "Estela");
}

TEST_F(ProductCardTest, ATapOpensTheProductPageWithTheCardsProduct)
{
    ProductCard& card = Filled("Humo", "[]");
    // Taken as a copy before the tap, to compare with what the page's context receives.
    const std::string guid = card.productData().guid.value_or("");
    card.Open();
    app.Run(0.5);
    EXPECT_TRUE(app.IsLoaded("ProductPage"));
    const auto& page = app.manager().contexts_controller->GetContext<quorin::ProductPage>("ProductPage");
    EXPECT_EQ(page.productData.guid.value_or(""), guid);
    EXPECT_GE(app.service().RequestsTo(guid), 1);
}

TEST_F(ProductCardTest, ACardStillWaitingForItsProductIgnoresATap)
{
    // A recycled row's card before its product has arrived.
    ProductCard& card = NewCard();
    // Without a product the tap must neither open the page nor report a view to the service.
    card.Open();
    app.Run(0.5);
    EXPECT_FALSE(app.IsLoaded("ProductPage"));
    EXPECT_EQ(app.service().RequestsTo("/actions/view"), 0);
}

TEST_F(ProductCardTest, AGuestsHeartAsksForALoginAndStaysOff)
{
    std::vector<quorin::PopUpType> popUps;
    // The handler notes the pop-ups in the order they are raised. Comparing the whole vector below
    // demands exactly one, so a login request raised twice would fail too.
    app.manager().popUps_controller->openPopUp.Add([&popUps](quorin::PopUpType type) { popUps.push_back(type); });
    ProductCard& card = Filled("Humo", "[]");
    card.favouriteButton->OnPointerClick({});
    app.Run(0.5);
    EXPECT_FALSE(card.favouriteButton->isFavourite());
    // The button's state and its toggle are separate, and the tap must leave both off; otherwise
    // the heart would look set for a guest.
    EXPECT_FALSE(card.favouriteButton->toogle->isOn());
    EXPECT_EQ(popUps, (std::vector<quorin::PopUpType> { quorin::PopUpType::NeedLogin }));
}

TEST_F(ProductCardTest, AnEndMarkerHidesTheCardAndARefillBringsItBack)
{
    ProductCard& card = Filled("Humo", "[]");
    card.EndOfScrollTemplate = [](engine::Node& root) { root.SetName("the_end"); };
    card.IsEndOfScroll();
    EXPECT_TRUE(card.isEndOfScroll);
    // Only the inner "card" node is hidden. The outer node stays in use, as it carries the marker
    // and is filled again below.
    EXPECT_FALSE(card.node().Find("card")->activeSelf());
    ASSERT_NE(card.node().Find("the_end"), nullptr);
    // Cards are reused, so Fill has to clear the end flag and show the inner node again.
    card.Fill(Product(), {}, -1);
    app.Run(0.5);
    EXPECT_FALSE(card.isEndOfScroll);
    EXPECT_TRUE(card.node().Find("card")->activeSelf());
}

} // namespace
