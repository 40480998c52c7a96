#include "service/api/Router.h"

#include "service/api/ApiError.h"
#include "service/api/PercentEncoding.h"

namespace service {

namespace {

bool IsParameter(const std::string& segment) { return !segment.empty() && segment.front() == '{'; }

std::vector<std::string> SplitSlashes(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = text.find('/', start);
        parts.emplace_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

// Literal segments that fit, or -1 when the pattern does not fit.
int Fit(const std::vector<std::string>& pattern, const std::vector<std::string>& segments)
{
    if (pattern.size() != segments.size())
        return -1;
    int literals = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (IsParameter(pattern[i])) {
            if (segments[i].empty())
                return -1;
        } else if (pattern[i] == segments[i]) {
            ++literals;
        } else {
            return -1;
        }
    }
    return literals;
}

} // namespace

void Router::Add(std::string method, std::string_view pattern, Access access, Handler handler)
{
    _routes.push_back(Route { std::move(method), SplitSlashes(pattern), access, std::move(handler) });
}

Router::Match Router::Find(const std::string& method, const std::vector<std::string>& segments) const
{
    const Route* best = nullptr;
    int bestFit = -1;
    bool pathKnown = false;
    for (const auto& route : _routes) {
        const int fit = Fit(route.pattern, segments);
        if (fit < 0)
            continue;
        pathKnown = true;
        if (route.method == method && fit > bestFit) {
            best = &route;
            bestFit = fit;
        }
    }
    if (!best) {
        if (pathKnown)
            throw ApiError(405, "Method " + method + " is not allowed here");
        throw ApiError(404, "Unknown endpoint");
    }
    Match match { best, {} };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (IsParameter(best->pattern[i]))
            match.params.push_back(segments[i]);
    }
    return match;
}

std::vector<std::string> Router::Segments(std::string_view path, std::string_view basePath)
{
    if (path.substr(0, basePath.size()) != basePath || path.size() <= basePath.size()
        || path[basePath.size()] != '/')
        throw ApiError(404, "Unknown endpoint");
    std::vector<std::string> segments;
    for (auto& raw : SplitSlashes(path.substr(basePath.size() + 1))) {
        auto decoded = PercentDecode(raw);
        if (!decoded)
            throw ApiError(400, "Malformed percent-encoding in the path");
        segments.push_back(std::move(*decoded));
    }
    return segments;
}

} // namespace service
