#pragma once

#include "app/TestApp.h"

#include "app/accounts/ProfileController.h"

#include "engine/Spawn.h"

#include <gtest/gtest.h>

#include <string>

namespace accountstest {

// The app started past its tutorial, on the in-process service.
class Accounts : public ::testing::Test {
protected:
    Accounts()
    {
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
    }

    quorin::ProfileController& profile() { return *app.manager().profile_controller; }

    // Runs a task of the app to its end, as the screens' actions run.
    template <class T> void RunToEnd(engine::Task<T> task)
    {
        bool done = false;
        engine::Spawn([](engine::Task<T> inner, bool& finished) -> engine::Task<void> {
            co_await std::move(inner);
            finished = true;
        }(std::move(task), done));
        ASSERT_TRUE(app.RunUntil([&done] { return done; }, 10));
    }

    // An account made the way the sign-up form makes one, logged out.
    void MakeAccount(const std::string& email, const std::string& password)
    {
        profile().SaveData(quorin::ProfileInfo::eMail, email);
        profile().SaveData(quorin::ProfileInfo::Password, password);
        profile().SaveData(quorin::ProfileInfo::CountryCode, "34");
        RunToEnd(profile().CreateProfileMinimal());
        profile().ClearUserData();
    }

    // An account made and logged in, as after the sign-up.
    void LogInNewAccount(const std::string& email, const std::string& password, const std::string& name)
    {
        profile().SaveData(quorin::ProfileInfo::eMail, email);
        profile().SaveData(quorin::ProfileInfo::Password, password);
        profile().SaveData(quorin::ProfileInfo::Name, name);
        RunToEnd(profile().CreateProfile());
    }

    bool AnyRequestContains(const std::string& text)
    {
        for (const auto& seen : app.service().requests())
            if (seen.target.find(text) != std::string::npos || seen.body.find(text) != std::string::npos)
                return true;
        return false;
    }

    bool RunUntilShown(const std::string& path, double seconds = 10)
    {
        return app.RunUntil([this, &path] { return app.IsShown(path); }, seconds);
    }

    bool RunUntilScreen(const std::string& name, double seconds = 10)
    {
        return app.RunUntil([this, &name] { return app.currentScreen() == name; }, seconds);
    }

    apptest::TestApp app;
};

} // namespace accountstest
