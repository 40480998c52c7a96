/*
 * Fetches push messages by polling an HTTP service and passes them to the subscriber's handlers.
 * Subscribe hands out the stored or newly made token and starts one PollLoop coroutine, which
 * repeats a request, Deliver and a pause. Loop and backend share a State object; the destructor
 * clears its back pointer, which the loop tests after each wait. The id of the last message handed
 * on lives in the preferences, is read before each request and is moved on by Deliver.
 */
#include "platform/PushLocalBackend.h"

#include "engine/Delay.h"
#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/TaskCompletion.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <stdexcept>

namespace platform {

namespace {

constexpr std::size_t tokenBytes = 16;

// Accepts only the form NewToken makes: 32 hex digits in lower case, two for each of the 16 bytes.
// Token replaces a stored text of any other form.
bool IsToken(std::string_view text)
{
    return text.size() == 2 * tokenBytes
        && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string NewToken()
{
    unsigned char bytes[tokenBytes];
    // RAND_bytes returns 1 only on success. Otherwise the buffer must not be used, so no token is
    // made and the exception leaves through Token.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("the system gave no random bytes for a push token");
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        // High half first, so the byte 0x3A becomes "3a".
        token += digits[byte >> 4];
        token += digits[byte & 0xF];
    }
    return token;
}

std::int64_t ReadCursor(const Preferences& preferences)
{
    const std::string text = preferences.GetString(PushLocalBackend::cursorKey);
    std::int64_t cursor = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cursor);
    // The whole text must be a number in range: "42" gives 42, while "42x", an empty text or an
    // overflowing one gives 0.
    return error == std::errc() && end == text.data() + text.size() ? cursor : 0;
}

} // namespace

// Owned jointly by the backend and its poll loop, so a loop that is waiting still has it after the
// backend is gone. A null backend tells the loop to end.
struct PushLocalBackend::State {
    PushLocalBackend* backend { nullptr };
    PushLocalConfig config;
    TokenHandler onToken;
    MessageHandler onMessage;
    // Set by the first Subscribe and not cleared afterwards.
    bool polling { false };
    // One warning per run of failed fetches, not one per fetch.
    bool failureLogged { false };
};

