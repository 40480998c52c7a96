/*
 * Checks the exact bytes of a one-file multipart body. The boundary is random, so expected texts
 * are built from the one the body reports, and the content type must name that same boundary for a
 * server to split the body.
 */
#include "platform/http/MultipartFormData.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::string Text(const MultipartBody& body)
{
    return { body.bytes.begin(), body.bytes.end() };
}

MultipartBody Chunk(std::string_view fileName, std::string_view content)
{
    // The span only refers to the caller's characters, which must stay alive until WithFile
    // returns.
    return MultipartFormData::WithFile({ "audio_chunk", std::string(fileName), "audio/mpeg",
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()) });
}

} // namespace

TEST(MultipartFormData, OneFilePartBetweenOpeningAndClosingDelimiters)
{
    MultipartBody body = Chunk("chunk.wav", "PCM");

    std::string expected = "--" + body.boundary + "\r\n"
        + "Content-Disposition: form-data; name=\"audio_chunk\"; filename=\"chunk.wav\"\r\n"
        + "Content-Type: audio/mpeg\r\n\r\n" + "PCM" + "\r\n--" + body.boundary + "--\r\n";
    EXPECT_EQ(Text(body), expected);
    EXPECT_EQ(body.contentType, "multipart/form-data; boundary=" + body.boundary);
}

TEST(MultipartFormData, EveryBodyDrawsAFreshBoundary)
{
    // Both inputs are identical, so only the random draw can make the boundaries differ.
    MultipartBody first = Chunk("a.wav", "x");
    MultipartBody second = Chunk("a.wav", "x");

    EXPECT_NE(first.boundary, second.boundary);
    // RFC 2046 limits a boundary to 70 characters.
    EXPECT_LE(first.boundary.size(), 70u);
    EXPECT_GE(first.boundary.size(), 27u);
}

TEST(MultipartFormData, QuotesAndLineBreaksInTheFileNameCannotEscapeTheParameter)
{
    MultipartBody body = Chunk("a\"b\r\nX-Evil: 1.wav", "x");

    std::string text = Text(body);
    // The quote becomes %22, the carriage return %0D and the line feed %0A, so the name stays
    // inside its quotes and on one line.
    EXPECT_NE(text.find("filename=\"a%22b%0D%0AX-Evil: 1.wav\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\nX-Evil"), std::string::npos);
}
