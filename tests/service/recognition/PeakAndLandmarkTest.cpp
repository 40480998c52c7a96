/*
 * Checks the path from samples through spectrogram and picked peaks to landmarks and the finished
 * fingerprint. The expected answers come from three sources: tone bursts whose bin and frame can
 * be worked out by hand, a slow point-by-point picker that restates the rules, and the same work
 * done another way, such as in one pass against two or in pieces against one go. Each test builds
 * its own RecognitionConfig and passes it both to the code under test and to the helpers that work
 * out the expectation, so the two must share the same values. Random input uses fixed seeds.
 */
#include "service/demo/Soundtrack.h"
#include "service/recognition/Fingerprinter.h"
#include "service/recognition/Landmarks.h"
#include "service/recognition/PeakPicker.h"
#include "service/recognition/Spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace service::recognition;

namespace {

// Bursts turns the bin into a frequency, and the tests look for a peak with that same bin number,
// so both count bins from 0 Hz.
struct Burst {
    int bin; // a frequency exactly on an FFT bin
    double centreSeconds;
};

// Gaussian-enveloped tone bursts, short against the analysis frame, so the loudest frame of each
// is the one centred on it.
std::vector<float> Bursts(const std::vector<Burst>& bursts, const RecognitionConfig& config, double seconds)
{
    // The cast keeps the fraction: with a rate of 16000 and a frame of 4096, say, a bin is 3.90625
    // Hz wide, where integer division would give 3 and put the tones off their bins.
    const double binHz = static_cast<double>(config.analysisRate) / config.frameSize;
    constexpr double widthSeconds = 0.05;
    std::vector<float> samples(static_cast<std::size_t>(seconds * config.analysisRate));
    for (const Burst& burst : bursts) {
        // Signed arithmetic, because a burst near the start reaches below zero before the clamp:
        // one centred at 0.1 s starts at -0.2 s and is cut to sample 0.
        const auto centre = static_cast<std::int64_t>(burst.centreSeconds * config.analysisRate);
        // Six widths are 0.3 s to each side, where the envelope has fallen to exp(-18), about
        // 1.5e-8, so cutting it there leaves no audible step to add peaks of its own.
        const auto reach = static_cast<std::int64_t>(6 * widthSeconds * config.analysisRate);
        const auto first = static_cast<std::size_t>(std::max<std::int64_t>(0, centre - reach));
        const auto last = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(samples.size()), centre + reach));
        for (std::size_t n = first; n < last; ++n) {
            const double t = static_cast<double>(n) / config.analysisRate;
            const double envelope = std::exp(-0.5 * std::pow((t - burst.centreSeconds) / widthSeconds, 2.0));
            // Added, not assigned, since bursts may overlap in time. The phase follows the
            // absolute time t, so clipping a burst at the buffer's edge doesn't shift its tone.
            samples[n] += static_cast<float>(
                0.3 * envelope * std::sin(2.0 * std::numbers::pi * burst.bin * binHz * t));
        }
    }
    return samples;
}

// Frame f covers frameSize samples from f * hopSize, so its centre is f * hopSize + frameSize / 2;
// this solves that for f and rounds. With rate 8000, frame 1024 and hop 256, for example, 1.0 s
// gives (8000 - 512) / 256 = 29.25, so frame 29.
int FrameCentredOn(double seconds, const RecognitionConfig& config)
{
    return static_cast<int>(
        std::lround((seconds * config.analysisRate - config.frameSize / 2.0) / config.hopSize));
}

// Runs spectrum and picker over the whole signal from frame 0, so peak frames count from the first
// sample and rate windows start at multiples of peakRateWindowFrames.
std::vector<Peak> PickAll(const std::vector<float>& samples, const RecognitionConfig& config)
{
    Spectrum spectrum(config);
    const int frames = Spectrum::FrameCount(samples.size(), config);
    return PeakPicker(config).Pick(spectrum.Compute(samples, 0, frames), 0, frames);
}

} // namespace

