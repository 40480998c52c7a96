/*
 * Checks a fixed-capacity float queue first on one thread, where every count can be predicted, and
 * then between two threads, where only the order and completeness of the samples can be. Both
 * tests number the samples, so a lost, repeated or swapped one shows up as a wrong value.
 */
#include "platform/audio/SampleRing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using platform::SampleRing;

TEST(SampleRing, KeepsOrderAcrossTheWrapAndDropsWhatDoesNotFit)
{
    SampleRing ring(5);
    std::vector<float> out(5);
    EXPECT_EQ(ring.Write(std::vector<float> { 1, 2, 3 }), 3u);
    EXPECT_EQ(ring.Read(std::span(out).first(2)), 2u);
    // Sample 3 is still held, so 4 to 7 fill the ring and 8 is refused and counted.
    EXPECT_EQ(ring.Write(std::vector<float> { 4, 5, 6, 7, 8 }), 4u); // only 4 free
    EXPECT_EQ(ring.dropped(), 1u);

    EXPECT_EQ(ring.Read(out), 5u);
    EXPECT_EQ(out, (std::vector<float> { 3, 4, 5, 6, 7 }));
    EXPECT_EQ(ring.Read(out), 0u);
}

TEST(SampleRing, AWriterThreadAndAReaderThreadPassEverySampleInOrder)
{
    // A multiple of the 64-sample block, so the writer ends exactly here, and small enough for a
    // float to hold each number exactly.
    constexpr std::size_t total = 200000;
    SampleRing ring(1000);
    std::thread writer([&] {
        std::vector<float> block(64);
        for (std::size_t next = 0; next < total;) {
            for (float& value : block)
                value = static_cast<float>(next++);
            // A full ring refuses the rest; this writer offers it again.
            for (std::span<const float> rest(block); !rest.empty();)
                rest = rest.subspan(ring.Write(rest));
        }
    });
    std::vector<float> received;
    std::vector<float> out(100);
    while (received.size() < total) {
        const auto count = ring.Read(out);
        received.insert(received.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
    }
    writer.join();

    ASSERT_EQ(received.size(), total);
    for (std::size_t i = 0; i < total; ++i)
        ASSERT_EQ(received[i], static_cast<float>(i)) << "at " << i;
}
