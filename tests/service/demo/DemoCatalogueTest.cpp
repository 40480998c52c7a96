/*
 * Builds demo catalogues from fixed inputs and checks their repeatability, their overall shape and
 * the links between their lists, then renders pictures from recipe strings and inspects the PNG
 * bytes. A catalogue is plain data whose lists refer to each other by guid, so the checks count
 * and group entries by guid instead of expecting exact contents. The picture tests need no
 * catalogue, because a recipe string alone determines the image.
 */
#include "service/demo/DemoCatalogue.h"
#include "service/demo/PictureRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace service::demo {
namespace {

TEST(DemoCatalogue, IsTheSameForTheSameSeedAndDiffersForAnother)
{
    // Only the first value differs between the calls, so it alone must account for the different
    // guid in c.
    const auto a = BuildDemoCatalogue({ 5, 1'000'000, 60 });
    const auto b = BuildDemoCatalogue({ 5, 1'000'000, 60 });
    const auto c = BuildDemoCatalogue({ 6, 1'000'000, 60 });
    // This has to stop the test on failure, because the loop indexes b with a's size.
    ASSERT_EQ(a.media.size(), b.media.size());
    for (std::size_t i = 0; i < a.media.size(); ++i) {
        EXPECT_EQ(a.media[i].guid, b.media[i].guid);
        EXPECT_EQ(a.media[i].title, b.media[i].title);
    }
    EXPECT_EQ(a.timeline.size(), b.timeline.size());
    EXPECT_NE(a.media[0].guid, c.media[0].guid);
}

TEST(DemoCatalogue, HasTheShapeTheAppsScreensNeed)
{
    const auto catalogue = BuildDemoCatalogue({ 3, 1'000'000, 60 });
    std::map<MediaType, int> kinds;
    std::map<std::string, int> seasonsOfSeries;
    for (const auto& media : catalogue.media) {
        ++kinds[media.type];
        if (media.type == MediaType::Series)
            seasonsOfSeries[media.guid] = media.numberOfSeasons;
    }
    // Looking up a kind that was not counted gives 0, so a missing kind fails the comparison here.
    EXPECT_GE(kinds[MediaType::Film], 3);
    EXPECT_EQ(kinds[MediaType::Series], 2);
    EXPECT_GE(kinds[MediaType::Episode], 8);
    // Dropping the guids leaves just the season counts, so it does not matter which of the two
    // series has three seasons.
    std::multiset<int> seasons;
    for (const auto& [guid, count] : seasonsOfSeries)
        seasons.insert(count);
    EXPECT_EQ(seasons, (std::multiset<int> { 1, 3 }));
    EXPECT_GE(catalogue.products.size(), 60u);
    // Films and episodes have soundtracks and series do not, so the two counts must add up to the
    // number of soundtracks.
    EXPECT_EQ(
        kinds[MediaType::Film] + kinds[MediaType::Episode], static_cast<int>(catalogue.soundtracks.size()));

    // Times are grouped per media in the order the timeline lists them. Different media may be
    // interleaved, and equal times within one media still count as sorted.
    std::map<std::string, std::vector<double>> times;
    for (const auto& entry : catalogue.timeline)
        times[entry.mediaGuid].push_back(entry.time);
    for (const auto& [media, list] : times)
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << media;

    std::map<std::string, int> linksPerProduct;
    int free = 0;
    for (const auto& link : catalogue.purchaseLinks) {
        ++linksPerProduct[link.productGuid];
        // The comparison adds 1 for a price of exactly zero and 0 otherwise.
        free += link.price == 0.0;
    }
    EXPECT_EQ(free, 1);
    // Products without a link do not appear in the map, so a smaller map means that some product
    // cannot be bought anywhere. Another must have exactly three links.
    EXPECT_LT(linksPerProduct.size(), catalogue.products.size());
    EXPECT_TRUE(std::any_of(
        linksPerProduct.begin(), linksPerProduct.end(), [](const auto& e) { return e.second == 3; }));

    std::set<std::string> pictureIds;
    // Inserting an id that is already in the set reports false, which exposes two pictures sharing
    // one id.
    for (const auto& picture : catalogue.pictures)
        EXPECT_TRUE(pictureIds.insert(picture.id).second) << picture.recipe;
}

TEST(PictureRenderer, RecipesGiveTheSamePngEveryTime)
{
    const auto recipe = PictureRecipe("poster", 200, "El último verano");
    const auto first = RenderPicturePng(recipe);
    // An unusable recipe gives an empty optional, so this must hold before the bytes are read.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(RenderPicturePng(recipe), first);
    EXPECT_NE(RenderPicturePng(PictureRecipe("poster", 201, "El último verano")), first);
    // Width and height sit in the IHDR chunk, big-endian.
    auto readInt = [&](std::size_t at) {
        // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended. The
        // bytes 00 00 01 00 give 1 << 8, which is 256.
        return (static_cast<unsigned char>((*first)[at]) << 24)
            | (static_cast<unsigned char>((*first)[at + 1]) << 16)
            | (static_cast<unsigned char>((*first)[at + 2]) << 8)
            | static_cast<unsigned char>((*first)[at + 3]);
    };
    // The width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and
    // 4-byte type. The height follows at 20.
    EXPECT_EQ(readInt(16), 256);
    EXPECT_EQ(readInt(20), 384);
    // Empty text, missing parts, a number that is not one and an unknown shape must all give no
    // picture.
    for (const char* bad : { "", "poster", "poster:x:label", "circle:10:label" })
        EXPECT_FALSE(RenderPicturePng(bad)) << bad;
}

} // namespace
} // namespace service::demo
