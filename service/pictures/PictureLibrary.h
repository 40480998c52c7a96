#pragma once

#include "service/store/CatalogueStore.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace service {

struct PictureBytes {
    std::string contentType;
    std::string bytes;
};

// Serves the pictures the catalogue names. A picture id is looked up in the
// store; its bytes come from a file in the pictures folder (name from the
// store, never from a request) or are drawn from its recipe once and kept on
// disk and in memory.
class PictureLibrary {
public:
    PictureLibrary(CatalogueStore& catalogue, std::filesystem::path directory);

    std::optional<PictureBytes> Load(const std::string& id);

private:
    std::optional<PictureBytes> LoadFile(const std::string& fileName) const;
    std::optional<PictureBytes> LoadGenerated(const PictureRecord& picture) const;

    CatalogueStore& _catalogue;
    std::filesystem::path _directory;
    // Small demo pictures; a catalogue's worth fits easily.
    static constexpr std::size_t maxCachedPictures = 512;
    std::mutex _mutex;
    std::map<std::string, PictureBytes> _cache;
};

} // namespace service
