#pragma once

#include "app/net/APIRequest.h"
#include "app/net/APIRequester.h"
#include "app/net/Cache.h"
#include "app/net/RequestContext.h"
#include "app/net/ServiceConnection.h"

#include "support/ScopedLogRecorder.h"
#include "support/TempFolder.h"

#include "platform/PreferencesMemoryStore.h"
#include "platform/http/HttpTransport.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Spawn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace pipelinetest {

inline constexpr double kFrame = 1.0 / 60;

// The session owner as the pipeline sees it, doing what the network
// controller does: a new session is the next of "s2", "s3", ...; a failed
// restart is a switch the test throws.
class TestRequestContext final : public quorin::RequestContext {
public:
    std::string CurrentLocale() override { return locale; }
    std::string RecognitionSessionId() override { return sessionId; }
    void RemoveRecognitionSession() override
    {
        ++removedSessions;
        sessionId.clear();
    }
    engine::Task<void> InitializeSession() override
    {
        ++initializations;
        if (sessionId.empty())
            sessionId = NextSession();
        co_return;
    }
    engine::Task<bool> GetRecognitionSession() override
    {
        ++sessionRequests;
        if (!restartSucceeds)
            co_return false;
        sessionId = NextSession();
        co_return true;
    }
    bool& GettingNewRecognition() override { return gettingNewRecognition; }
    void OnErrorSessionReload(std::shared_ptr<quorin::APIRequest> copy, ResendCallback done) override
    {
        ++reloads;
        engine::Spawn(Reload(this, std::move(copy), std::move(done)));
    }
    void LoggedOutByError() override { ++loggedOut; }
    std::string DeviceIdentifier() override { return "device-1"; }
    std::string ApplicationVersion() override { return version; }

    // Runs between the new session and the re-send, where the network
    // controller waits its 0.3 s.
    std::function<void(quorin::APIRequest&)> beforeResend;

    std::string locale { "es_ES" };
    std::string sessionId { "s1" };
    std::string version { "0.6.33" };
    bool restartSucceeds { true };
    bool gettingNewRecognition { false };
    int removedSessions { 0 };
    int initializations { 0 };
    int sessionRequests { 0 };
    int reloads { 0 };
    int loggedOut { 0 };

private:
    std::string NextSession() { return "s" + std::to_string(++m_sessions + 1); }

    static engine::Task<void> Reload(
        TestRequestContext* self, std::shared_ptr<quorin::APIRequest> copy, ResendCallback done)
    {
        // Awaited outside the condition: GCC 12 skips the coroutine's body
        // when an if condition holds a co_await.
        const bool restarted = co_await self->GetRecognitionSession();
        if (!restarted) {
            done(nullptr);
            co_return;
        }
        co_await copy->SetHeader("recognition_session", self->sessionId);
        if (self->beforeResend)
            self->beforeResend(*copy);
        co_await copy->SendAsync(false);
        copy->sessionIsExpired = false;
        done(copy);
    }

    int m_sessions { 0 };
};

// An engine on a manual clock with the pipeline's surroundings: a response
// cache in a temp folder, the request context above, and a transport the
// test chooses.
class PipelineFixture : public ::testing::Test {
protected:
    PipelineFixture() { quorin::Cache::Install(std::make_unique<quorin::Cache>(preferences, folder.path())); }
    ~PipelineFixture() override { quorin::Cache::Install(nullptr); }

    void UseTransport(platform::HttpTransport& transport)
    {
        connection.emplace(transport);
        quorin::APIRequester::Instance().Initialize(baseUrl, std::nullopt);
    }

    // Runs the task as the app would, frame by frame; real time passes too,
    // for transfers to loopback servers. The deadline only keeps a broken
    // pipeline from hanging the suite.
    template <class T> T Await(engine::Task<T> task)
    {
        std::optional<detail_result<T>> outcome;
        engine::Spawn(Capture(std::move(task), outcome));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!outcome) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the task did not complete");
            engine.Step(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*outcome->value);
    }

    std::shared_ptr<quorin::APIRequest> Send(std::shared_ptr<quorin::APIRequest> request)
    {
        return Await(quorin::APIRequester::Instance().SendAsyncWithValidations(std::move(request)));
    }

    std::optional<std::string> CachedText(const std::string& key)
    {
        auto bytes = quorin::Cache::Instance().Get(key);
        if (!bytes)
            return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }

    template <class T> struct detail_result {
        std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
        std::exception_ptr error;
    };

    template <class T>
    static engine::Task<void> Capture(engine::Task<T> task, std::optional<detail_result<T>>& outcome)
    {
        detail_result<T> result;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.value = 0;
            } else {
                result.value = co_await std::move(task);
            }
        } catch (...) {
            result.error = std::current_exception();
        }
        outcome = std::move(result);
    }

    std::string baseUrl { "http://127.0.0.1:1/wapi" };
    testing_support::ScopedLogRecorder log;
    testing_support::TempFolder folder;
    platform::PreferencesMemoryStore preferences;
    TestRequestContext context;
    std::shared_ptr<engine::ManualClock> clock { std::make_shared<engine::ManualClock>() };
    engine::Engine engine { clock };
    std::optional<quorin::ServiceConnection> connection;
};

} // namespace pipelinetest
