#pragma once

#include "app/base/GlobalSceneSingleton.h"

#include "engine/Event.h"
#include "engine/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace quorin {

class APIRequest;

// The process-wide sender of service requests: knows the base URL, owns the
// error event the network controller listens to, and sends a request with
// or without the recovery steps (session restart and re-send). Its node
// survives scene changes.
class APIRequester : public GlobalSceneSingleton<APIRequester> {
public:
    void Initialize(std::string baseURL, std::optional<std::string> baseHeader);

    // For the identity requests, which are what recovery would need.
    engine::Task<std::shared_ptr<APIRequest>> SendRequestWithoutValidations(
        std::shared_ptr<APIRequest> request);
    // For every other request: completes once the request and any recovery
    // and re-send of it have finished.
    engine::Task<std::shared_ptr<APIRequest>> SendAsyncWithValidations(std::shared_ptr<APIRequest> request);

    std::string _baseUrl;
    // Kept as given; no request sends it.
    std::string _header;
    engine::Event<double, std::string> onError;

private:
    void ForwardErrors(APIRequest& request);
};

} // namespace quorin
