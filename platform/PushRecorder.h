#pragma once

#include "platform/PushBackend.h"

#include <stdexcept>

namespace platform {

// The test double: answers the check as told, and hands tokens and messages
// to the subscribers when the test delivers them.
class PushRecorder final : public PushBackend {
public:
    void CheckAndFixDependencies(CheckCompletion completion) override
    {
        ++m_checkCount;
        if (throwOnCheck)
            throw std::runtime_error("the push backend could not start its check");
        completion(statusToReport);
    }
    PushApp DefaultApp() const override { return { "[DEFAULT]" }; }
    void Subscribe(TokenHandler onToken, MessageHandler onMessage) override
    {
        ++m_subscribeCount;
        m_onToken = std::move(onToken);
        m_onMessage = std::move(onMessage);
    }

    // What the next check answers, or whether it fails to start.
    PushDependencyStatus statusToReport { PushDependencyStatus::Available };
    bool throwOnCheck { false };

    // Nothing happens while nobody subscribed.
    void DeliverToken(const std::string& token)
    {
        if (m_onToken)
            m_onToken(*this, token);
    }
    void DeliverMessage(const PushMessage& message)
    {
        if (m_onMessage)
            m_onMessage(*this, message);
    }

    int checkCount() const { return m_checkCount; }
    int subscribeCount() const { return m_subscribeCount; }

private:
    int m_checkCount { 0 };
    int m_subscribeCount { 0 };
    TokenHandler m_onToken;
    MessageHandler m_onMessage;
};

} // namespace platform
