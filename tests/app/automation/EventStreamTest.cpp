/*
 * Checks the JSON form of the event stream, first by calling it directly and then through an
 * EventReporter attached to a running test app. The first test fixes the exact text of screen,
 * link, pop-up and share events. The second drives screen changes and pop-up requests through the
 * app's manager and its pop-up hub, and compares the whole output, so order matters as much as
 * content.
 */
#include "app/automation/EventReporter.h"
#include "app/automation/EventStream.h"
#include "app/base/PopUpsController.h"

#include "app/TestApp.h"

#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// getline drops the newlines, and the one that ends the last line adds no empty entry.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(EventStream, WritesOneJsonObjectALine)
{
    std::ostringstream out;
    quorin::EventStream stream(out);
    stream.Screen("Search");
    stream.OpenUrl("https://shop.example/?q=\"x\"");
    stream.PopUp("error", 500, "Internal \"server\" error");
    // A whole code is written without a fraction (500), while -1.5 keeps its own.
    stream.PopUp("error", -1.5, "odd code");
    // The stream takes the text before the title; the hub's onPopUpMessage further down takes the
    // title first.
    stream.PopUp("message", -2000, "Welcome back", "Hello");
    stream.listener().shared({ "A jacket", "Look: https://shop.example/jacket" });
    EXPECT_EQ(Lines(out.str()),
        (std::vector<std::string> {
            R"({"event":"screen","name":"Search"})",
            R"({"event":"open_url","url":"https://shop.example/?q=\"x\""})",
            R"({"event":"popup","kind":"error","code":500,"text":"Internal \"server\" error"})",
            R"({"event":"popup","kind":"error","code":-1.5,"text":"odd code"})",
            R"({"event":"popup","kind":"message","code":-2000,"text":"Welcome back","title":"Hello"})",
            R"({"event":"share","subject":"A jacket","text":"Look: https://shop.example/jacket"})",
        }));
}

// The reporter on the whole app: screens as they open, overlays included,
// and every pop-up the hub is asked for, though no view shows it yet.
TEST(EventReporter, ReportsScreenChangesAndPopUpRequestsOfTheRunningApp)
{
    std::ostringstream out;
    quorin::EventStream stream(out);
    apptest::TestApp app;
    // The reporter is added before StartUp, which is why the first screen, Tutorial, is among the
    // expected lines.
    engine::Scenes::CreateKeptNode("eventStream").AddComponent<quorin::EventReporter>(stream);
    app.StartUp();
    app.manager().ChangeContext("Search");
    app.RunFrames(2);
    quorin::PopUpsController& hub = *app.manager().popUps_controller;
    // A typed pop-up has no text or error code of its own: the line carries the type's name as the
    // kind, its number as the code and an empty text.
    hub.openPopUp.Invoke(quorin::PopUpType::NeedLogin);
    hub.onError.Invoke(404, "Not found");
    hub.onPopUpMessage.Invoke("Welcome", "Logged in", -2000);
    hub.DisplayGenericPopUp.Invoke("Password", "Changed");
    app.manager().ChangeContext("ProductPage");
    app.RunFrames(2);
    // Going back counts as a screen change too, so Search is reported a second time.
    app.manager().Back();
    app.RunFrames(2);
    EXPECT_EQ(Lines(out.str()),
        (std::vector<std::string> {
            R"({"event":"screen","name":"Tutorial"})",
            R"({"event":"screen","name":"Search"})",
            R"({"event":"popup","kind":"NeedLogin","code":2,"text":""})",
            R"({"event":"popup","kind":"error","code":404,"text":"Not found"})",
            R"({"event":"popup","kind":"message","code":-2000,"text":"Logged in","title":"Welcome"})",
            R"({"event":"popup","kind":"generic","code":0,"text":"Changed","title":"Password"})",
            R"({"event":"screen","name":"ProductPage"})",
            R"({"event":"screen","name":"Search"})",
        }));
}

} // namespace
