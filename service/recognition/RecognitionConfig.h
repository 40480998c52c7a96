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
    double maxJobSeconds { 600.0 }; // s of audio one job may hold: a search lasts under a minute,
                                    // and matching time grows with what a job holds.
    int resamplerHalfTaps { 8 }; // zero crossings of the Blackman-windowed sinc on each side:
                                 // a stopband some 70 dB down, plenty for peak picking.
    int resamplerPhases { 256 }; // fractional positions tabulated for rates that do not divide.
    double resamplerCutoff { 0.9 }; // of the output Nyquist: most of what still folds back lands
                                    // above maxFrequencyHz, where nothing is looked at.

    // --- spectrum
    int frameSize { 4096 }; // samples at analysisRate (371 ms, 2.7 Hz per bin): fine enough that
                            // media tuned a few hertz apart, or in other keys, hash apart.
    int hopSize { 512 }; // samples (46 ms): coarse enough that a pair's frame difference
                         // survives noise and a shifted frame grid, fine enough for a
                         // position well within 0.1 s once votes are averaged.

    // --- peaks
    double minFrequencyHz { 150.0 }; // below this, room rumble and mains hum, little music.
    double maxFrequencyHz { 4500.0 }; // above this, phone microphones and TV speakers roll off.
    int peakNeighbourhoodBins { 32 }; // ± bins (± 86 Hz) a peak must dominate in frequency.
    int peakNeighbourhoodFrames { 2 }; // ± frames (± 93 ms) a peak must dominate in time.
    int floorHalfBins { 128 }; // ± bins (± 345 Hz) averaged into the local level a peak must
                               // rise above: follows the tilt of pink noise and of the mix.
    float peakMinProminenceDb { 6.0f }; // dB above that local level: rejects flat noise.
    float peakMinLevelDb { -40.0f }; // dB on the spectrum's scale, where a full-scale sine reads
                                     // +60: 100 dB down, below anything a microphone hears, so the
                                     // rounding noise of digital silence yields no peaks.
    double peaksPerSecond { 24.0 }; // a steady density whatever the loudness, so quiet scenes
                                    // still leave evidence and loud ones do not flood the index.
    int peakRateWindowFrames { 11 }; // frames (0.51 s) over which that density is enforced.
    int segmentWindows { 32 }; // rate windows (16 s) fingerprinted at a time: bounds the memory
                               // a two-hour soundtrack needs, and keeps a segment's spectrogram
                               // (2.3 MB) in cache while its peaks are picked: a minute in one
                               // segment ingested 30 % slower.

    // --- landmarks (pairs of peaks in a target zone ahead of the anchor)
    int fanOut { 6 }; // pairs per anchor: more pairs survive noise, at index size's cost.
    int targetMinFrames { 2 }; // frames ahead (93 ms): skips the anchor's own smeared frames.
    int targetMaxFrames { 15 }; // frames ahead (0.7 s): short enough that a 2 s chunk keeps
                                // most of its pairs; must fit targetTimeBits.
    int targetMaxBins { 240 }; // ± bins (± 646 Hz) from the anchor, must fit targetDeltaBits.
    int anchorFrequencyBits { 11 }; // hash bits for the anchor bin (up to 2047 bins, 5.5 kHz).
    int targetDeltaBits { 9 }; // hash bits for the signed bin difference.
    int targetTimeBits { 4 }; // hash bits for the frame difference.

    // --- queries: denser than the index, which costs time but no memory
    // Noise takes some of the index's peaks below its own; picking more peaks in the query keeps
    // the index's among them, and pairing each anchor with more targets finds the pairs the
    // index made past the query's extra peaks.
    double queryPeaksPerSecond { 48.0 };
    int queryFanOut { 12 };
    // ± frames a query pair's frame difference is also looked up at: a 371 ms frame is level
    // for several hops, so noise moves the frame a peak tops in.
    int queryFrameSpread { 1 };
    // A third look, denser still, for the queries the first two leave without an exact match:
    // peaks that dominate a narrower neighbourhood, at twice the close look's density and
    // fan-out. Under babble or in a living room, another sound's partial anywhere in the wide
    // neighbourhood takes the index's peak there; a narrow one keeps it among the query's. Given
    // to every query as the close look, it ran into the postings budget at 100 h (living-room
    // exact matches 80 -> 55 %): hence only after the others, with a budget of its own.
    // 0 peaks a second: no such look.
    double denseLookPeaksPerSecond { 96.0 };
    int denseLookFanOut { 24 };
    int denseLookNeighbourhoodBins { 8 }; // ± bins (± 22 Hz)
    // ± frames: with none, a held note tops frame after frame, and foreign audio was exact.
    int denseLookNeighbourhoodFrames { 1 };
    double denseLookPostingsPerQuerySecond { 16000.0 };
    // Four times the close look's landmarks give chance four times the lookups. At the close
    // look's counts, a 3 s foreign phone-path query was exact at 24 votes, a lead of 2.7 (1 in
    // 1 000 on supertux-data); the true dense exact matches this factor stops had 24-35.
    double denseLookExactVotesFactor { 1.5 }; // x exactMinVotes and x agreedMinVotes
    // And at least this many votes a second of audio heard, which only queries longer than 7 s
    // feel: a true match's votes grow with what is heard, chance's best hardly does. A 10 s
    // foreign phone-path query of synthetic audio was exact at 19 votes (1.9 a second), agreed by
    // a first look of 11 against 2; the true dense exact matches of the three sets had 3.3 a
    // second or more.
    double denseLookExactVotesPerSecond { 2.5 };
    // A lead this high over every other alignment counts as the first look's agreement (18 votes
    // are then exact) where the close look's best is at the same place. In 5 000 foreign queries
    // (three sets) no dense look of 16 votes or more stood above 3.2 times its runner-up (2.7 on
    // real music); 41 identified queries of three real 300-query runs stood 4 to 8.7 times above.
    // Without the close look's place, a speed -2 % query was exact on another media before the
    // speed look, which had the truth, could answer.
    double denseLookClearLeadRatio { 4.0 };
    // The lean that tells a loop's passes apart, in standard deviations, grows with the root of
    // the landmarks split: four times as many ask for twice the lean. At 1, an orchestral theme
    // that comes back in another scoring was exact at its other pass.
    double denseLookOwnEvidenceZFactor { 2.0 }; // x ownEvidenceMinZ
    // Only when the close look's best has this many votes (0: always).
    int denseLookMinCloseVotes { 0 };

    // --- index
    std::uint32_t mediaGapFrames { 1u << 14 }; // frames (12.7 min) of empty time between media
                                               // on the index's one timeline: a search that
                                               // starts before its media does still lands on it.

    // --- matching and status
    double postingsPerQuerySecond { 8000.0 }; // postings read per second of query audio,
                                              // rarest hashes first: keeps a 5 s match in a
                                              // few milliseconds however large the index grows.
    int alignmentToleranceFrames { 1 }; // ± frames: query and index frames fall on different grids.
    int distinctPeakFrames { 11 }; // frames (0.5 s): offsets closer than this are one alignment.
    // Chance alignments of audio that is not in the index reach a couple of dozen votes against
    // 100 hours, but never stand far above the next best alignment: both a count and a lead
    // over the runner-up are asked for. Measured with bench/recognition_eval.
    int candidateMinVotes { 8 }; // aligned pairs before a media is shown at all (status 1)
    double candidateMinRatio { 1.3 }; // and its lead over the runner-up alignment
    int exactMinVotes { 24 }; // aligned pairs for an exact match (status 11): at 20, with a
                              // same-media runner-up weighed less, 1 in 1 000 foreign queries
                              // of real music was an exact match; at 24, none.
    double exactMinRatio { 2.5 }; // and its lead; foreign audio stayed below 2.3
    int maxResults { 10 }; // candidates listed, best first.
    // A second alignment in the best one's own media is music repeating itself, not doubt about
    // the media: it counts at this share against the lead, so the exact lead over it is
    // exactMinRatio x 0.8 = 2. At 0.6 for every such alignment (a lead of 1.5) foreign synthetic
    // audio reached 4 exact matches in 1 000, and orchestral themes played again came out exact
    // at the wrong place.
    double sameMediaRunnerUpWeight { 0.8 };
    // Unless that alignment itself stands this far above the best of every other media: chance
    // falls on the media alike, so an alignment that high in the best one's media is the passage
    // played again (a loop, a chorus, a theme over another bed), and the votes then tell which
    // of the two places plays from a lead of 1.5 (exactMinRatio x 0.6), once the best has
    // repeatMinVotes and the other of the first two looks puts its best at the same place,
    // repeatConfirmLead ahead of its own second place there. At a lead of 3 instead of 4, one
    // orchestral theme played again was exact at the wrong place; without the vote count, a
    // living-room query of a near repeat was, 16 s off, at 31 votes against 12; without the
    // other look, one under speech was, 19 s off, at 66 against 43, where the close look had
    // the two places level at 126 and 124. Not for a search restricted to one media, which has
    // no other media to stand above.
    double repeatLeadRatio { 4.0 };
    double repeatRunnerUpWeight { 0.6 };
    int repeatMinVotes { 48 }; // 2 x exactMinVotes
    // Of the queries this lead made exact at their true place, 4 % had the other look's lead
    // below 1.1.
    double repeatConfirmLead { 1.1 };
    // A same-media rival stops counting against the close look's best where the landmarks only
    // the best finds tell the two apart (Matcher::TellRivalsApart). On supertux-data's loops, over
    // three seeds, the close look of queries answered at a wrong place of their media leaned
    // towards that place by up to 3.3, and foreign audio by up to 3.3: at 3, one supertux seed
    // in three and one Wesnoth seed in two had a wrong place exact. A lead by counts alone, 2.5
    // in either look, made 1 to 5 wrong places exact per seed, and a literal repeat exact. With
    // the first look leaning by 1, an orchestral theme that comes back 18 s later in another
    // scoring was exact at the wrong pass (Wesnoth, 1 query in 237); at 2 it is not, for 1
    // query in 200 less exact in a few cells.
    double ownEvidenceMinZ { 4.0 };
    double ownEvidenceMinLead { 1.5 };
    double otherLookMinZ { 2.0 };
    // Below exactMinVotes, the close look is still an exact match where the first look puts its
    // best at the same place with candidateMinVotes and agreedOtherLookLead times its runner-up,
    // and the close look has agreedMinVotes and agreedMinRatio times its own. Chance seldom lands
    // both looks on one place by such leads: where they agreed on foreign audio, the smaller of
    // the two leads reached 2.2 (synthetic) and 2.1 (supertux-data), and 2.1 for queries answered
    // at a wrong place of their media. Of the identified queries with too few votes, a third had
    // both looks at their place.
    int agreedMinVotes { 12 };
    double agreedMinRatio { 3.0 };
    double agreedOtherLookLead { 2.5 };

    // --- a second look at other speeds, only when the first finds no exact match
    // A broadcast can run a few percent fast or slow (a 24 fps film shown at 25 fps runs 4.2 %
    // fast), which moves every peak out of its bin. The query's peaks are moved back for a grid
    // of trial speeds and matched again. Every trial speed is scanned cheaply first; only the
    // few that found most are looked at closely, and the closest look with most votes is the
    // answer if it beats the first looks.
    double speedSearchRange { 0.05 }; // ± share of the normal speed searched
    double speedSearchStep { 0.002 }; // share between trial speeds: a 4 kHz peak moves 3 bins
                                      // per step, what its sub-bin position still puts right
    // The scan: the query's landmarks at each speed, at most speedScanFanOut per anchor, looked
    // up without the frame spread, against this share of the first look's postings budget.
    double speedScanPostingsShare { 0.05 };
    int speedScanFanOut { 4 };
    // A query longer than this pairs fewer targets per anchor in the scan, in proportion (at
    // least one): a few hundred landmarks tell the trial speeds apart, and the scan's fifty
    // trials were most of the time of a 5 s query that takes the speed look at 100 h. So paired
    // (two for 5 s, one for 10 s), the speed rows kept or raised every rate on the three sets;
    // with two for 3 s queries too, +4.2 % at 3 s fell by 5 points on the synthetic one.
    double speedScanFullSeconds { 3.0 };
    // The scan reads every speedScanEvery-th trial speed first, then the trials beside its
    // maxima until every trial looked at closely and its neighbours are read.
    int speedScanEvery { 2 };
    // A film made at 24 frames a second and shown at 25 plays 25/24 fast, between two trial
    // speeds read first; the trials nearest it and its inverse are read first too (0: none).
    double speedScanBroadcastRatio { 25.0 / 24.0 };
    int speedClosePeaks { 2 }; // scan maxima looked at closely, each with a step either side
    double speedPostingsShare { 0.25 }; // of the first look's postings budget, per close look
    // Fifty speeds give chance alignments fifty tries: a trial is an exact match only by a wider
    // margin. Foreign audio through every condition reached one false exact match without this.
    double speedExactVotesFactor { 1.25 }; // x exactMinVotes
    double speedExactRatioFactor { 1.4 }; // x exactMinRatio
    // And at least this many votes a second of audio heard, which only queries longer than
    // 7.5 s feel: a 10 s query of a foreign synthetic soundtrack, in the key and tuning of an
    // indexed one at a trial speed of +5 % and near its tempo, was exact at 36 votes (3.6 a
    // second, all in its first 6 s) over 10; true 10 s matches at other speeds had 5 or more a
    // second on the real sets, 11 or more on the synthetic one.
    double speedExactVotesPerSecond { 4.0 };
    // And its scan must stand out from the scans of the speeds far from it, by less than a
    // candidate's must (below): the wrong pass of an orchestral theme played again was exact at
    // -3.8 % with a scan a tenth of the true speed's, and a 10 s supertux recording not in the
    // index at -3.2 %, its scan 1.2 times the far ones. True exact matches at other speeds
    // stood 2.2 times or more above on the real sets, and all but 1 in 500 on the synthetic one.
    double speedExactMinContrast { 1.5 }; // x the best scan more than speedContrastSteps away
    // Below that, a trial is still a candidate when its scan stands out from the scans of the
    // speeds far from it: a chance alignment is as likely at any speed, a changed speed shows
    // at its own. Music that loops (a second alignment in the same media, at the same speed)
    // kept a third of the supertux speed queries from any answer while only exact trials
    // counted.
    double speedMinContrast { 3.0 }; // x the best scan more than speedContrastSteps away
    int speedContrastSteps { 3 };

    // --- which looks a query takes
    // The look at other speeds before the dense look where the first two looks name no candidate
    // (PlacedNowhere); false: the dense look first for every query.
    bool speedLookBeforeDenseWherePlacedNowhere { true };
    // And where neither names a candidate above this status (PlacedWeakly), though then only an
    // exact match at another speed spares the dense look. 0: only where they name none.
    int speedLookBeforeDenseMaxStatus { 2 };

    // --- jobs
    std::chrono::seconds jobIdleLifetime { 3600 }; // a job's state is kept an hour after its
                                                   // last chunk, then deleted.

    // --- several processes on one database
    std::chrono::milliseconds followInterval { 1000 }; // how often a process looks for soundtracks
                                                       // that others ingested
};

} // namespace service::recognition
