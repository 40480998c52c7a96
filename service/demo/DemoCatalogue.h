#pragma once

#include "service/store/Records.h"

#include <cstdint>

namespace service::demo {

struct DemoCatalogueConfig {
    std::uint64_t seed { 1 };
    std::int64_t now { 0 }; // registration times count back from here
    double soundtrackSeconds { 180.0 };
};

// A whole demo catalogue, the same for the same seed: four films, a series of
// three seasons and one of a single season, 72 products of twelve brands (one
// named "None"), five retailers, purchase links (some products without any,
// one free, some with three), timelines (some similar products, a few entries
// without a product), one film without any timeline, one episode whose
// timeline names no product, and a soundtrack for every film and episode.
Catalogue BuildDemoCatalogue(const DemoCatalogueConfig& config);

} // namespace service::demo
