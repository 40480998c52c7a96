/*
 * Raises real signals in the test process to check that StopSignals turns them into a request and
 * puts back the earlier handler when destroyed.
 */
#include "app/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(StopSignals, InterruptAndTerminateAskToStopInsteadOfKilling)
{
    for (int signal : { SIGINT, SIGTERM }) {
        quorin::StopSignals stop;
        EXPECT_FALSE(stop.requested());
        std::raise(signal);
        EXPECT_TRUE(stop.requested()) << "signal " << signal;
        stop.Reset();
        EXPECT_FALSE(stop.requested());
    }
}

TEST(StopSignals, PutsThePreviousHandlerBack)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction before { };
    sigaction(SIGTERM, &ignore, &before);
    {
        quorin::StopSignals stop;
    }
    struct sigaction after { };
    // One call both restores the original handler and reads the one StopSignals left.
    sigaction(SIGTERM, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

} // namespace
