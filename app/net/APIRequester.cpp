/*
 * Joins each request's errors to the shared error event, then sends it. The validated path goes on
 * to await the re-send after an address error and then the end of any session restart, so the
 * caller gets the request back settled.
 */
#include "app/net/APIRequester.h"

#include "app/net/APIRequest.h"

#include "engine/Handle.h"

namespace quorin {

void APIRequester::Initialize(std::string baseURL, std::optional<std::string> baseHeader)
{
    _baseUrl = std::move(baseURL);
    if (baseHeader)
        _header = std::move(*baseHeader);
}

void APIRequester::ForwardErrors(APIRequest& request)
{
    // A handle instead of this: an error arriving after the sender is gone is dropped.
    engine::Handle<APIRequester> self(*this);
    request.onError.Add([self](double code, const std::string& message) {
        if (APIRequester* requester = self.getIfAlive())
            requester->onError.Invoke(code, message);
    });
}

engine::Task<std::shared_ptr<APIRequest>> APIRequester::SendRequestWithoutValidations(
    std::shared_ptr<APIRequest> request)
{
    ForwardErrors(*request);
    co_await request->SendAsync(false);
    co_return request;
}

engine::Task<std::shared_ptr<APIRequest>> APIRequester::SendAsyncWithValidations(
    std::shared_ptr<APIRequest> request)
{
    ForwardErrors(*request);
    co_await request->SendAsync(false);
    co_await request->GetResultAfterError();
    co_await request->ReloadRSAfterExpired();
    co_return request;
}

} // namespace quorin