TEST(PeakPicker, FindsEachBurstAtItsBinAndFrame)
{
    const RecognitionConfig config;
    const std::vector<Burst> bursts { { 200, 1.0 }, { 500, 1.3 }, { 320, 2.0 }, { 900, 2.05 } };
    const auto peaks = PickAll(Bursts(bursts, config, 3.0), config);
    // Equal counts rule out stray peaks, which the search by bin below would miss. The bursts'
    // bins are all different, so each search can match only its own burst.
    ASSERT_EQ(peaks.size(), bursts.size());
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const auto found
            = std::find_if(peaks.begin(), peaks.end(), [&](const Peak& p) { return p.bin == bursts[i].bin; });
        ASSERT_NE(found, peaks.end()) << "burst at bin " << bursts[i].bin;
        // One frame of slack, because a burst's centre generally falls between the centres of two
        // frames.
        EXPECT_NEAR(found->frame, FrameCentredOn(bursts[i].centreSeconds, config), 1)
            << "burst at bin " << bursts[i].bin;
        EXPECT_GT(found->prominence, config.peakMinProminenceDb);
    }
}

TEST(PeakPicker, IgnoresSilenceAndKeepsASteadyRateInDenseSound)
{
    const RecognitionConfig config;
    EXPECT_TRUE(PickAll(std::vector<float>(config.analysisRate * 2, 0.0f), config).empty());

    // Many tones at once, far more peaks than the rate allows: every full window gives its quota.
    std::mt19937 random(3);
    // Bursts are centred no earlier than 0.3 s and no later than 5.7 s, which leaves the ends of
    // the six seconds thinner than the middle.
    std::vector<Burst> dense;
    for (int i = 0; i < 400; ++i)
        dense.push_back({ std::uniform_int_distribution<int>(80, 1600)(random),
            std::uniform_real_distribution<double>(0.3, 5.7)(random) });
    const auto peaks = PickAll(Bursts(dense, config, 6.0), config);
    const PeakPicker picker(config);
    const int frames = Spectrum::FrameCount(static_cast<std::size_t>(6.0 * config.analysisRate), config);
    // Window 0 is skipped for the thin start, and the bound leaves a whole window after the last
    // one checked. With windows of 10 frames and 45 frames in all, windows 1 and 2 are checked,
    // and 3 is not, as 50 is not below 45.
    for (int window = 1; (window + 2) * config.peakRateWindowFrames < frames; ++window) {
        const auto inWindow = std::count_if(peaks.begin(), peaks.end(),
            [&](const Peak& p) { return p.frame / config.peakRateWindowFrames == window; });
        EXPECT_EQ(inWindow, picker.PeaksPerWindow()) << "window " << window;
    }
}

// Picking a narrower picker's peaks in the same pass changes neither picker's answer.
TEST(PeakPicker, PeaksPickedAlongsideANarrowerPickerAreEachPickersOwn)
{
    const RecognitionConfig config;
    Spectrum spectrum(config);
    const auto audio = service::demo::Soundtrack(5).Render(10.0, 8.0, config.analysisRate);
    const int frames = Spectrum::FrameCount(audio.size(), config);
    const Spectrogram spectrogram = spectrum.Compute(audio, 0, frames);
    const PeakPicker wide(config);
    // Compares floats exactly, binOffset too: picking alongside must give the very same values as
    // picking alone, not merely close ones.
    auto same = [](const std::vector<Peak>& a, const std::vector<Peak>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Peak& x, const Peak& y) {
            return x.frame == y.frame && x.bin == y.bin && x.prominence == y.prominence
                && x.binOffset == y.binOffset;
        });
    };
    struct Case {
        int bins, frames;
        double perSecond;
        int floorHalfBins;
    };
    // The dense look's rules, the wide ones at another density, and two a single pass cannot
    // serve (a wider time neighbourhood, another local level), which are picked on their own.
    for (const Case& c : std::vector<Case> { { 8, 1, 96.0, config.floorHalfBins },
             { config.peakNeighbourhoodBins, config.peakNeighbourhoodFrames, 12.0, config.floorHalfBins },
             { 8, 3, 96.0, config.floorHalfBins }, { 8, 1, 96.0, 64 } }) {
        // Starts from the wide picker's config, so the two differ only in the four rules set here.
        RecognitionConfig narrowConfig = config;
        narrowConfig.peakNeighbourhoodBins = c.bins;
        narrowConfig.peakNeighbourhoodFrames = c.frames;
        narrowConfig.peaksPerSecond = c.perSecond;
        narrowConfig.floorHalfBins = c.floorHalfBins;
        const PeakPicker narrow(narrowConfig);
        std::vector<float> scratch;
        std::vector<Peak> narrowPeaks;
        // The return value holds the wide picker's peaks and the last argument receives the narrow
        // one's; both are checked against a separate Pick below.
        const auto widePeaks = wide.PickAlongside(spectrogram, 0, frames, scratch, narrow, narrowPeaks);
        const auto ownNarrow = narrow.Pick(spectrogram, 0, frames);
        // Keeps the comparison from passing on empty or nearly empty lists.
        ASSERT_GT(ownNarrow.size(), 50u);
        EXPECT_TRUE(same(widePeaks, wide.Pick(spectrogram, 0, frames)))
            << c.bins << " bins, " << c.frames << " frames";
        EXPECT_TRUE(same(narrowPeaks, ownNarrow)) << c.bins << " bins, " << c.frames << " frames";
    }
}

