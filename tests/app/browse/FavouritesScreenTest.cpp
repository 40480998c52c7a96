/*
 * Covers the places that list or announce favourites: the favourites screen with its paging, the
 * section on the profile, and the pop-up shown when a product is added. Favourites are mostly
 * marked straight at the service before a view opens, so that the view has to fetch them; hearts
 * are tapped where a view must react to a change. The paging tests count requests as well as
 * cards, because a page asked for twice or too early would not show in the final list. Since the
 * last product marked is the newest, the expected lists run from the highest index down.
 */
#include "FavouritesFixture.h"

#include "app/browse/FavouriteButton.h"
#include "app/browse/FavouritesAccess.h"
#include "app/browse/ProductCard.h"
#include "app/browse/ProductCardList.h"
#include "app/browse/ProfileFavourites.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/ui/popups/FavouritePopUp.h"

#include "engine/Scenes.h"

#include <set>

namespace {

using quorin::FavouritesAccess;
using quorin::ProductCard;

class FavouritesScreen : public apptest::FavouritesFixture {
protected:
    // Null while no such screen exists, which is why Open tests the pointer before it asks about
    // fetching.
    FavouritesAccess* screen() { return engine::FindObjectOfType<FavouritesAccess>(); }

    void Open()
    {
        app.manager().ChangeContext("Favourites");
        ASSERT_TRUE(app.RunUntil([this] { return screen() && !screen()->fetching(); }, 10));
        app.RunFrames(2);
    }

    // The cards on the favourites screen, in order.
    std::vector<ProductCard*> Cards()
    {
        std::vector<ProductCard*> cards;
        // A removed card can still be among the children until its destruction is carried out, so
        // pending ones are left out. The grid itself has to exist, as the lookup is not checked.
        for (engine::Node* node : app.Find("Favourites/favourites/body/list/content/grid")->children())
            if (!node->destroyPending())
                cards.push_back(node->GetComponent<ProductCard>());
        return cards;
    }

    std::vector<std::string> Guids()
    {
        std::vector<std::string> guids;
        for (ProductCard* card : Cards())
            guids.push_back(card->productData().guid.value_or(""));
        return guids;
    }

