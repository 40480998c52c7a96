#pragma once

#include "service/api/RequestContext.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Maps a method and the decoded path segments (below the base path) to a
// handler. Patterns are written "media/films/{guid}"; a "{...}" segment takes
// any non-empty segment. When several patterns fit, the one with more literal
// segments wins, and among those the one whose literals come first, so
// "media/tv_series/{guid}" wins "media/tv_series/ptl" over "media/{guid}/ptl".
class Router {
public:
    enum class Access { Open, Session };
    using Handler = std::function<Response(RequestContext&)>;

    struct Route {
        std::string method;
        std::vector<std::string> pattern;
        Access access { Access::Session };
        Handler handler;
    };

    struct Match {
        const Route* route { nullptr };
        std::vector<std::string> params;
    };

    void Add(std::string method, std::string_view pattern, Access access, Handler handler);

    // Throws ApiError 404 (no such path) or 405 (path known, method not).
    Match Find(const std::string& method, const std::vector<std::string>& segments) const;

    // Splits a wire path below `basePath` and decodes each segment on its own.
    // Throws ApiError 404 outside the base path, 400 for a malformed escape.
    static std::vector<std::string> Segments(std::string_view path, std::string_view basePath);

private:
    std::vector<Route> _routes;
};

} // namespace service
