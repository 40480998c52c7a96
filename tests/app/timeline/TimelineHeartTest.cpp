/*
 * Taps the heart on a timeline card as a signed-up user and checks that the card, the other cards
 * of that product and the in-process service agree after each tap. The fixture adds the means to
 * read those three places to the timeline screen it inherits. Signing up comes before the timeline
 * is opened, and the taps wait until the cards are uncovered.
 */
#include "TimelineFixture.h"

#include "app/browse/FavouriteButton.h"
#include "app/browse/FavouritesFixture.h"
#include "app/browse/ProductCard.h"

namespace {

using apptest::TimelineScreenTest;
using quorin::ProductCard;

class TimelineHeart : public TimelineScreenTest {
protected:
    // The cards on screen, top first.
    std::vector<ProductCard*> VisibleCards()
    {
        std::vector<ProductCard*> cards;
        // The end marker has a view in the list too, but it is no product and is left out.
        for (int i = 0; i < list()->VisibleItemsCount(); ++i) {
            ProductCard* card = list()->GetItemViewsHolder(i)->root->GetComponent<ProductCard>();
            if (!card->isEndOfScroll)
                cards.push_back(card);
        }
        return cards;
    }

    // Whether every card on screen showing `guid` shows it as `favourite`.
    bool ShownEverywhere(const std::string& guid, bool favourite)
    {
        for (ProductCard* card : VisibleCards())
            if (card->productData().guid == guid && card->favouriteButton->isFavourite() != favourite)
                return false;
        return true;
    }

    bool AtService(const std::string& guid)
    {
        // Asks the service afresh instead of trusting the button, so a heart that only changed on
        // screen would be caught.
        bool favourite = false;
        apptest::RunToEnd(app,
            [](quorin::NetworkController& network, std::string product, bool& out) -> engine::Task<void> {
                out = co_await network.GetFavourite(std::move(product));
            }(*app.manager().network_controller, guid, favourite));
        return favourite;
    }
};

TEST_F(TimelineHeart, ALoggedInUsersTapTurnsTheProductOnAndOffAtTheService)
{
    apptest::SignUp(app, "timeline@example.com");
    Open(0);
    // Leaves time for the loading cover, which stays for two seconds, to go before the first tap.
    app.Run(2.5);
    ASSERT_FALSE(VisibleCards().empty());
    ProductCard* card = VisibleCards().front();
    const std::string guid = card->productData().guid.value();
    const std::string heart = card->node().path() + "/card/pictureFrame/favourite_button";
    ASSERT_FALSE(card->favouriteButton->isFavourite());

    // The heart starts off, as asserted above, so the first tap must turn it on and the second off
    // again.
    for (bool favourite : { true, false }) {
        app.Tap(heart);
        ASSERT_TRUE(app.RunUntil([&] { return card->favouriteButton->isFavourite() == favourite; }, 5))
            << "the heart follows the service: " << favourite;
        EXPECT_EQ(AtService(guid), favourite);
        EXPECT_EQ(card->favouriteButton->toogle->isOn(), favourite);
        EXPECT_TRUE(ShownEverywhere(guid, favourite)) << "the same product further down follows";
    }
    // The card under the heart never opened the product page.
    EXPECT_EQ(app.currentScreen(), "Timeline");
    EXPECT_FALSE(app.IsLoaded("ProductPage"));
}

} // namespace
