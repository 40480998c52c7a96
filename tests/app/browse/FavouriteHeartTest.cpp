/*
 * Checks the heart on product cards: a tap has to change the favourite at the service, the other
 * cards of that product have to follow, and failed, repeated or early taps must leave heart and
 * service in agreement. Cards are built under a bare node, without any screen. The tests sign up
 * first, let a new card's check of its state finish unless that check is the point, then tap and
 * compare the cards, the service's answer and the pop-ups the fixture has recorded.
 */
#include "FavouritesFixture.h"

#include "app/browse/FavouriteButton.h"
#include "app/browse/FavouriteChanges.h"
#include "app/browse/ProductCard.h"
#include "app/screens/ProductCardTemplate.h"

#include "engine/Scenes.h"
#include "engine/Template.h"

namespace {

using quorin::PopUpType;
using quorin::ProductCard;

class FavouriteHeart : public apptest::FavouritesFixture {
protected:
    // The base constructor has already started the app, so the engine is running when this node is
    // created.
    FavouriteHeart() { parent = &engine::Scenes::CreateKeptNode("cards"); }

    ProductCard& Card(int product)
    {
        // Each call builds another card, even for a product that has one, which is how the tests
        // get two cards of the same product.
        ProductCard& card
            = *engine::Instantiate(quorin::BuildProductCard, *parent).GetComponent<ProductCard>();
        card.Fill(Product(product), {}, -1);
        return card;
    }

    // A tap on the heart, run until the service has answered.
    void TapHeart(ProductCard& card)
    {
        card.favouriteButton->OnPointerClick({});
        // Sending has to begin within the click itself; otherwise the wait below would be over at
        // once, before anything was asked.
        EXPECT_TRUE(card.favouriteButton->isSending());
        ASSERT_TRUE(app.RunUntil([&card] { return !card.favouriteButton->isSending(); }, 5));
        app.RunFrames(2);
    }

    // On and Off both need the stored state and the toggle to agree. A card where the two differ
    // is neither, so Off is not the same as !On.
    static bool On(const ProductCard& card)
    {
        return card.favouriteButton->isFavourite() && card.favouriteButton->toogle->isOn();
    }
    static bool Off(const ProductCard& card)
    {
        return !card.favouriteButton->isFavourite() && !card.favouriteButton->toogle->isOn();
    }

    engine::Node* parent { nullptr };
};

TEST_F(FavouriteHeart, OnAndOffAtTheServiceWithEveryCardOfTheProductFollowing)
{
    SignUp();
    ProductCard& first = Card(0);
    ProductCard& sameProduct = Card(0);
    ProductCard& other = Card(1);
    app.Run(0.5);
    ASSERT_TRUE(Off(first) && Off(sameProduct) && Off(other));

    TapHeart(first);
    EXPECT_TRUE(IsFavouriteAtService(Product(0).guid.value()));
    EXPECT_TRUE(On(first));
    EXPECT_TRUE(On(sameProduct)) << "another card of the same product follows";
    EXPECT_TRUE(Off(other));
    // Two cards turned on, yet there is one pop-up: it belongs to the tap and not to the cards
    // that follow.
    EXPECT_EQ(popUps, std::vector<PopUpType> { PopUpType::Favourite });
    // A card filled afterwards reads the service's state.
    ProductCard& later = Card(0);
    app.Run(0.5);
    EXPECT_TRUE(On(later));

    // Turned off from the card that was not tapped before, so the state it took over has to work
    // for taps as well.
    TapHeart(sameProduct);
    EXPECT_FALSE(IsFavouriteAtService(Product(0).guid.value()));
    EXPECT_TRUE(Off(first) && Off(sameProduct) && Off(later));
    EXPECT_EQ(popUps, std::vector<PopUpType> { PopUpType::Favourite }) << "removing one shows nothing";
}

TEST_F(FavouriteHeart, AFailedChangeKeepsTheHeartAsItWasAndTakesTapsAgain)
{
    SignUp();
    ProductCard& card = Card(2);
    app.Run(0.5);
    // Set once the card's first check has had time to finish, so it is the tap that meets the 500.
    app.service().Answer("favorite_status", 500, R"({"code":500,"message":"store down"})");
    TapHeart(card);
    EXPECT_TRUE(Off(card));
    EXPECT_TRUE(popUps.empty() || popUps.back() != PopUpType::Favourite);
    // Cleared before the service is asked, so that the query and the second tap get real answers.
    app.service().ClearAnswers();
    EXPECT_FALSE(IsFavouriteAtService(Product(2).guid.value()));

    TapHeart(card);
    EXPECT_TRUE(On(card));
}

TEST_F(FavouriteHeart, ASecondTapWhileTheFirstIsOnItsWayAsksNothingMore)
{
    SignUp();
    ProductCard& card = Card(3);
    app.Run(0.5);
    // Counted after the card has settled, which leaves just the requests caused by the two taps in
    // the difference.
    const int before = Requests("favorite_status");
    card.favouriteButton->OnPointerClick({});
    card.favouriteButton->OnPointerClick({});
    ASSERT_TRUE(app.RunUntil([&card] { return !card.favouriteButton->isSending(); }, 5));
    EXPECT_TRUE(On(card));
    EXPECT_EQ(Requests("favorite_status") - before, 1);
}

TEST_F(FavouriteHeart, AStateCheckedBeforeAConfirmedChangeDoesNotUndoIt)
{
    SignUp();
    ProductCard& card = Card(4);
    // The card's check is on its way when a change of the same product is
    // confirmed elsewhere; the older answer must not turn the heart back.
    quorin::FavouriteChanges::onChanged().Invoke(Product(4).guid.value(), true);
    // Nothing was marked at the service, so its answer to the check is off. A heart that is on
    // after this can only come from the announced change.
    app.Run(0.5);
    EXPECT_TRUE(On(card));
}

TEST_F(FavouriteHeart, ATapBeforeTheStateIsKnownTurnsTheStateTheServiceHas)
{
    SignUp();
    // Marks Product(0) before its card exists, so the check that the card starts will find it on.
    MarkFavourites(1);
    ProductCard& card = Card(0);
    ASSERT_TRUE(card.favouriteButton->isChecking());
    // Shown off until the check answers: the tap must still take it away.
    card.favouriteButton->OnPointerClick({});
    // Waits for both flags, so that neither the check nor the change is still under way when the
    // service is asked.
    ASSERT_TRUE(app.RunUntil(
        [&card] { return !card.favouriteButton->isChecking() && !card.favouriteButton->isSending(); }, 5));
    app.RunFrames(2);
    EXPECT_FALSE(IsFavouriteAtService(Product(0).guid.value()));
    EXPECT_TRUE(Off(card));
    // A Favourite pop-up here would mean that the tap was taken as adding the product.
    EXPECT_TRUE(popUps.empty());
}

} // namespace
