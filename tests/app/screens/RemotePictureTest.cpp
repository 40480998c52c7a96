#include "app/TestApp.h"

#include "app/api/NetworkController.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/screens/layout/RemotePicture.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/Scenes.h"
#include "engine/Spawn.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using apptest::TestApp;
using namespace quorin::layout;
namespace theme = quorin::theme;
namespace DataSchemes = quorin::DataSchemes;

namespace {

// A demo film's poster URL, as a screen gets it from the service.
std::string PosterUrl(TestApp& app)
{
    auto url = std::make_shared<std::optional<std::string>>();
    engine::Spawn([](quorin::NetworkController& network,
                      std::shared_ptr<std::optional<std::string>> out) -> engine::Task<void> {
        for (const DataSchemes::MediaData& media : co_await network.GetAllMediaByMostSeen(0, 50)) {
            if (media.media_type != 0)
                continue;
            const auto full = co_await network.GetMedia(media);
            *out = std::get<DataSchemes::FilmData>(full).icon_url.value_or("");
            co_return;
        }
    }(*app.manager().network_controller, url));
    app.RunUntil([&] { return url->has_value(); }, 5.0);
    return url->value_or("");
}

TEST(RemotePicture, ASkeletonPulsesUntilThePosterArrivesAndAnotherURLStartsOver)
{
    TestApp app;
    app.preferences().SetInt("TutorialSeen", 1);
    app.StartUp();
    const std::string poster = PosterUrl(app);
    ASSERT_FALSE(poster.empty());

    engine::Scenes::Register("Pictures", [poster](engine::Node& root) {
        Build(root, Column(Picture(poster).name("poster").size(theme::posterWidth, theme::posterHeight)));
    });
    engine::Scenes::LoadAdditive("Pictures");
    app.RunFrames(2);
    engine::Node& node = *app.Find("Pictures/column/poster");
    auto& picture = *node.GetComponent<RemotePicture>();
    auto& image = *node.GetComponent<engine::Image>();

    ASSERT_TRUE(app.RunUntil([&] { return picture.loaded(); }, 5.0));
    ASSERT_NE(image.texture, nullptr);
    EXPECT_GT(image.texture->width, 0);
    EXPECT_EQ(image.color, (engine::Color { 1, 1, 1, 1 })) << "the picture as it is, untinted";
    EXPECT_FALSE(node.GetComponent<quorin::SkeletHelper>()->enabled()) << "the pulse stops";

    picture.SetUrl(poster + "-that-is-not-there");
    EXPECT_FALSE(picture.loaded());
    EXPECT_EQ(image.texture, nullptr);
    EXPECT_TRUE(node.GetComponent<quorin::SkeletHelper>()->enabled()) << "pulsing again while it loads";
    app.Run(1.0);
    EXPECT_FALSE(picture.loaded()) << "a picture that cannot be fetched leaves the skeleton";
    EXPECT_EQ(image.texture, nullptr);
}

} // namespace