namespace {

// The picker's rules read plainly, point by point: a point is a peak if it reaches the level
// floor, tops every point within ± bins and ± frames (on a plateau the earliest wins: points
// before it, in frame then bin order, must be strictly lower), and rises above the mean of its
// frame's ± floorHalfBins by the prominence; each rate window keeps its most prominent.
std::vector<Peak> ReferencePeaks(const Spectrogram& s, int fromFrame, int toFrame, const RecognitionConfig& c)
{
    const int bins = s.binCount;
    // Rate windows count from fromFrame, not from frame 0, so the same spectrogram picked from
    // another start can keep different peaks.
    const int last = std::min(toFrame, s.firstFrame + s.frameCount);
    const int perWindow = PeakPicker(c).PeaksPerWindow();
    std::vector<Peak> peaks;
    for (int windowStart = fromFrame; windowStart < last; windowStart += c.peakRateWindowFrames) {
        std::vector<Peak> window;
        for (int frame = windowStart; frame < std::min(last, windowStart + c.peakRateWindowFrames); ++frame)
            for (int bin = 0; bin < bins; ++bin) {
                const float level = s.Row(frame)[bin];
                // Once a neighbour beats the point, top turns false and ends both loops below.
                bool top = level >= c.peakMinLevelDb;
                // Neighbours are limited by the spectrogram, not by the range being picked, so a
                // point at the range's edge is still compared with frames outside it.
                for (int other = std::max(s.firstFrame, frame - c.peakNeighbourhoodFrames); top
                     && other <= std::min(s.firstFrame + s.frameCount - 1, frame + c.peakNeighbourhoodFrames);
                     ++other)
                    for (int near = std::max(0, bin - c.peakNeighbourhoodBins);
                         top && near <= std::min(bins - 1, bin + c.peakNeighbourhoodBins); ++near) {
                        // Of two equal levels at bins 5 and 6 of a frame, bin 6 fails because the
                        // earlier 5 is not strictly lower, while bin 5 passes because 6 is not
                        // higher. The point itself counts as not earlier and passes as equal.
                        const bool earlier = other < frame || (other == frame && near < bin);
                        const float level2 = s.Row(other)[near];
                        top = earlier ? level2 < level : level2 <= level;
                    }
                if (!top)
                    continue;
                // Summed afresh in double for each point, so no rounding carries over from one bin
                // to the next.
                double sum = 0.0;
                // At the band's edges the mean covers fewer bins and is divided by their real
                // number: with floorHalfBins 64, bin 10 averages bins 0 to 74, which is 75 levels,
                // itself included.
                const int low = std::max(0, bin - c.floorHalfBins),
                          high = std::min(bins, bin + c.floorHalfBins + 1);
                for (int near = low; near < high; ++near)
                    sum += s.Row(frame)[near];
                const float prominence = level - static_cast<float>(sum / (high - low));
                // The row index is relative to the band, so firstBin is added to give the absolute
                // bin a Peak carries.
                if (prominence >= c.peakMinProminenceDb)
                    window.push_back({ frame, s.firstBin + bin, prominence, 0.0f });
            }
        std::sort(window.begin(), window.end(),
            [](const Peak& a, const Peak& b) { return a.prominence > b.prominence; });
        // The minimum matters: a window with fewer peaks than its quota would otherwise be padded
        // with empty ones.
        window.resize(std::min(window.size(), static_cast<std::size_t>(perWindow)));
        // Back from prominence order to frame and bin order, so that joining the windows leaves
        // the whole list sorted.
        std::sort(window.begin(), window.end(), [](const Peak& a, const Peak& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.bin < b.bin;
        });
        peaks.insert(peaks.end(), window.begin(), window.end());
    }
    return peaks;
}

// A failed ASSERT leaves only this function, so the caller goes on to its next comparison. The
// size check comes first because the loop indexes both lists; binOffset is not compared, as the
// reference doesn't work it out.
void ExpectSamePeaks(
    const std::vector<Peak>& picked, const std::vector<Peak>& reference, const std::string& what)
{
    ASSERT_EQ(picked.size(), reference.size()) << what;
    for (std::size_t i = 0; i < picked.size(); ++i) {
        ASSERT_EQ(picked[i].frame, reference[i].frame) << what << ", peak " << i;
        ASSERT_EQ(picked[i].bin, reference[i].bin) << what << ", peak " << i;
        // The picker takes the mean from running sums: the same within rounding.
        ASSERT_NEAR(picked[i].prominence, reference[i].prominence, 1e-3) << what << ", peak " << i;
    }
}

} // namespace

