/*
 * Checks that encoded pictures come out of the decoder as RGBA pixels, and that bytes it can't use
 * come out as the fallback picture plus one warning. Inputs are built at run time: Encode turns
 * raw pixels into PNG or JPEG bytes, which go to Decode, or to DecodeQuietly followed by Report.
 * The fixture installs a log sink for the life of each test, so the warnings list shows what
 * decoding logged. PNG results are compared exactly, JPEG results within a tolerance.
 */
#include "platform/ImageDecoder.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::uint8_t> Encode(
    bool jpeg, int width, int height, int channels, const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> out;
    // The writer may hand over its output in several pieces, so each call appends to the vector
    // behind context. The lambda captures nothing, because it has to convert to the plain function
    // pointer that stb takes.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(
            bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    // JPEG takes a quality (95) as its last argument, PNG the bytes per row: 3 pixels of 4
    // channels give 12.
    if (jpeg)
        stbi_write_jpg_to_func(append, &out, width, height, channels, pixels.data(), 95);
    else
        stbi_write_png_to_func(append, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

// Records the warnings decoding writes, so a test can see that a fallback says so.
class ImageDecoderTest : public ::testing::Test {
protected:
    ImageDecoderTest()
    {
        // The sink holds this, so it must be removed before the fixture goes away; the destructor
        // does that.
        engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning)
                warnings.emplace_back(line);
        });
    }
    ~ImageDecoderTest() override { engine::SetLogSink(nullptr); }

    std::vector<std::string> warnings;
};

} // namespace

TEST_F(ImageDecoderTest, PngKeepsItsSizeAndExactPixels)
{
    // Six RGBA pixels with differing alpha. The third is blue with alpha 0, so a decoder that
    // multiplied colour by alpha or cleared hidden pixels would fail the exact comparison.
    std::vector<std::uint8_t> rgba = {
        255,
        0,
        0,
        255,
        0,
        255,
        0,
        128,
        0,
        0,
        255,
        0, //
        10,
        20,
        30,
        40,
        50,
        60,
        70,
        80,
        90,
        100,
        110,
        120,
    };

    DecodedImage image = ImageDecoder::Decode(Encode(false, 3, 2, 4, rgba));

    ASSERT_TRUE(image.decoded) << image.error;
    EXPECT_EQ(image.texture.width, 3);
    EXPECT_EQ(image.texture.height, 2);
    EXPECT_EQ(image.texture.rgba, rgba);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ImageDecoderTest, GreyPngBecomesOpaqueRgba)
{
    DecodedImage image = ImageDecoder::Decode(Encode(false, 2, 1, 1, { 7, 200 }));

    ASSERT_TRUE(image.decoded) << image.error;
    // One grey byte becomes three equal colour bytes plus alpha 255, so 7 turns into 7, 7, 7, 255.
    EXPECT_EQ(image.texture.rgba, (std::vector<std::uint8_t> { 7, 7, 7, 255, 200, 200, 200, 255 }));
}

TEST_F(ImageDecoderTest, JpegDecodesToItsSizeAndRoughlyItsColour)
{
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 16 * 8; ++i)
        rgb.insert(rgb.end(), { 200, 40, 90 });

    DecodedImage image = ImageDecoder::Decode(Encode(true, 16, 8, 3, rgb));

    ASSERT_TRUE(image.decoded) << image.error;
    EXPECT_EQ(image.texture.width, 16);
    EXPECT_EQ(image.texture.height, 8);
    ASSERT_EQ(image.texture.rgba.size(), 16u * 8u * 4u);
    // Row 4, column 8 of a picture 16 wide: (4 * 16 + 8) * 4 = byte 288, the red of that pixel.
    const std::uint8_t* centre = &image.texture.rgba[(4 * 16 + 8) * 4];
    // JPEG is lossy, so each colour may be off by up to 8; alpha is not stored in the file and
    // must be exactly 255.
    EXPECT_NEAR(centre[0], 200, 8);
    EXPECT_NEAR(centre[1], 40, 8);
    EXPECT_NEAR(centre[2], 90, 8);
    EXPECT_EQ(centre[3], 255);
}

TEST_F(ImageDecoderTest, BadBytesGiveTheFallbackAndSaySo)
{
    // 4 x 4 pixels of 4 channels take 64 bytes. Half of the encoded file keeps a valid PNG start
    // but loses its end.
    std::vector<std::uint8_t> png = Encode(false, 4, 4, 4, std::vector<std::uint8_t>(64, 99));
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0 };
    std::vector<std::uint8_t> text = { '{', '"', 'e', 'r', 'r', '"', '}' };

    for (const auto& bytes : { std::vector<std::uint8_t> {}, truncated, gif, text }) {
        // Cleared on each pass, so the count of one below belongs to this input alone.
        warnings.clear();
        DecodedImage image = ImageDecoder::Decode(bytes);

        EXPECT_FALSE(image.decoded);
        EXPECT_FALSE(image.error.empty());
        EXPECT_EQ(image.texture.width, 100);
        EXPECT_EQ(image.texture.height, 100);
        EXPECT_EQ(image.texture.rgba, ImageDecoder::Fallback().rgba);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

// The half that runs off the main thread says nothing; the report on the
// showing thread gives exactly what Decode gives.
TEST_F(ImageDecoderTest, QuietDecodeLeavesTheFallbackAndTheWarningToTheReport)
{
    const std::vector<std::uint8_t> rgba(16, 42);
    const std::vector<std::uint8_t> png = Encode(false, 2, 2, 4, rgba);
    const std::vector<std::uint8_t> text = { 'n', 'o', 'p', 'e' };

    DecodedImage good = ImageDecoder::DecodeQuietly(png);
    DecodedImage bad = ImageDecoder::DecodeQuietly(text);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(good.decoded);
    EXPECT_EQ(good.texture.rgba, rgba);
    EXPECT_FALSE(bad.decoded);
    // The quiet half leaves the texture empty and carries just the error text; Report fills in the
    // fallback later.
    EXPECT_TRUE(bad.texture.empty());
    EXPECT_FALSE(bad.error.empty());

    DecodedImage shownGood = ImageDecoder::Report(good);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(shownGood.texture.rgba, rgba);
    DecodedImage shownBad = ImageDecoder::Report(bad);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning must contain the same error text that the quiet decode returned.
    EXPECT_NE(warnings[0].find(bad.error), std::string::npos) << warnings[0];
    EXPECT_EQ(shownBad.error, bad.error);
    EXPECT_EQ(shownBad.texture.rgba, ImageDecoder::Fallback().rgba);
}

TEST_F(ImageDecoderTest, PictureLargerThanTheLimitIsRefusedBeforeDecoding)
{
    ImageDecoderConfig config;
    // 20 x 20 is 400 pixels, one above this limit. Raising it to 400 below shows that a picture
    // exactly at the limit is accepted.
    config.maxPixels = 399;

    DecodedImage refused
        = ImageDecoder::Decode(Encode(false, 20, 20, 1, std::vector<std::uint8_t>(400, 1)), config);
    config.maxPixels = 400;
    DecodedImage accepted
        = ImageDecoder::Decode(Encode(false, 20, 20, 1, std::vector<std::uint8_t>(400, 1)), config);

    EXPECT_FALSE(refused.decoded);
    // The refusal names the picture's dimensions.
    EXPECT_NE(refused.error.find("20 x 20"), std::string::npos) << refused.error;
    EXPECT_TRUE(accepted.decoded);
}
