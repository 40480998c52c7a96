#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace service {

// One push message as it waits for its installation to fetch it.
struct PushMessage {
    std::int64_t id { 0 };
    std::string sender;
    // Key/value texts in the order the sender gave them.
    std::vector<std::pair<std::string, std::string>> data;
    double postedAt { 0.0 };
};

struct PushMailboxLimits {
    // A mailbox keeps only its newest messages: an installation that stays
    // away for long gets the latest news, not an unbounded backlog.
    std::size_t messagesPerToken { 50 };
    // Beyond this many tokens the one idle for longest is dropped, so that
    // senders making up tokens cannot grow the service without bound.
    std::size_t tokens { 10000 };
    // Seconds a message waits at most: push messages are news, not mail.
    double messageLifetimeSeconds { 24 * 3600 };
};

// The messages waiting for each registration token, in memory. Safe to use
// from many threads at once. Ids grow across the whole mailbox and start
// from the clock's microseconds, so that they keep growing across restarts
// of the service and an installation's "after this id" cursor stays valid.
class PushMailbox {
public:
    explicit PushMailbox(PushMailboxLimits limits = {})
        : _limits(limits)
    {
    }

    // Returns the new message's id.
    std::int64_t Post(const std::string& token, std::string sender,
        std::vector<std::pair<std::string, std::string>> data, double now);
    // The token's messages with an id above `afterId`, oldest first.
    std::vector<PushMessage> After(const std::string& token, std::int64_t afterId, double now);

private:
    struct Box {
        std::deque<PushMessage> messages;
        double lastPost { 0.0 };
    };
    void DropExpired(Box& box, double now) const;
    void DropIdlestBox();

    PushMailboxLimits _limits;
    std::mutex _mutex;
    std::map<std::string, Box> _boxes;
    std::int64_t _lastId { 0 };
};

} // namespace service
