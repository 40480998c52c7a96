#pragma once

#include "app/search/SearchEvents.h"

#include "engine/Node.h"

namespace quorin {

// The timing values the search engine's design gives the two search kinds,
// seconds. Chosen against our recogniser: it names 5 s of audio at 0 dB
// SNR reliably and 3 s of clean audio often, and a chunk of 2 s keeps most
// of its landmark pairs (pairs reach 0.7 s ahead, and none crosses a cut).
struct SearchEngineDesign {
    // Audio search. The first chunk already holds enough for a clean
    // match; later chunks add 2 s of evidence each, and 21 s of listening
    // covers noisy rooms. The status is asked for twice a second, so an
    // exact match opens the timeline within half a second of being known.
    // Measured with bench_recognition_latency (100 searches per level):
    // a first chunk of 2.5 s matches at once in the median, clean and at
    // 0 dB SNR; 3 s costs half a second more, 2 s makes noisy searches wait
    // for a second chunk.
    static constexpr float audioFirstTime = 2.5f;
    static constexpr float audioSendingInterval = 2.0f;
    static constexpr float audioMaxSearchingInterval = 21.0f;
    static constexpr float audioAskResultsInterval = 0.5f;
    // Long enough for the last chunk's upload and a few polls after it.
    static constexpr float audioExtraAskingTime = 4.0f;

    // Resync: the media is known, but results count only from the third
    // chunk on, so chunks start sooner: the third is cut at 6 s.
    static constexpr float resyncFirstTime = 2.0f;
    static constexpr float resyncSendingInterval = 2.0f;
    static constexpr float resyncMaxSearchingInterval = 16.0f;
    static constexpr float resyncAskResultsInterval = 0.5f;
    static constexpr float resyncExtraAskingTime = 4.0f;

    // Title search: it sends nothing, it only notes the text typed, twice a
    // second, and never times out.
    static constexpr float titleSendingInterval = 0.5f;
    static constexpr float titleMaxSearchingInterval = 0.0f;

    static void SetAudioSearchEvents(SearchEvents& events);
    static void SetTitleSearchEvents(SearchEvents& events);

    // The node of the search engine, under `parent` (the app's first scene).
    static void Build(engine::Node& parent);
};

} // namespace quorin