    // Drags the list up, a screen at a time, until it stops moving or
    // everything is in; never more than one page may be on its way.
    void ScrollToTheEnd()
    {
        // Leaves out a request that is still on its way, so that it counts as the first one here.
        // With one request sent and unanswered, before is 0 and the difference starts at 1, just
        // within answered + 1; with that request answered, before is 1 and the difference starts
        // at 0.
        const int before = Requests("findByFavorite") - (screen()->fetching() ? 1 : 0);
        int answered = 0;
        bool wasFetching = screen()->fetching();
        for (int drag = 0; drag < 40 && !screen()->loadedAll(); ++drag) {
            app.Drag("Favourites/favourites/body/list", 0, 600, 0.2);
            // Goes one frame at a time because an answer is noticed by fetching() turning from
            // true to false between two looks.
            for (int frame = 0; frame < 30; ++frame) {
                app.RunFrames(1);
                if (wasFetching && !screen()->fetching())
                    ++answered;
                wasFetching = screen()->fetching();
                ASSERT_LE(Requests("findByFavorite") - before, answered + 1)
                    << "a second page asked for while one is on its way";
            }
        }
        // The loop also ends after 40 drags, so this makes sure that the list really was completed
        // and did not just run out of tries.
        ASSERT_TRUE(app.RunUntil([this] { return screen()->loadedAll() && !screen()->fetching(); }, 5));
        app.RunFrames(2);
    }
};

TEST_F(FavouritesScreen, PagesComeInAsTheRowsScrollIntoView)
{
    // firstRequests is the count after opening without a scroll, requests the count once the end
    // is reached. 40 favourites come as 32 and 8, and the short second page ends the list. 32 fill
    // one page, so a second, empty one is needed to learn that there are no more. 5 are a short
    // first page, and nothing further is asked.
    struct Case {
        int favourites;
        int firstRequests;
        int requests;
        int cards;
    };
    // Pages of 32: a first page that fills several screens waits for the
    // user to scroll; a full last page is followed by an empty one.
    const std::vector<Case> cases { { 40, 1, 2, 40 }, { 32, 1, 2, 32 }, { 5, 1, 1, 5 } };
    // Each round signs up under a new address, so it starts without the favourites of the round
    // before.
    int email = 0;
    for (const Case& c : cases) {
        SignUp("fan" + std::to_string(++email) + "@example.com");
        MarkFavourites(c.favourites);
        // The app and its request count carry over from round to round, so each round measures
        // from here, after the marking.
        const int before = Requests("findByFavorite");
        Open();
        app.Run(1);
        EXPECT_EQ(Requests("findByFavorite") - before, c.firstRequests) << c.favourites;
        ScrollToTheEnd();
        EXPECT_EQ(Requests("findByFavorite") - before, c.requests) << c.favourites;
        EXPECT_EQ(static_cast<int>(Cards().size()), c.cards) << c.favourites;
        // MarkFavourites goes up from index 0, so with 40 favourites the first card has to be
        // Product(39).
        EXPECT_EQ(Guids().front(), Product(c.favourites - 1).guid) << "the newest first";
        const std::vector<std::string> guids = Guids();
        // A set drops repeats, so equal sizes mean that no product came in with two pages.
        EXPECT_EQ(std::set<std::string>(guids.begin(), guids.end()).size(), guids.size());
        EXPECT_FALSE(app.IsShown("Favourites/favourites/body/empty"));
        // Leaves the screen and logs the user out, so that the next round opens it afresh for its
        // own account.
        app.PressBack();
        app.Run(0.5);
        app.manager().profile_controller->ClearUserData();
    }
}

TEST_F(FavouritesScreen, AUserWithoutFavouritesGetsOneRequestAndTheWayToListen)
{
    SignUp();
    Open();
    // An empty first page already tells that there is nothing more, so no second request may
    // follow.
    EXPECT_EQ(Requests("findByFavorite"), 1);
    EXPECT_FALSE(app.IsShown("Favourites/favourites/body/list"));
    EXPECT_TRUE(app.IsShown("Favourites/favourites/body/empty/empty_button"));
    app.Tap("Favourites/favourites/body/empty/empty_button");
    app.Run(0.3);
    EXPECT_EQ(app.currentScreen(), "Search");
}

TEST_F(FavouritesScreen, AGuestIsAskedToLogInWithoutARequest)
{
    // No SignUp comes before this, so the screen opens for a guest.
    Open();
    EXPECT_EQ(Requests("findByFavorite"), 0);
    EXPECT_TRUE(app.IsShown("Favourites/favourites/body/guest/guest_button"));
    EXPECT_FALSE(app.IsShown("Favourites/favourites/body/empty"));
}

TEST_F(FavouritesScreen, AHeartTurnedOffTakesTheCardAwayAndLosesNoLaterProduct)
{
    SignUp();
    MarkFavourites(40);
    Open();
    ASSERT_EQ(Cards().size(), 32u);
    // Off on the screen itself: the card goes, and the product that moved
    // up into the first page still comes with the next one.
    ProductCard* removed = Cards()[3];
    // Copied before the tap, because the card and its data go away once the heart is off. The
    // fourth card from the newest is Product(36).
    const std::string guid = removed->productData().guid.value();
    removed->favouriteButton->OnPointerClick({});
    ASSERT_TRUE(app.RunUntil([&] { return Cards().size() == 31; }, 5));
    EXPECT_FALSE(IsFavouriteAtService(guid));
    ScrollToTheEnd();
    // The first page held products 39 to 8. With 36 gone, Product(7) moves up into the service's
    // first 32, so a next page that simply skipped 32 would begin at Product(6) and lose it. The
    // full list of 39 in order shows that none is missing or doubled.
    std::vector<std::string> expected;
    for (int i = 39; i >= 0; --i)
        if (Product(i).guid != guid)
            expected.push_back(Product(i).guid.value());
    EXPECT_EQ(Guids(), expected);
}

TEST_F(FavouritesScreen, TheLastCardGoneShowsTheEmptyScreen)
{
    SignUp();
    MarkFavourites(1);
    Open();
    ASSERT_EQ(Cards().size(), 1u);
    Cards()[0]->favouriteButton->OnPointerClick({});
    // The screen has to change over by itself when its last card goes, without being opened again.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Favourites/favourites/body/empty"); }, 5));
    EXPECT_FALSE(app.IsShown("Favourites/favourites/body/list"));
}

TEST_F(FavouritesScreen, TheProfileShowsTheNewestThreeAndFollowsAHeartAnywhere)
{
    SignUp();
    app.manager().ChangeContext("Profile");
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("Profile/profile/favourites/no_favourites"); }, 5));
    EXPECT_FALSE(app.IsShown("Profile/profile/favourites/cards"));

    MarkFavourites(4);
    // A heart on a product page over the profile: the section loads again.
    engine::Node& parent = engine::Scenes::CreateKeptNode("elsewhere");
    ProductCard& card = *engine::Instantiate(quorin::BuildProductCard, parent).GetComponent<ProductCard>();
    card.Fill(Product(10), {}, -1);
    app.Run(0.5);
    card.favouriteButton->OnPointerClick({});
    // Reads the cards anew at each call, since the section replaces them when it loads again.
    auto shown = [this] {
        std::vector<std::string> guids;
        for (engine::Node* node : app.Find("Profile/profile/favourites/cards/content")->children())
            if (!node->destroyPending())
                guids.push_back(node->GetComponent<ProductCard>()->productData().guid.value_or(""));
        return guids;
    };
    // Products 0 to 3 were marked in that order and 10 after them, so the newest three are 10, 3
    // and 2.
    const std::vector<std::string> newest { Product(10).guid.value(), Product(3).guid.value(),
        Product(2).guid.value() };
    ASSERT_TRUE(app.RunUntil([&] { return shown() == newest; }, 5));
    EXPECT_FALSE(app.IsShown("Profile/profile/favourites/no_favourites"));

    app.Tap("Profile/profile/favourites/heading/favourites_button");
    app.Run(0.3);
    EXPECT_EQ(app.currentScreen(), "Favourites");
}

