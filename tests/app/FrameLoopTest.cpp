/*
 * Checks the pacing of FrameLoop without waiting in real time. FakeTime supplies the loop's two
 * callbacks, one to read the time and one to sleep until a deadline, and each test's frame
 * callback moves the same clock to stand for work. The tests then compare the deltas handed to the
 * frames and the deadlines asked for.
 */
#include "app/FrameLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quorin::FrameLoop;
using namespace std::chrono_literals;

// Time that moves only when the loop sleeps or a frame "works".
struct FakeTime {
    FrameLoop::Clock::time_point now { FrameLoop::Clock::time_point(100s) };
    std::vector<FrameLoop::Clock::duration> sleptUntil;

    FrameLoop::Pacing pacing()
    {
        return { [this] { return now; },
            [this](FrameLoop::Clock::time_point until) {
                sleptUntil.push_back(until - FrameLoop::Clock::time_point(100s));
                // A deadline already past must not turn the clock back; the sleep then returns at
                // once.
                if (until > now)
                    now = until;
            } };
    }
};

std::chrono::microseconds micros(FrameLoop::Clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(duration);
}

TEST(FrameLoop, RunsSixtyFramesASecondAndStopsAfterTheGivenCount)
{
    FakeTime time;
    FrameLoop loop({}, time.pacing());
    std::vector<double> deltas;
    const long long ran = loop.Run(
        [&](double dt) {
            deltas.push_back(dt);
            time.now += 4ms; // the frame's own work
        },
        [] { return false; }, 5);

    EXPECT_EQ(ran, 5);
    ASSERT_EQ(deltas.size(), 5u);
    for (double dt : deltas)
        EXPECT_NEAR(dt, 1.0 / 60, 1e-6);
    ASSERT_EQ(time.sleptUntil.size(), 5u);
    // Deadlines are 0, 16667, 33333, 50000 and 66667 µs from the start, so the 4 ms of work
    // doesn't lengthen the period.
    for (std::size_t frame = 0; frame < 5; ++frame)
        EXPECT_NEAR(micros(time.sleptUntil[frame]).count(), frame * 1e6 / 60, 1.0) << "frame " << frame;
}

TEST(FrameLoop, ASlowFrameIsFollowedAtOnceWithoutACatchUpBurst)
{
    FakeTime time;
    FrameLoop loop({}, time.pacing());
    std::vector<double> deltas;
    int frame = 0;
    loop.Run(
        [&](double dt) {
            deltas.push_back(dt);
            time.now += frame++ == 1 ? 50ms : 1ms;
        },
        [] { return false; }, 5);

    // Frame 1 starts at 16.7 ms and takes 50 ms; frame 2 starts when it ends
    // and frame 3 one full period after that.
    ASSERT_EQ(deltas.size(), 5u);
    // Frame 1 runs from 16.7 to 66.7 ms, so frame 2 gets 50 ms. The schedule restarts there,
    // putting frame 3 at 83.3 ms.
    EXPECT_NEAR(deltas[2], 0.050, 1e-6);
    EXPECT_NEAR(deltas[3], 1.0 / 60, 1e-6);
    EXPECT_NEAR(deltas[4], 1.0 / 60, 1e-6);
}

TEST(FrameLoop, StopsAsSoonAsAsked)
{
    FakeTime time;
    FrameLoop loop({}, time.pacing());
    int frames = 0;
    EXPECT_EQ(loop.Run([&](double) { ++frames; }, [&] { return frames == 3; }), 3);
    EXPECT_EQ(loop.Run([&](double) { ++frames; }, [] { return true; }), 0);
    EXPECT_EQ(loop.Run([&](double) { ++frames; }, [] { return false; }, 0), 0);
}

} // namespace
