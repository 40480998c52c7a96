/*
 * Connects the app to push messaging and carries what arrives to the log and to onNotice. After a
 * delay the start routine has the backend check its prerequisites, and an Available answer leads
 * to the subscription of two static callbacks. One keeps the token; the other logs the message and
 * posts a notice made from it to the main thread's queue. The callbacks need no component, because
 * token, queue and event live outside it.
 */
#include "app/telemetry/NotificationManager.h"

#include "app/base/MaskedSecret.h"
#include "app/base/ProcessReset.h"
#include "app/base/Services.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WaitSeconds.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <mutex>

namespace quorin {
namespace {

std::mutex tokenMutex;
std::string latestToken;
std::string reservedMessage;
// Where notices go to reach the main thread, whatever thread a message
// arrives on.
std::weak_ptr<engine::MainThreadQueue> noticeQueue;

// Static state outlives the component, so it is cleared by hand. The listeners of onNotice go too,
// so a view must add itself again afterwards.
const ProcessReset forgetPush("NotificationManager", [] {
    std::lock_guard lock(tokenMutex);
    latestToken.clear();
    reservedMessage.clear();
    noticeQueue.reset();
    NotificationManager::onNotice.Clear();
});

// The first entry of that name wins. An entry with an empty value still counts as found; nullopt
// means the name is missing.
std::optional<std::string> Entry(const platform::PushMessage& message, std::string_view key)
{
    for (const auto& [name, value] : message.data)
        if (name == key)
            return value;
    return std::nullopt;
}

std::string DataText(const platform::PushMessage& message)
{
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    // A name that occurs twice keeps its first place in the text but takes its last value, whereas
    // Entry returns the first.
    for (const auto& [key, value] : message.data)
        data[key] = value;
    return data.dump();
}

} // namespace

std::string NotificationManager::tokenReceived()
{
    std::lock_guard lock(tokenMutex);
    return latestToken;
}

std::string NotificationManager::messageReceived()
{
    std::lock_guard lock(tokenMutex);
    return reservedMessage;
}

// The entries id=7 and body=Hi give the title "Quorin" and the text "Hi"; id=7 alone gives the
// text "7". A message without data leaves the text empty.
PushNotice NotificationManager::NoticeOf(const platform::PushMessage& message)
{
    PushNotice notice;
    notice.title = Entry(message, "title").value_or(std::string(defaultNoticeTitle));
    if (auto text = Entry(message, "text"))
        notice.text = *text;
    else if (auto body = Entry(message, "body"))
        notice.text = *body;
    else if (!message.data.empty())
        notice.text = message.data.front().second;
    return notice;
}

void NotificationManager::Start()
{
    StartRoutine(InitializeNotifications());
}

engine::Routine NotificationManager::InitializeNotifications()
{
    co_await engine::WaitSeconds { initializeDelaySeconds };
    const std::shared_ptr<platform::PushBackend> backend = Services::Current().push;
    if (!backend)
        co_return;
    // Taken before the subscription below, so that the first message already finds a queue to go
    // to.
    noticeQueue = engine::Engine::Current().mainThreadQueueRef();
    engine::Handle<NotificationManager> self(*this);
    try {
        // The callback holds its own reference to the backend, which therefore lives on until a
        // late answer is handled.
        backend->CheckAndFixDependencies([self, backend](platform::PushDependencyStatus status) {
            if (status != platform::PushDependencyStatus::Available)
                return;
            // The component may be gone when a slow check answers; the
            // registration then waits for the next start.
            NotificationManager* manager = self.getIfAlive();
            if (!manager)
                return;
            manager->app = backend->DefaultApp();
            engine::LogInfo("push messaging: the backend is available (" + manager->app->name + ")");
            backend->Subscribe(OnTokenReceived, OnMessageReceived);
            engine::LogInfo("push messaging initialised");
        });
    } catch (const std::exception& error) {
        engine::LogError(std::string("push messaging could not check its prerequisites: ") + error.what());
    }
}

void NotificationManager::OnTokenReceived(platform::PushBackend&, const std::string& token)
{
    // The token is the address of this installation and what fetches its
    // messages: the log shows only enough to tell two apart.
    engine::LogInfo("Received Registration Token: " + MaskedSecret(token));
    std::lock_guard lock(tokenMutex);
    latestToken = token;
}

void NotificationManager::OnMessageReceived(platform::PushBackend&, const platform::PushMessage& message)
{
    engine::LogInfo("Received a new message from: " + message.from);
    for (const auto& [key, value] : message.data)
        engine::LogInfo("key: " + key + ", val= " + value);
    engine::LogInfo("message data: " + DataText(message));
    // Once the queue is gone, a message is logged but raises no notice. The notice is built here,
    // so the posted job carries its own copy and does not depend on the message.
    if (auto queue = noticeQueue.lock())
        queue->Post([notice = NoticeOf(message)] { onNotice.Invoke(notice); });
}

} // namespace quorin