TEST_F(FavouritesScreen, ThePopUpGoesFiveSecondsAfterItWasLastShown)
{
    quorin::FavouritePopUp* popUp = engine::FindObjectOfType<quorin::FavouritePopUp>();
    ASSERT_NE(popUp, nullptr);
    // The pop-up is called for directly through the hub, so this test needs neither a user nor a
    // favourite.
    auto& hub = *app.manager().popUps_controller;
    hub.openPopUp.Invoke(quorin::PopUpType::Favourite);
    app.Run(0.5);
    EXPECT_TRUE(popUp->isShown());
    EXPECT_EQ(popUp->popUp->currentState(), "shown");
    EXPECT_TRUE(app.IsShown("Foreground/favourite_popup"));

    // Shown again 3 s in: the count starts again from there.
    app.Run(2.5);
    hub.openPopUp.Invoke(quorin::PopUpType::Favourite);
    // This ends 7.8 s after the first showing and 4.8 s after the second, so a count that had not
    // started again would have hidden the pop-up by now. The 0.4 s that follow bring it to 5.2 s,
    // past the limit.
    app.Run(4.8);
    EXPECT_TRUE(popUp->isShown());
    app.Run(0.4);
    EXPECT_FALSE(popUp->isShown());
    EXPECT_EQ(popUp->popUp->currentState(), "hidden");
}

TEST_F(FavouritesScreen, ThePopUpsLinkOpensTheFavourites)
{
    SignUp();
    app.manager().popUps_controller->openPopUp.Invoke(quorin::PopUpType::Favourite);
    app.Run(0.5);
    app.Tap("Foreground/favourite_popup/column/popup_favourites");
    app.Run(0.5);
    EXPECT_EQ(app.currentScreen(), "Favourites");
    // The two half-second runs are far short of the five seconds, so it is the tap on the link
    // that closed the pop-up.
    EXPECT_FALSE(engine::FindObjectOfType<quorin::FavouritePopUp>()->isShown());
}

} // namespace
