/*
 * Checks a picture store bounded by bytes, not by number: keeping one past the bound pushes out
 * those unused for longest, and Find() counts as a use.
 */
#include "app/net/DecodedPictures.h"

#include <gtest/gtest.h>

using quorin::DecodedPictures;

namespace {

// A picture of `bytes` bytes of pixels.
DecodedPictures::Picture Sized(std::size_t bytes)
{
    // One pixel wide at four bytes each, so 400 bytes make 100 rows; `bytes` has to be a multiple
    // of 4.
    engine::Texture texture;
    texture.width = 1;
    texture.height = static_cast<int>(bytes / 4);
    texture.rgba.assign(bytes, 7);
    return std::make_shared<const engine::Texture>(std::move(texture));
}

} // namespace

TEST(DecodedPictures, TheLeastRecentlyUsedGoFirstWhenTheBoundIsPassed)
{
    DecodedPictures pictures(1000);
    const auto a = Sized(400), b = Sized(400), c = Sized(400);
    pictures.Keep("a", a);
    pictures.Keep("b", b);
    EXPECT_EQ(pictures.Find("a"), a) << "a is now the most recent";
    // 1200 bytes would pass the bound of 1000, so b goes and 800 remain.
    pictures.Keep("c", c);

    EXPECT_EQ(pictures.Find("b"), nullptr);
    EXPECT_EQ(pictures.Find("a"), a);
    EXPECT_EQ(pictures.Find("c"), c);
    EXPECT_EQ(pictures.bytes(), 800u);
    EXPECT_EQ(pictures.size(), 2u);
}

TEST(DecodedPictures, APictureKeptAgainReplacesItsOldOneAndOneTooLargeIsNotKept)
{
    DecodedPictures pictures(1000);
    pictures.Keep("a", Sized(400));
    const auto larger = Sized(600);
    pictures.Keep("a", larger);
    EXPECT_EQ(pictures.Find("a"), larger);
    EXPECT_EQ(pictures.bytes(), 600u);

    // Four bytes over the whole bound, so evicting everything else could not make room.
    pictures.Keep("huge", Sized(1004));
    EXPECT_EQ(pictures.Find("huge"), nullptr);
    EXPECT_EQ(pictures.Find("a"), larger) << "nothing pushed out for a picture never kept";

    pictures.Keep("a", Sized(1004));
    EXPECT_EQ(pictures.Find("a"), nullptr) << "the old one is not shown for a new one refused";
    EXPECT_EQ(pictures.bytes(), 0u);
}
