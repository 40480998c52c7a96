#pragma once

#include <chrono>
#include <cstdint>

namespace service::recognition {

// Every tuning constant of the recogniser, with its unit and why. The stages take what they need
// from here; nothing in them is a bare number.
struct RecognitionConfig {
    // --- input audio
    int analysisRate { 11025 }; // Hz: everything above ~5 kHz is dropped anyway, so a quarter of
                                // 44.1 kHz keeps what survives a TV speaker and a phone microphone.
    int minInputRate { 8000 }; // Hz: telephone quality is the lowest rate worth fingerprinting.
    int maxInputRate { 192000 }; // Hz: the highest rate common audio files use.
    double maxChunkSeconds { 60.0 }; // s: the app's recorder holds at most 60 s, so a longer chunk
                                     // is not one of ours.
    int maxChunkOrder { 999 }; // chunk numbers from 0; a search cuts a few dozen chunks at most.
    int resamplerHalfTaps { 8 }; // zero crossings of the windowed sinc on each side: ~-60 dB
                                 // aliasing, plenty for peak picking.
    int resamplerPhases { 256 }; // fractional positions tabulated for rates that do not divide.

    // --- spectrum
    int frameSize { 1024 }; // samples at analysisRate (93 ms): resolves semitones above ~200 Hz.
    int hopSize { 128 }; // samples (11.6 ms): the time resolution of every landmark and answer.

    // --- peaks
    double minFrequencyHz { 150.0 }; // below this, room rumble and mains hum, little music.
    double maxFrequencyHz { 4500.0 }; // above this, phone microphones and TV speakers roll off.
    int peakNeighbourhoodBins { 8 }; // ± bins (± 86 Hz) a peak must dominate in frequency.
    int peakNeighbourhoodFrames { 8 }; // ± frames (± 93 ms) a peak must dominate in time.
    float peakMinProminenceDb { 6.0f }; // dB above the frame's median level: rejects flat noise.
    double peaksPerSecond { 24.0 }; // a steady density whatever the loudness, so quiet scenes
                                    // still leave evidence and loud ones do not flood the index.
    int peakRateWindowFrames { 43 }; // frames (0.5 s) over which that density is enforced.

    // --- landmarks (pairs of peaks in a target zone ahead of the anchor)
    int fanOut { 6 }; // pairs per anchor: more pairs survive noise, at index size's cost.
    int targetMinFrames { 2 }; // frames ahead (23 ms): skips the anchor's own smeared frames.
    int targetMaxFrames { 40 }; // frames ahead (0.46 s): short enough that a 2 s chunk keeps
                                // most of its pairs, and must fit targetTimeBits.
    int targetMaxBins { 60 }; // ± bins (± 646 Hz) from the anchor, must fit targetDeltaBits.
    int anchorFrequencyBits { 9 }; // hash bits for the anchor bin (up to 511 bins).
    int targetDeltaBits { 7 }; // hash bits for the signed bin difference.
    int targetTimeBits { 6 }; // hash bits for the frame difference.

    // --- index
    std::uint32_t maxPostingsPerHash { 4096 }; // a hash this common says little and costs much:
                                               // it is skipped while matching.
    std::uint32_t mediaGapFrames { 1u << 16 }; // frames (12.7 min) of empty time between media
                                               // in the index's one timeline, longer than any job.

    // --- matching and status
    int alignmentToleranceFrames { 1 }; // ± frames: query and index frames fall on different grids.
    int distinctPeakFrames { 43 }; // frames (0.5 s): offsets closer than this are one alignment.
    int candidateMinVotes { 6 }; // aligned pairs before a media is worth showing (status 1).
    int exactMinVotes { 24 }; // aligned pairs for an exact match; chance alignments stay far below.
    double exactMinRatio { 3.0 }; // best alignment over the runner-up for an exact match.
    int maxResults { 10 }; // candidates listed, best first.

    // --- jobs
    std::chrono::seconds jobIdleLifetime { 3600 }; // a job's state is kept an hour after its
                                                   // last chunk, then deleted.
};

} // namespace service::recognition
