#pragma once

#include "service/recognition/Recognizer.h"
#include "service/store/CatalogueStore.h"
#include "service/store/SettingStore.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace service::demo {

struct DemoSeedConfig {
    std::uint64_t seed { 1 };
    double soundtrackSeconds { 180.0 };
    std::int64_t now { 0 };
    std::function<void(std::string_view)> log;
    // Soundtracks are rendered and fingerprinted this many at a time, at most.
    std::size_t maxIngestThreads { 8 };
    // "[2/3] " and "[3/3] " before the catalogue's and the fingerprints' first lines; empty: none.
    std::string catalogueStep;
    std::string fingerprintStep;
    // While fingerprinting, a line at least this often, so a start never looks stuck.
    std::chrono::milliseconds heartbeat { 1000 };
};

// Writes the demo catalogue of the seed once per database, then fingerprints
// every demo soundtrack the recogniser does not know yet, with a progress line
// per media and, between them, one a heartbeat. A second start finds
// everything in place and does no work.
void SeedDemo(CatalogueStore& catalogue, SettingStore& settings, recognition::Recognizer& recognizer,
    const DemoSeedConfig& config);

} // namespace service::demo
