/*
 * Turns a wire object, or a list that is already JSON text, into a response; lists go out with
 * status 200.
 */
#pragma once

#include "service/api/HttpTypes.h"
#include "service/api/WireJson.h"

#include <string>

namespace service {

inline Response JsonReply(const WireObject& record, int status = 200)
{
    return Response::Json(status, record.dump());
}

inline Response ListReply(std::string listJson)
{
    return Response::Json(200, std::move(listJson));
}

} // namespace service
