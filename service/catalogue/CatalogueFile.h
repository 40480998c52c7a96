#pragma once

#include "service/store/CatalogueStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace service::catalogue {

// The catalogue file (docs/catalogue-format.md): one JSON document with the
// brands, retailers, products with their purchase links, films and series with
// their seasons and episodes, and each film's and episode's timeline.

inline constexpr const char* formatName = "quorin-catalogue";
inline constexpr int formatVersion = 1;

// One thing wrong with a file, at its JSON path ("$.products[3].name").
struct Issue {
    std::string path;
    std::string message;
};

// A picture given as a file beside the catalogue: checked, not yet copied.
struct PictureFile {
    std::filesystem::path source;
    std::string fileName; // the name it gets in the service's pictures folder
};

struct ReadResult {
    Catalogue catalogue;
    std::vector<PictureFile> pictureFiles;
    std::vector<Issue> issues; // empty: the catalogue can be written as it is
};

// Reads and checks a whole catalogue file. Guids the file refers to but does
// not define (a product's brand, a link's retailer, a timeline's product) must
// be in `existing`. Picture paths are relative to `baseDirectory` and must stay
// inside it. Media without a "register_time" are registered at `now`.
ReadResult ReadCatalogue(std::string_view text, const std::filesystem::path& baseDirectory,
    CatalogueStore& existing, std::int64_t now);

// The file form of a catalogue as the store exports it. Pictures kept as
// files are named "pictures/<file name>", relative to the written file.
nlohmann::ordered_json WriteCatalogue(const Catalogue& catalogue);

// "pictures/<name>" in the written file: the folder beside it that holds the picture files.
inline constexpr const char* pictureFolder = "pictures";

} // namespace service::catalogue
