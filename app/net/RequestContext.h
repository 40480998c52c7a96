#pragma once

#include "engine/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace quorin {

class APIRequest;

// What the request pipeline needs from the app around it: the locale that
// keys the response cache, the stored recognition session and its owner's
// recovery steps, the account's reaction to a lost login, and the device
// values the identity requests send. The network controller provides them
// for as long as it lives; the pipeline's own tests provide theirs. Keeping
// them behind this one seam lets net/ know nothing of the layers above it.
class RequestContext {
public:
    // Receives the re-sent copy, or nullptr when the session could not be
    // restarted and the copy was never sent.
    using ResendCallback = std::function<void(std::shared_ptr<APIRequest>)>;

    RequestContext();
    virtual ~RequestContext();
    RequestContext(const RequestContext&) = delete;
    RequestContext& operator=(const RequestContext&) = delete;

    // "es_ES", "ca_ES" or "en_US".
    virtual std::string CurrentLocale() = 0;
    // The stored identifier, "" when there is none; no age check.
    virtual std::string RecognitionSessionId() = 0;
    virtual void RemoveRecognitionSession() = 0;
    // The start-up initialisation (user key, then session); completes at
    // once when it has run before.
    virtual engine::Task<void> InitializeSession() = 0;
    // True when a session is available afterwards.
    virtual engine::Task<bool> GetRecognitionSession() = 0;
    // Set while one failed request obtains a new session for everyone.
    virtual bool& GettingNewRecognition() = 0;
    // True while the app moves to another service and fetches that service's
    // session; a request made meanwhile would go out without one.
    virtual bool SwitchingService() { return false; }
    // Restarts the session, then re-sends `copy` with it and hands it to
    // `done`. Started and not awaited.
    virtual void OnErrorSessionReload(std::shared_ptr<APIRequest> copy, ResendCallback done) = 0;
    // The service no longer knows the logged-in profile of this session.
    virtual void LoggedOutByError() = 0;
    virtual std::string DeviceIdentifier() = 0;
    virtual std::string ApplicationVersion() = 0;

    // The last one made, while it lives. Throws std::logic_error when there
    // is none.
    static RequestContext& Current();
};

} // namespace quorin
