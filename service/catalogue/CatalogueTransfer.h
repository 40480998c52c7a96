#pragma once

#include "service/catalogue/CatalogueFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

namespace service::catalogue {

struct ImportOutcome {
    // Not empty: the file was refused and nothing was written.
    std::vector<Issue> issues;
    std::size_t media { 0 };
    std::size_t products { 0 };
    std::size_t pictureFiles { 0 };
};

using Progress = std::function<void(std::string_view line)>;

// Checks the whole file, then copies its picture files into `picturesDirectory`
// and writes every record in one transaction. A file that cannot be read is a
// std::runtime_error; a file with mistakes comes back with its issues.
ImportOutcome ImportCatalogueFile(const std::filesystem::path& file, CatalogueStore& store,
    const std::filesystem::path& picturesDirectory, std::int64_t now, const Progress& progress);

struct ExportOutcome {
    std::size_t media { 0 };
    std::size_t pictureFiles { 0 };
};

// Writes the store's catalogue to `file` (its picture files into the
// "pictures" folder beside it) or, without a file, to `out`.
ExportOutcome ExportCatalogueFile(CatalogueStore& store, const std::filesystem::path& picturesDirectory,
    const std::optional<std::filesystem::path>& file, std::ostream& out);

} // namespace service::catalogue
