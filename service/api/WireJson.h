#pragma once

#include "service/recognition/JobReport.h"
#include "service/store/Records.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace service {

// The wire records, each written with its fields in the order the app's
// records list them; absent texts as null.
using WireObject = nlohmann::ordered_json;

// Turns a stored picture id into the absolute URL the app downloads.
using PictureUrl = std::function<std::string(const std::string& pictureId)>;

WireObject MediaRefJson(const MediaRef& ref);
WireObject FilmJson(const MediaRecord& film, const PictureUrl& url);
WireObject SeriesJson(const MediaRecord& series, const PictureUrl& url);
WireObject EpisodeJson(const MediaRecord& episode, const PictureUrl& url);
WireObject ProductJson(const ProductRecord& product, const PictureUrl& url);
WireObject TimelineJson(const TimelineRecord& entry);
WireObject BrandJson(const BrandRecord& brand, const PictureUrl& url);
WireObject RetailerJson(const RetailerRecord& retailer, const PictureUrl& url);
WireObject PurchaseLinkJson(const PurchaseLinkRecord& link);
WireObject SessionJson(const SessionRecord& session);
WireObject ProfileJson(const ProfileRecord& profile);
WireObject CountryJson(const CountryRecord& country);
WireObject GuidJson(const std::string& guid);
WireObject JobJson(const std::string& guid, int status);
WireObject JobResultJson(const recognition::MediaMatch& match, MediaType type);
WireObject EndPointReturnJson(int code, const std::string& message);
WireObject TextJson(int id, const std::string& locale, const std::string& text);

template <class Record, class Writer> std::string ListJson(const std::vector<Record>& records, Writer&& write)
{
    auto list = WireObject::array();
    for (const auto& record : records)
        list.push_back(write(record));
    return list.dump();
}

} // namespace service
