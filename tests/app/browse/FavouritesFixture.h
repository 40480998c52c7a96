#pragma once

#include "app/TestApp.h"
#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/search/AudioSearchFixture.h"

#include "engine/Spawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {

// Runs a task of the app to its end, as the screens' actions run.
template <class T> void RunToEnd(TestApp& app, engine::Task<T> task)
{
    bool done = false;
    engine::Spawn([](engine::Task<T> inner, bool& finished) -> engine::Task<void> {
        co_await std::move(inner);
        finished = true;
    }(std::move(task), done));
    ASSERT_TRUE(app.RunUntil([&done] { return done; }, 10));
}

// A new account, logged in the way the sign-up form leaves it.
inline void SignUp(TestApp& app, const std::string& email)
{
    quorin::ProfileController& profile = *app.manager().profile_controller;
    profile.SaveData(quorin::ProfileInfo::eMail, email);
    profile.SaveData(quorin::ProfileInfo::Password, "corazones1");
    profile.SaveData(quorin::ProfileInfo::CountryCode, "34");
    RunToEnd(app, profile.CreateProfileMinimal());
    ASSERT_TRUE(quorin::EnvironmentDataManager::isUserLoggedIn());
}

// The app on the in-process service with a user who has just signed up,
// and the demo catalogue's products to mark.
class FavouritesFixture : public ::testing::Test {
protected:
    FavouritesFixture()
    {
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
        app.manager().popUps_controller->openPopUp.Add(
            [this](quorin::PopUpType type) { popUps.push_back(type); });
    }

    template <class T> void RunToEnd(engine::Task<T> task) { apptest::RunToEnd(app, std::move(task)); }

    void SignUp(const std::string& email = "fan@example.com") { apptest::SignUp(app, email); }

    // Marks the first `count` demo products at the service, the last one
    // marked newest.
    void MarkFavourites(int count)
    {
        for (int i = 0; i < count; ++i)
            RunToEnd(app.manager().network_controller->SetFavourite(Product(i).guid.value_or(""), true));
    }

    // The service's own answer, not what any view shows.
    bool IsFavouriteAtService(const std::string& guid)
    {
        bool favourite = false;
        RunToEnd(
            [](quorin::NetworkController& network, std::string product, bool& out) -> engine::Task<void> {
                out = co_await network.GetFavourite(std::move(product));
            }(*app.manager().network_controller, guid, favourite));
        return favourite;
    }

    static quorin::DataSchemes::ProductData Product(int index)
    {
        const service::ProductRecord& record = DemoCatalogue(0).products.at(static_cast<std::size_t>(index));
        quorin::DataSchemes::ProductData product;
        product.guid = record.guid;
        product.name = record.name;
        product.brand_guid = record.brandGuid;
        return product;
    }

    int Requests(const std::string& fragment) { return app.service().RequestsTo(fragment); }

    TestApp app;
    std::vector<quorin::PopUpType> popUps;
};

} // namespace apptest
