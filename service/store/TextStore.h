#pragma once

#include "service/store/Records.h"

#include <optional>
#include <string>
#include <vector>

namespace service {

// Numbered texts, random phrases and country names, per locale.
class TextStore {
public:
    virtual ~TextStore() = default;

    virtual std::optional<std::string> Text(int id, const std::string& locale) = 0;
    virtual std::vector<std::string> Phrases(const std::string& locale) = 0;
    virtual std::vector<CountryRecord> Countries(const std::string& locale, PageRequest page) = 0;
    // Replaces the texts, phrases and country names given; others stay.
    virtual void ImportReferenceData(const ReferenceData& data) = 0;
};

} // namespace service
