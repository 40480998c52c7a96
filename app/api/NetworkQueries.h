#pragma once

// The common steps of the network controller's queries: wait for the
// prepared request, send it with recovery, read and parse the reply.

#include "app/api/DataSchemes.h"
#include "app/net/APIRequest.h"
#include "app/net/APIRequester.h"
#include "app/net/RequestFailed.h"

#include "engine/Task.h"

#include <memory>
#include <optional>
#include <vector>

namespace quorin::NetworkQueries {

using Prepared = engine::Task<std::shared_ptr<APIRequest>>;

enum class CacheFlag { AsPrepared, Off };

inline engine::Task<std::shared_ptr<APIRequest>> Send(
    Prepared prepare, CacheFlag cache = CacheFlag::AsPrepared)
{
    std::shared_ptr<APIRequest> request = co_await std::move(prepare);
    if (cache == CacheFlag::Off)
        request->canCache = false;
    co_return co_await APIRequester::Instance().SendAsyncWithValidations(std::move(request));
}

// Fails with RequestFailed without a reply, RecordFormatError for a reply
// of another shape.
template <DataSchemes::WireRecord Record>
engine::Task<Record> One(Prepared prepare, CacheFlag cache = CacheFlag::AsPrepared)
{
    std::shared_ptr<APIRequest> request = co_await Send(std::move(prepare), cache);
    co_return DataSchemes::Parse<Record>(request->GetString());
}

template <DataSchemes::WireRecord Record>
engine::Task<std::optional<std::vector<Record>>> Many(
    Prepared prepare, CacheFlag cache = CacheFlag::AsPrepared)
{
    std::shared_ptr<APIRequest> request = co_await Send(std::move(prepare), cache);
    co_return DataSchemes::ParseList<Record>(request->GetString());
}

// For requests whose reply nobody reads.
inline engine::Task<void> Notify(Prepared prepare)
{
    co_await Send(std::move(prepare));
}

// For changes whose reply nobody reads but whose caller goes on only once
// the service has taken them: fails with RequestFailed otherwise.
inline engine::Task<void> Change(Prepared prepare, const char* what)
{
    std::shared_ptr<APIRequest> request = co_await Send(std::move(prepare));
    if (!request->hasResponse())
        throw RequestFailed(what);
}

} // namespace quorin::NetworkQueries
