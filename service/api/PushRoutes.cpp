/*
 * Lets a sender holding the push key post messages for a registration token, and lets an
 * installation fetch those waiting under its token. Both routes are registered as open and do
 * their own checks: Post compares the key before it looks at the body, Fetch asks for a
 * well-formed token. The mailbox holds the messages between the two, and its ids serve as the
 * cursor a client passes back as "after".
 */
#include "service/api/PushRoutes.h"

#include "service/api/ApiError.h"
#include "service/api/QueryArgs.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

namespace service {

namespace {

constexpr std::size_t tokenLength = 32;
constexpr std::size_t maxSenderLength = 64;
constexpr std::size_t maxDataEntries = 16;
constexpr std::string_view bearer = "Bearer ";
constexpr const char* defaultSender = "quorin-service";

// Checks the shape and size before copying, and refuses the whole message when one value is not a
// text. The entries come out in the order the sender wrote them, which ordered_json preserves.
std::vector<std::pair<std::string, std::string>> DataEntries(const nlohmann::ordered_json& data)
{
    if (!data.is_object() || data.empty())
        throw ApiError(400, "Field 'data' must be an object of texts with at least one entry");
    if (data.size() > maxDataEntries)
        throw ApiError(400, "Field 'data' holds more than " + std::to_string(maxDataEntries) + " entries");
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, value] : data.items()) {
        if (!value.is_string())
            throw ApiError(400, "Field 'data." + key + "' must be a text");
        entries.emplace_back(key, value.get<std::string>());
    }
    return entries;
}

// The type is tested first because get<std::string>() throws on anything but a text. Upper-case
// digits are refused too.
std::string TokenFrom(const nlohmann::ordered_json& token)
{
    if (!token.is_string() || !PushRoutes::IsToken(token.get<std::string>()))
        throw ApiError(400, "Field 'token' must be a registration token (32 hexadecimal digits)");
    return token.get<std::string>();
}

} // namespace

bool PushRoutes::IsToken(std::string_view token)
{
    return token.size() == tokenLength
        && token.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void PushRoutes::Register(Router& router)
{
    using A = Router::Access;
    router.Add("POST", "push_messages", A::Open, [this](RequestContext& c) { return Post(c); });
    router.Add("GET", "push_messages", A::Open, [this](RequestContext& c) { return Fetch(c); });
}

void PushRoutes::CheckSender(const Request& request) const
{
    // Must come before the comparison: an empty expected key would equal the empty key of a
    // request without the header.
    if (_config.pushSenderKey.empty())
        throw ApiError(403, "This service sends no push messages: it was started without a push key");
    const std::string header = request.headers.Get("Authorization").value_or("");
    const std::string_view key
        = header.starts_with(bearer) ? std::string_view(header).substr(bearer.size()) : std::string_view();
    const std::string& expected = _config.pushSenderKey;
    // CRYPTO_memcmp takes one length for both sides, so the sizes are compared first. Its running
    // time does not depend on where the bytes differ.
    if (key.size() != expected.size() || CRYPTO_memcmp(key.data(), expected.data(), expected.size()) != 0)
        throw ApiError(401, "Sending push messages needs the service's push key");
}

Response PushRoutes::Post(RequestContext& context)
{
    CheckSender(context.request);
    // With exceptions switched off, malformed JSON gives a discarded value, which is not an object
    // and so ends in the 400 below.
    const auto body = nlohmann::ordered_json::parse(context.request.body, nullptr, false);
    if (!body.is_object())
        throw ApiError(400, "The body must be a JSON object");
    // A missing token becomes null, which TokenFrom refuses; a missing "data" is caught the same
    // way in DataEntries.
    const std::string token = TokenFrom(body.value("token", nlohmann::ordered_json()));
    std::string sender = defaultSender;
    // Reading an absent key from a const JSON object is undefined, hence the test for its presence
    // first.
    if (body.contains("sender")) {
        if (!body["sender"].is_string() || body["sender"].get<std::string>().size() > maxSenderLength)
            throw ApiError(400,
                "Field 'sender' must be a text of at most " + std::to_string(maxSenderLength)
                    + " characters");
        sender = body["sender"].get<std::string>();
    }
    auto data = DataEntries(body.value("data", nlohmann::ordered_json()));
    const std::int64_t id = _mailbox.Post(token, std::move(sender), std::move(data), context.now);
    return Response::Json(201, nlohmann::json { { "id", id } }.dump());
}

Response PushRoutes::Fetch(RequestContext& context)
{
    // In a header rather than the query: addresses end up in logs.
    const std::string token = context.request.headers.Get(std::string(tokenHeader)).value_or("");
    if (!IsToken(token))
        throw ApiError(400, "Header 'push_token' must be a registration token (32 hexadecimal digits)");
    // Mailbox ids start above 0, so without a cursor everything still waiting is returned.
    const std::int64_t after = QueryInteger(context.request, "after").value_or(0);
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const PushMessage& message : _mailbox.After(token, after, context.now)) {
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        for (const auto& [key, value] : message.data)
            data[key] = value;
        messages.push_back({ { "id", message.id }, { "sender", message.sender }, { "data", data } });
    }
    return Response::Json(200, nlohmann::ordered_json { { "messages", messages } }.dump());
}

} // namespace service
