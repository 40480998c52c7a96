#pragma once

#include "service/recognition/Fingerprint.h"

#include <cstddef>
#include <functional>
#include <string>

namespace service::recognition {

// The recognition domain of what the service keeps: one fingerprint per media.
// The index itself lives in memory and is rebuilt from these at start-up, so a
// server database only has to hold and hand back the blobs. Thread-safe.
class FingerprintStore {
public:
    virtual ~FingerprintStore() = default;

    // Replaces what the media had.
    virtual void Save(const std::string& mediaGuid, const Fingerprint& fingerprint) = 0;
    // Every stored media fingerprinted with the current settings, in the order they were saved.
    virtual void Load(const std::function<void(const std::string& mediaGuid, Fingerprint&& fingerprint)>& use)
        = 0;
    // Media whose stored fingerprints were made with other settings or an older format: they
    // are not recognised until their soundtrack is ingested again.
    virtual std::size_t StaleCount() = 0;
};

} // namespace service::recognition
