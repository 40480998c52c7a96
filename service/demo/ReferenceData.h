#pragma once

#include "service/store/Records.h"

namespace service::demo {

// The texts of every text ID the app shows, the random phrases of the profile
// screen and the country list, in es_ES, ca_ES and en_US. Written into every
// new database (not only demo ones) so that the app always has its texts;
// operators may edit them in the tables afterwards.
ReferenceData BuiltInReferenceData();

// Raised whenever the built-in data changes, so that databases pick it up.
inline constexpr int referenceDataVersion = 2;

// Parts of BuiltInReferenceData, one file each.
std::vector<LocalisedText> BuiltInTexts();
std::vector<LocalisedText> BuiltInPhrases();
std::vector<LocalisedText> BuiltInCountries();

} // namespace service::demo
