/*
 * Keeps push messages in one box per token. Post and After lock the mutex for their whole run; the
 * two Drop helpers rely on that lock and take none.
 */
#include "service/api/PushMailbox.h"

#include <algorithm>
#include <cmath>

namespace service {

std::int64_t PushMailbox::Post(const std::string& token, std::string sender,
    std::vector<std::pair<std::string, std::string>> data, double now)
{
    std::lock_guard lock(_mutex);
    // Only a new token can push out another box, so posting to a known one works even when the map
    // is full.
    if (!_boxes.contains(token) && _boxes.size() >= _limits.tokens)
        DropIdlestBox();
    Box& box = _boxes[token];
    DropExpired(box, now);
    // At now = 1000.5 the id is 1000500000; a second post at the same time gets 1000500001.
    _lastId = std::max(_lastId + 1, static_cast<std::int64_t>(std::floor(now * 1e6)));
    box.messages.push_back({ _lastId, std::move(sender), std::move(data), now });
    box.lastPost = now;
    while (box.messages.size() > _limits.messagesPerToken)
        box.messages.pop_front();
    return _lastId;
}

std::vector<PushMessage> PushMailbox::After(const std::string& token, std::int64_t afterId, double now)
{
    std::lock_guard lock(_mutex);
    const auto found = _boxes.find(token);
    if (found == _boxes.end())
        return {};
    DropExpired(found->second, now);
    std::vector<PushMessage> waiting;
    for (const PushMessage& message : found->second.messages)
        if (message.id > afterId)
            waiting.push_back(message);
    // Fetching removes no live message, so a box empties here only through expiry.
    if (found->second.messages.empty())
        _boxes.erase(found);
    return waiting;
}

// Stops at the first message still fresh, relying on posting order.
void PushMailbox::DropExpired(Box& box, double now) const
{
    while (!box.messages.empty() && now - box.messages.front().postedAt > _limits.messageLifetimeSeconds)
        box.messages.pop_front();
}

void PushMailbox::DropIdlestBox()
{
    const auto idlest = std::min_element(_boxes.begin(), _boxes.end(),
        [](const auto& a, const auto& b) { return a.second.lastPost < b.second.lastPost; });
    if (idlest != _boxes.end())
        _boxes.erase(idlest);
}

} // namespace service
