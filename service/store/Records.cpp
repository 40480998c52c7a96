/*
 * Maps the integer codes -1, 0 and 1 to media types and gives nullopt for other codes.
 */
#include "service/store/Records.h"

namespace service {

std::optional<MediaType> MediaTypeFromCode(std::int64_t code)
{
    switch (code) {
    case -1:
        return MediaType::Series;
    case 0:
        return MediaType::Film;
    case 1:
        return MediaType::Episode;
    default:
        return std::nullopt;
    }
}

} // namespace service
