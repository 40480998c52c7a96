#pragma once

#include "service/recognition/Fingerprint.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace service::recognition {

// The recognition domain of what the service keeps: one fingerprint per media.
// The index itself lives in memory and is rebuilt from these at start-up, so a
// server database only has to hold and hand back the blobs. Thread-safe.
class FingerprintStore {
public:
    using Use = std::function<void(const std::string& mediaGuid, Fingerprint&& fingerprint)>;

    virtual ~FingerprintStore() = default;

    // Replaces what the media had. Returns the store's version after the save: a number that
    // grows with every save, so that other processes sharing the store can follow it (0 for a
    // store that only one process uses).
    virtual std::uint64_t Save(const std::string& mediaGuid, const Fingerprint& fingerprint) = 0;
    // Every stored media fingerprinted with the current settings, in the order they were saved.
    // Returns the version that was loaded up to.
    virtual std::uint64_t Load(const Use& use) = 0;
    // The media saved after `version`, in the order they were saved, each with the version of
    // its save; returns the newest version seen. A store no other process writes has nothing new.
    virtual std::uint64_t LoadNewer(std::uint64_t version,
        const std::function<void(const std::string&, Fingerprint&&, std::uint64_t)>& use)
    {
        (void)use;
        return version;
    }
    // Media whose stored fingerprints were made with other settings or an older format: they
    // are not recognised until their soundtrack is ingested again.
    virtual std::size_t StaleCount() = 0;
};

} // namespace service::recognition