// Real sound, sound with levels of exactly 0 dB and of every size (where the local level is summed
// in the plain order), a band whose width is no multiple of four, and a stretch picked from the
// middle of a spectrogram that starts late: the peaks are the rules' own.
TEST(PeakPicker, PeaksAreThoseOfAPlainReadingOfTheRules)
{
    const RecognitionConfig config;
    Spectrum spectrum(config);
    auto audio = service::demo::Soundtrack(11).Render(30.0, 6.0, config.analysisRate);
    // One generator feeds first the noise and then the odd levels, so a change to the audio's
    // length also changes the odd spectrogram.
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    for (float& sample : audio)
        sample += noise(random);
    const int frames = Spectrum::FrameCount(audio.size(), config);
    const Spectrogram music = spectrum.Compute(audio, 0, frames);
    const Spectrogram late = spectrum.Compute(audio, 20, frames - 40);

    // A start at bin 40 shows up any peak reported with its place in the row instead of its
    // absolute bin.
    Spectrogram odd; // 1013 bins of levels from -60 to +30 dB, some exactly 0, some tiny
    odd.firstFrame = 0;
    odd.frameCount = 60;
    odd.firstBin = 40;
    odd.binCount = 1013;
    std::uniform_real_distribution<float> level(-60.0f, 30.0f);
    // Where both divisors fit, as at i = 0 or 8633, the exact zero wins. The levels are filled row
    // after row, 1013 to a frame, so the special values fall on different bins from one frame to
    // the next.
    for (int i = 0; i < odd.frameCount * odd.binCount; ++i)
        odd.levels.push_back(i % 97 == 0 ? 0.0f : i % 89 == 0 ? 1e-30f : level(random));

    const RecognitionConfig dense = Fingerprinter::DenseLookConfig(config);
    struct Case {
        std::string what;
        // Held by reference, so the spectrograms must outlive the list of cases; they are locals
        // declared before the loop.
        const Spectrogram& spectrogram;
        int fromFrame, toFrame;
    };
    for (const Case& c : std::vector<Case> { { "music", music, 0, frames }, { "late start", late, 22, 77 },
             { "odd band", odd, 0, odd.frameCount } }) {
        std::vector<float> scratch;
        std::vector<Peak> densePeaks;
        const auto peaks = PeakPicker(config).PickAlongside(
            c.spectrogram, c.fromFrame, c.toFrame, scratch, PeakPicker(dense), densePeaks);
        const auto reference = ReferencePeaks(c.spectrogram, c.fromFrame, c.toFrame, config);
        ASSERT_GT(reference.size(), 20u) << c.what;
        ExpectSamePeaks(peaks, reference, c.what);
        ExpectSamePeaks(
            densePeaks, ReferencePeaks(c.spectrogram, c.fromFrame, c.toFrame, dense), c.what + ", dense");
    }
}

