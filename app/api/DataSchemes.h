#pragma once

// Every record the service reads or writes, and the reading and writing of
// reply bodies. Records are plain values; the functions below are the only
// way bodies become records and back.

#include "app/records/AuthenticationReturn.h"
#include "app/records/BaseMediaData.h"
#include "app/records/BrandData.h"
#include "app/records/CountryCode.h"
#include "app/records/EndPointReturn.h"
#include "app/records/FilmData.h"
#include "app/records/MediaData.h"
#include "app/records/MediaTextSearchParamsData.h"
#include "app/records/MediaType.h"
#include "app/records/ProductData.h"
#include "app/records/ProductTimelineData.h"
#include "app/records/PurchaseLinkData.h"
#include "app/records/RecognitionChunkData.h"
#include "app/records/RecognitionJobData.h"
#include "app/records/RecognitionJobResultData.h"
#include "app/records/RecognitionSessionCreationParamsData.h"
#include "app/records/RecognitionSessionData.h"
#include "app/records/RecordFormatError.h"
#include "app/records/RecordJson.h"
#include "app/records/RetailerData.h"
#include "app/records/SimpleEndPointReturn.h"
#include "app/records/TVSeriesChapterData.h"
#include "app/records/TVSeriesData.h"
#include "app/records/TextL10N.h"
#include "app/records/UserKeyCreationParamsData.h"
#include "app/records/UserKeyData.h"
#include "app/records/UserProfileAuthenticationParams.h"
#include "app/records/UserProfileCreationParams.h"
#include "app/records/UserProfileCreationParamsMinimal.h"
#include "app/records/UserProfileData.h"
#include "app/records/UserProfilePasswordChangeParams.h"
#include "app/records/UserProfileUpdateParams.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::DataSchemes {

// The body as JSON; a body that is not JSON fails with a RecordFormatError
// naming `record`. An empty or blank body gives null.
nlohmann::json ParseBody(std::string_view record, std::string_view body);

// One record from a reply body. Anything but a JSON object fails.
template <WireRecord Record> Record Parse(std::string_view body)
{
    nlohmann::json json = ParseBody(RecordSchema<Record>::name, body);
    return ReadRecord<Record>(json);
}

// A list of records. An empty body (or JSON null) is no list at all, which
// callers tell apart from an empty list; anything but an array of objects fails.
template <WireRecord Record> std::optional<std::vector<Record>> ParseList(std::string_view body)
{
    constexpr std::string_view name = RecordSchema<Record>::name;
    nlohmann::json json = ParseBody(name, body);
    if (json.is_null())
        return std::nullopt;
    if (!json.is_array())
        throw RecordFormatError(name, "expected a JSON array, got " + JsonTypeName(json));
    std::vector<Record> records;
    records.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        try {
            records.push_back(ReadRecord<Record>(json[i]));
        } catch (const RecordFormatError& e) {
            throw RecordFormatError(name, "item " + std::to_string(i) + ": " + e.problem());
        }
    }
    return records;
}

// A request body: every field in the record's order, no indentation.
template <WireRecord Record> std::string ToJson(const Record& record)
{
    // Texts typed by the user could hold broken UTF-8; they are sent with the
    // broken bytes replaced rather than not at all.
    return WriteRecord(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace quorin::DataSchemes
