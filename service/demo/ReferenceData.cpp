/*
 * Joins the built-in texts, phrases and countries into one record.
 */
#include "service/demo/ReferenceData.h"

namespace service::demo {

ReferenceData BuiltInReferenceData()
{
    // Filled by position: the three lists have the same type, so a swap would still compile.
    return ReferenceData { BuiltInTexts(), BuiltInPhrases(), BuiltInCountries() };
}

} // namespace service::demo