namespace {

engine::Task<HttpResponse> Fetch(HttpTransport& transport, HttpRequest request)
{
    // Turns the transport's callback into something a coroutine can await: the callback keeps its
    // own copy of the completion, and setting the result resumes the caller.
    engine::TaskCompletion<HttpResponse> completion;
    auto reply = completion.task();
    transport.Send(std::move(request),
        [completion](HttpResponse response) { completion.SetResult(std::move(response)); });
    co_return co_await std::move(reply);
}

// The messages of a reply, oldest first; throws on a reply that is not one.
std::vector<std::pair<std::int64_t, PushMessage>> ReadMessages(const std::string& body)
{
    // The ordered variant keeps an object's keys as they stand in the text, which
    // PushMessage::data relies on; plain json would sort them.
    const auto reply = nlohmann::ordered_json::parse(body);
    std::vector<std::pair<std::int64_t, PushMessage>> messages;
    for (const auto& entry : reply.at("messages")) {
        PushMessage message;
        // A missing sender becomes an empty text, whereas a missing "messages", "data" or "id"
        // throws and rejects the whole reply.
        message.from = entry.value("sender", std::string());
        for (const auto& [key, value] : entry.at("data").items())
            message.data.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        messages.emplace_back(entry.at("id").get<std::int64_t>(), std::move(message));
    }
    return messages;
}

// Delivers what came and tells whether the fetch worked.
bool Deliver(PushLocalBackend::State& state, Preferences& preferences, const HttpResponse& response)
{
    if (response.transportFailed() || response.status != 200) {
        if (!state.failureLogged)
            engine::LogWarning("push messages could not be fetched: "
                + (response.transportFailed() ? response.errorText
                                              : "status " + std::to_string(response.status)));
        state.failureLogged = true;
        return false;
    }
    std::vector<std::pair<std::int64_t, PushMessage>> messages;
    try {
        // The whole reply is read before the first delivery. One bad entry therefore delivers
        // nothing and leaves the cursor alone, so the next fetch asks from the same place.
        messages = ReadMessages(response.bodyText());
    } catch (const std::exception& error) {
        engine::LogWarning(std::string("the service's push messages were not readable: ") + error.what());
        return false;
    }
    state.failureLogged = false;
    for (const auto& [id, message] : messages) {
        // Moved on before the handler runs: a handler that throws must not
        // have the same message delivered for ever.
        preferences.SetString(PushLocalBackend::cursorKey, std::to_string(id));
        if (state.onMessage)
            state.onMessage(*state.backend, message);
    }
    return true;
}

// Parameters are pointers and values because a coroutine keeps only references to what it takes by
// reference. The preferences and the transport are not owned here. The token is the loop's own
// copy for as long as it runs.
engine::Task<void> PollLoop(std::shared_ptr<PushLocalBackend::State> state, Preferences* preferences,
    HttpTransport* transport, std::string token)
{
    double pause = state->config.pollSeconds;
    while (state->backend) {
        const std::string baseUrl = state->config.baseUrl ? state->config.baseUrl() : std::string();
        HttpRequest request;
        request.method = "GET";
        request.url = baseUrl + "/push_messages?after=" + std::to_string(ReadCursor(*preferences));
        request.headers.Set(std::string(PushLocalBackend::tokenHeader), token);
        request.headers.Set("Accept", "application/json");
        request.caFile = state->config.caFile;
        const HttpResponse response = co_await Fetch(*transport, std::move(request));
        // The backend may have been destroyed during the fetch, and the preferences after it, so
        // nothing of theirs is touched before this test.
        if (!state->backend)
            co_return;
        const bool worked = Deliver(*state, *preferences, response);
        // With the defaults of 3 and 60 seconds, failures in a row give pauses of 6, 12, 24, 48
        // and then 60; the first success returns to 3.
        pause = worked ? state->config.pollSeconds : std::min(pause * 2, state->config.longestPauseSeconds);
        co_await engine::Delay { std::chrono::duration<double>(pause) };
    }
}

} // namespace

PushLocalBackend::PushLocalBackend(Preferences& preferences, HttpTransport& transport, PushLocalConfig config)
    : m_preferences(preferences)
    , m_transport(transport)
    , m_state(std::make_shared<State>())
{
    m_state->backend = this;
    m_state->config = std::move(config);
}

PushLocalBackend::~PushLocalBackend()
{
    // The loop holds the state, not the backend; it ends at its next step.
    m_state->backend = nullptr;
    // Frees what the handlers captured now, since the loop may hold the state for some time yet.
    m_state->onToken = nullptr;
    m_state->onMessage = nullptr;
}

void PushLocalBackend::CheckAndFixDependencies(CheckCompletion completion)
{
    // An unset function and an empty address both count as no service. No request is made, and the
    // completion runs before this call returns.
    const bool hasService = m_state->config.baseUrl && !m_state->config.baseUrl().empty();
    completion(hasService ? PushDependencyStatus::Available : PushDependencyStatus::UnavailableNoService);
}

std::string PushLocalBackend::Token()
{
    std::string token = m_preferences.GetString(tokenKey);
    if (IsToken(token))
        return token;
    token = NewToken();
    m_preferences.SetString(tokenKey, token);
    // Saved at once so that the next start finds this token instead of making another.
    m_preferences.Save();
    return token;
}

void PushLocalBackend::Subscribe(TokenHandler onToken, MessageHandler onMessage)
{
    // Both handlers are in place before the token is announced and the loop starts. A later call
    // replaces them, and the running loop uses the new ones.
    m_state->onToken = std::move(onToken);
    m_state->onMessage = std::move(onMessage);
    const std::string token = Token();
    if (m_state->onToken)
        m_state->onToken(*this, token);
    // A second loop would read the same cursor and could deliver a message twice.
    if (m_state->polling)
        return;
    m_state->polling = true;
    engine::Spawn(PollLoop(m_state, &m_preferences, &m_transport, token));
}

} // namespace platform
