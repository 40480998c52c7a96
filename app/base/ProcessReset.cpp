#include "app/base/ProcessReset.h"

#include "engine/Log.h"

#include <exception>
#include <vector>

namespace quorin {
namespace {

struct Registered {
    std::string owner;
    std::function<void()> reset;
    ProcessReset::Order order;
};

// Made on first use: owners register during static initialisation, in
// whatever order the linker put their files.
std::vector<Registered>& Registry()
{
    static std::vector<Registered> registry;
    return registry;
}

void Run(const Registered& entry)
{
    try {
        entry.reset();
    } catch (const std::exception& error) {
        engine::LogError("resetting the process state of " + entry.owner + " failed: " + error.what());
    }
}

} // namespace

ProcessReset::ProcessReset(std::string owner, std::function<void()> reset, Order order)
{
    Registry().push_back({ std::move(owner), std::move(reset), order });
}

void ProcessReset::RunAll()
{
    for (const Order order : { Order::Owners, Order::State })
        for (const Registered& entry : Registry())
            if (entry.order == order)
                Run(entry);
}

} // namespace quorin