TEST(Landmarks, PairsEachAnchorWithPeaksOfItsTargetZone)
{
    const RecognitionConfig config;
    const Landmarks landmarks(config);
    // Each entry gives frame, bin and prominence, in frame order.
    const std::vector<Peak> peaks {
        { 10, 200, 20 }, // anchor
        { 11, 210, 20 }, // too soon: targetMinFrames is 2
        { 13, 300, 20 }, // in the zone
        { 14, 200 + config.targetMaxBins + 1, 20 }, // too far in frequency
        { 10 + config.targetMaxFrames, 150, 20 }, // the zone's last frame
        { 11 + config.targetMaxFrames, 250, 20 }, // beyond it
    };
    // Only frame 10 supplies anchors, as the end is exclusive. Were frame 11 included, its peak at
    // bin 210 would add a pair with bin 300 two frames later.
    const auto pairs = landmarks.Pair(peaks, 10, 11);
    // A hash takes the anchor's bin, the target's bin and the frames between them, here 13 - 10 =
    // 3; the landmark keeps the anchor's frame. The target at bin 150 shows that the zone also
    // reaches below the anchor.
    const std::vector<Landmark> expected {
        { landmarks.Hash(200, 300, 3), 10 },
        { landmarks.Hash(200, 150, config.targetMaxFrames), 10 },
    };
    EXPECT_EQ(pairs, expected);
}

TEST(Landmarks, HashesDifferWhenAnyPartDiffers)
{
    const Landmarks landmarks(RecognitionConfig {});
    const std::uint32_t base = landmarks.Hash(300, 350, 5);
    EXPECT_NE(base, landmarks.Hash(301, 351, 5)); // same difference, other anchor
    EXPECT_NE(base, landmarks.Hash(300, 250, 5)); // the difference's sign counts
    EXPECT_NE(base, landmarks.Hash(300, 350, 6));
    EXPECT_EQ(base, landmarks.Hash(300, 350, 5));
    // The hash must fit in HashBits bits. The shift itself needs HashBits to be below 32.
    EXPECT_LT(base, 1u << landmarks.HashBits());
}

TEST(Fingerprinter, BurstsGiveTheLandmarksOfTheirPeaks)
{
    const RecognitionConfig config;
    const std::vector<Burst> bursts { { 200, 1.0 }, { 300, 1.25 } };
    const auto audio = Bursts(bursts, config, 2.5);
    const auto fingerprint = Fingerprinter(config).Make(audio, config.analysisRate);
    const Landmarks landmarks(config);
    const int anchor = FrameCentredOn(1.0, config);
    const int target = FrameCentredOn(1.25, config);
    // Two peaks give one landmark, since a target must come after its anchor. The check also
    // guards the indexing below.
    ASSERT_EQ(fingerprint.landmarks.size(), 1u);
    // The hash allows no slack in the gap: the two peaks may sit a frame away from the computed
    // places only if both are off by the same amount.
    EXPECT_EQ(fingerprint.landmarks[0].hash, landmarks.Hash(200, 300, target - anchor));
    EXPECT_NEAR(static_cast<int>(fingerprint.landmarks[0].frame), anchor, 1);
    EXPECT_DOUBLE_EQ(fingerprint.seconds, static_cast<double>(audio.size()) / config.analysisRate);
}

TEST(Fingerprinter, LongAudioInSegmentsGivesTheSameLandmarksAsInOneGo)
{
    // The two configs differ only in segmentWindows, so any difference in the results comes from
    // where the audio is cut.
    RecognitionConfig whole;
    whole.segmentWindows = 100000;
    RecognitionConfig pieces;
    pieces.segmentWindows = 3;
    const auto audio = service::demo::Soundtrack(11).Render(0.0, 40.0, whole.analysisRate);
    const auto expected = Fingerprinter(whole).Make(audio, whole.analysisRate, true);
    const auto segmented = Fingerprinter(pieces).Make(audio, pieces.analysisRate, true);
    // Makes sure there are plenty of landmarks, so that some can span the cuts between segments.
    ASSERT_GT(expected.landmarks.size(), 1000u);
    EXPECT_EQ(segmented.landmarks, expected.landmarks);
    EXPECT_EQ(segmented.frameCount, expected.frameCount);
    // A query's peaks, the dense look's too, are the same in pieces.
    auto places = [](const std::vector<Peak>& peaks) {
        std::vector<std::pair<int, int>> out;
        for (const Peak& peak : peaks)
            out.emplace_back(peak.frame, peak.bin);
        return out;
    };
    ASSERT_GT(expected.densePeaks.size(), expected.peaks.size());
    EXPECT_EQ(places(segmented.peaks), places(expected.peaks));
    EXPECT_EQ(places(segmented.densePeaks), places(expected.densePeaks));
}
