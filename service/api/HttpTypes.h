#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service {

// Header names compare without regard to letter case, as HTTP wants; setting
// a name again replaces its value.
class HeaderMap {
public:
    void Set(std::string name, std::string value);
    std::optional<std::string> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    const std::vector<std::pair<std::string, std::string>>& All() const { return _entries; }

private:
    std::vector<std::pair<std::string, std::string>> _entries;
};

struct FilePart {
    std::string fieldName;
    std::string fileName;
    std::string contentType;
    std::string bytes;
};

// One request as the handler sees it, whatever carried it (the HTTP server or
// the app's in-process transport).
//
// `path` is the path exactly as it travels on the wire: percent-encoded, with
// the base path ("/wapi/media/films/abc"), without the query. The handler
// splits it at "/" before decoding, so an encoded slash stays inside its
// segment. `query` holds the decoded pairs in the order they were sent.
//
// A multipart body may arrive already split into `files` (the HTTP server does
// that) or whole in `body` with its "Content-Type" header; the handler reads
// either.
struct Request {
    std::string method { "GET" };
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
    HeaderMap headers;
    std::string body;
    std::vector<FilePart> files;
    std::string clientAddress { "127.0.0.1" };
    bool secure { false };

    // Fills `path` and `query` from a request target ("/wapi/x?a=1&b=2").
    void SetTarget(std::string_view target);
    std::optional<std::string> QueryValue(std::string_view key) const;
};

struct Response {
    int status { 200 };
    std::string contentType { "application/json" };
    std::string body;
    // Besides Content-Type, which the transport writes from `contentType`.
    HeaderMap headers;

    static Response Json(int status, std::string body);
    static Response Text(int status, std::string body);
};

} // namespace service
