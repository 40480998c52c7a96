#include "service/recognition/PeakPicker.h"

#include "service/recognition/VectorWidth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace service::recognition {

PeakPicker::PeakPicker(const RecognitionConfig& config)
    : neighbourhoodBins_(config.peakNeighbourhoodBins)
    , neighbourhoodFrames_(config.peakNeighbourhoodFrames)
    , floorHalfBins_(config.floorHalfBins)
    , minProminence_(config.peakMinProminenceDb)
    , minLevel_(config.peakMinLevelDb)
    , windowFrames_(config.peakRateWindowFrames)
{
    const double windowSeconds = static_cast<double>(windowFrames_) * config.hopSize / config.analysisRate;
    // With the default settings a window lasts 11 * 512 / 11025 = 0.51 s, and 24 peaks per second
    // give 12.26, rounded to 12. The lower bound keeps a very low rate from dropping every peak.
    peaksPerWindow_ = std::max(1, static_cast<int>(std::lround(config.peaksPerSecond * windowSeconds)));
}

namespace {

// Each level of a frame replaced by the largest within ± halfWidth bins of it, and optionally
// within ± a narrower half width as well, for the frames around the one a picker looks at: rows
// are made in frame order as they are first needed and kept in a ring of 2 x halfFrames + 1, all
// that the time neighbourhood reaches, so they stay in cache. The maximum over a width is taken
// by doubling: after k passes each position holds the largest of the 2^k from it, and two such
// spans that overlap cover any width; the narrower width is read off on the way to the wider.
// Each pass is an element-wise maximum of a row and itself shifted, which the compiler does four
// bins at a time; a maximum is exact, so the order it is taken in does not change the result.
class RowMaxima {
public:
    RowMaxima(const Spectrogram& spectrogram, int halfWidth, int halfFrames, float* ring,
        int narrowHalfWidth = -1, float* narrowRing = nullptr)
        : spectrogram_(spectrogram)
        , halfWidth_(halfWidth)
        , narrowHalfWidth_(narrowHalfWidth)
        , padded_(spectrogram.binCount + 2 * halfWidth)
        , rows_(2 * halfFrames + 1)
        , ring_(ring)
        , narrowRing_(narrowRing)
        , made_(spectrogram.firstFrame - 1)
        , row_(static_cast<std::size_t>(padded_), -std::numeric_limits<float>::infinity())
        , even_(static_cast<std::size_t>(padded_))
        , odd_(static_cast<std::size_t>(padded_))
    {
    }

    static std::size_t RingSize(const Spectrogram& spectrogram, int halfFrames)
    {
        return static_cast<std::size_t>(2 * halfFrames + 1) * static_cast<std::size_t>(spectrogram.binCount);
    }

    // The row of `frame`, with every row up to it made; valid until a row halfFrames x 2 + 1
    // later is asked for.
    const float* Row(int frame)
    {
        while (made_ < frame)
            Make(++made_);
        return Slot(ring_, frame);
    }
    // The same over the narrower half width.
    const float* NarrowRow(int frame)
    {
        while (made_ < frame)
            Make(++made_);
        return Slot(narrowRing_, frame);
    }

private:
    const Spectrogram& spectrogram_;
    const bool eight_ { FrontEndWidth() == VectorWidth::Eight };
    int halfWidth_, narrowHalfWidth_, padded_, rows_;
    float *ring_, *narrowRing_;
    int made_;
    std::vector<float> row_, even_, odd_;

    float* Slot(float* ring, int frame) const
    {
        return ring
            + static_cast<std::ptrdiff_t>((frame - spectrogram_.firstFrame) % rows_) * spectrogram_.binCount;
    }

    [[gnu::always_inline]] static inline void WidenAny(
        const float* __restrict from, float* __restrict to, int count, int shift)
    {
        for (int i = 0; i < count; ++i)
            to[i] = std::max(from[i], from[i + shift]);
    }
    static void WidenFour(const float* __restrict from, float* __restrict to, int count, int shift)
    {
        WidenAny(from, to, count, shift);
    }
    QUORIN_EIGHT_LANES static void WidenEight(
        const float* __restrict from, float* __restrict to, int count, int shift)
    {
        WidenAny(from, to, count, shift);
    }
    void Widen(const float* from, float* to, int count, int shift) const
    {
        if (eight_)
            WidenEight(from, to, count, shift);
        else
            WidenFour(from, to, count, shift);
    }

    // The maxima over ± half bins from the spans of `length` at padded positions (position p
    // holds bin p - halfWidth_; bin b covers positions b + halfWidth_ - half onwards).
    void Read(const float* spans, int length, int half, float* out) const
    {
        Widen(spans + halfWidth_ - half, out, spectrogram_.binCount, 2 * half + 1 - length);
    }

    void Make(int frame)
    {
        const int bins = spectrogram_.binCount;
        const float* in = spectrogram_.Row(frame);
        std::copy(in, in + bins, row_.begin() + halfWidth_);
        const int span = static_cast<int>(std::bit_floor(static_cast<unsigned>(2 * halfWidth_ + 1)));
        const int narrowSpan = narrowRing_
            ? static_cast<int>(std::bit_floor(static_cast<unsigned>(2 * narrowHalfWidth_ + 1)))
            : 0;
        const float* spans = row_.data();
        int valid = padded_;
        float* next = even_.data();
        for (int length = 1;; length *= 2) {
            if (length == narrowSpan)
                Read(spans, length, narrowHalfWidth_, Slot(narrowRing_, frame));
            if (length == span)
                break;
            valid -= length;
            Widen(spans, next, valid, length);
            spans = next;
            next = next == even_.data() ? odd_.data() : even_.data();
        }
        Read(spans, span, halfWidth_, Slot(ring_, frame));
    }
};

#if defined(__x86_64__) || defined(__i386__)
// Running sums where none can round (see RunningSums), four bins a vector in four stretches side
// by side: within a vector the sums are made by two shifted additions, and each stretch starts
// from the total of the stretches before it, summed first, so nothing is joined afterwards.
QUORIN_EIGHT_LANES void ExactSumsEight(const float* row, int bins, double* sums)
{
    constexpr int kStretches = 4;
    const int stretch = bins / kStretches / 4 * 4;
    __m256d carry[kStretches];
    __m256d before = _mm256_setzero_pd();
    for (int part = 0; part < kStretches; ++part) {
        carry[part] = before;
        __m256d total = _mm256_setzero_pd();
        for (int i = part * stretch; i < (part + 1) * stretch; i += 4)
            total = _mm256_add_pd(total, _mm256_cvtps_pd(_mm_loadu_ps(row + i)));
        // The four lanes' sum in every lane.
        total = _mm256_add_pd(total, _mm256_permute4x64_pd(total, 0b01001110));
        total = _mm256_add_pd(total, _mm256_permute4x64_pd(total, 0b10110001));
        before = _mm256_add_pd(before, total);
    }
    const __m256d zero = _mm256_setzero_pd();
    for (int i = 0; i < stretch; i += 4)
        for (int part = 0; part < kStretches; ++part) {
            const int at = part * stretch + i;
            __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(row + at)); // a b c d
            x = _mm256_add_pd(x, _mm256_blend_pd(_mm256_permute4x64_pd(x, 0b10010000), zero, 0b0001));
            x = _mm256_add_pd(x, _mm256_permute2f128_pd(x, x, 0x08)); // a, a+b, a+b+c, a+b+c+d
            x = _mm256_add_pd(x, carry[part]);
            _mm256_storeu_pd(sums + at + 1, x);
            carry[part] = _mm256_permute4x64_pd(x, 0b11111111);
        }
    for (int index = kStretches * stretch; index < bins; ++index)
        sums[index + 1] = sums[index] + row[index];
}
#else
void ExactSumsEight(const float* row, int bins, double* sums)
{
    sums[0] = 0.0;
    for (int index = 0; index < bins; ++index)
        sums[index + 1] = sums[index] + row[index];
}
#endif

// sums[i] = row[0] + ... + row[i - 1] in double, added in that order. One after another, each
// addition waits on the last. Where no sum can round (all levels whole multiples of the smallest
// one's last bit, and every sum small enough to hold that bit), any order gives the same sums to
// the bit, so eight stretches of the row are summed side by side, then joined; with `eight`,
// four bins a vector.
void RunningSums(const float* row, int bins, double* sums, bool eight)
{
    sums[0] = 0.0;
    // The smallest and largest size of a level; a level of exactly 0 (rare) leaves the sums to the
    // plain order.
    float smallest = std::numeric_limits<float>::infinity(), largest = 0.0f;
    int index = 0;
#if defined(__SSE2__)
    const __m128 sizeBits = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 low = _mm_set1_ps(smallest), high = _mm_setzero_ps();
    for (; index + 4 <= bins; index += 4) {
        const __m128 size = _mm_and_ps(_mm_loadu_ps(row + index), sizeBits);
        low = _mm_min_ps(low, size);
        high = _mm_max_ps(high, size);
    }
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    for (int lane = 0; lane < 4; ++lane) {
        smallest = std::min(smallest, lows[lane]);
        largest = std::max(largest, highs[lane]);
    }
#endif
    for (; index < bins; ++index) {
        smallest = std::min(smallest, std::abs(row[index]));
        largest = std::max(largest, std::abs(row[index]));
    }
    // Levels are multiples of 2^(e - 23) for the smallest's exponent e, and a double holds any
    // multiple up to 2^(e + 30); 2^e > smallest / 2. Subnormals are left to the plain order.
    constexpr int kStretches = 8;
    const bool exact = smallest >= std::numeric_limits<float>::min()
        && static_cast<double>(bins) * largest <= std::ldexp(static_cast<double>(smallest), 29);
    if (!exact || bins < 4 * kStretches) {
        for (index = 0; index < bins; ++index)
            sums[index + 1] = sums[index] + row[index];
        return;
    }
    if (eight) {
        ExactSumsEight(row, bins, sums);
        return;
    }
    const int stretch = bins / kStretches;
    double total[kStretches] = {};
    for (int i = 0; i < stretch; ++i)
        for (int part = 0; part < kStretches; ++part) {
            total[part] += row[part * stretch + i];
            sums[part * stretch + i + 1] = total[part];
        }
    double before = 0.0;
    for (int part = 0; part < kStretches; ++part) {
        double* partSums = sums + part * stretch + 1;
        if (part > 0)
            for (int i = 0; i < stretch; ++i)
                partSums[i] += before;
        before += total[part];
    }
    for (index = kStretches * stretch; index < bins; ++index)
        sums[index + 1] = sums[index] + row[index];
}

// For each outcome of comparing `kLanes` bins at once (bit i for bin i), the bins it keeps, first
// to last, and how many.
template <int kLanes> struct KeptTable {
    std::array<std::array<int, kLanes>, 1 << kLanes> bins {};
    std::array<int, 1 << kLanes> count {};

    constexpr KeptTable()
    {
        for (int mask = 0; mask < (1 << kLanes); ++mask) {
            int at = 0;
            for (int bit = 0; bit < kLanes; ++bit)
                if (mask & (1 << bit))
                    bins[static_cast<std::size_t>(mask)][static_cast<std::size_t>(at++)] = bit;
            count[static_cast<std::size_t>(mask)] = at;
        }
    }
};

// The bins from `index` on that top their row's neighbourhood and reach `minLevel`, one at a time,
// after `count` found; returns how many in all.
int LastCandidates(
    const float* row, const float* rowMax, int index, int bins, float minLevel, int* out, int count)
{
    for (; index < bins; ++index) {
        out[count] = index;
        count += (row[index] == rowMax[index]) & (row[index] >= minLevel);
    }
    return count;
}

// The bins whose level tops their row's neighbourhood and reaches `minLevel`, in order, into
// `out` (room for `bins`); returns how many. Found without a branch per bin: few bins qualify,
// at places too irregular to predict.
int Candidates(const float* row, const float* rowMax, int bins, float minLevel, int* out)
{
    int count = 0;
    int index = 0;
#if defined(__SSE2__)
    // Four bins a comparison; a table turns each of the 16 outcomes into the indices it keeps.
    static constexpr KeptTable<4> kKept;
    const __m128 floor = _mm_set1_ps(minLevel);
    for (; index + 4 <= bins; index += 4) {
        const __m128 level = _mm_loadu_ps(row + index);
        const __m128 keep
            = _mm_and_ps(_mm_cmpeq_ps(level, _mm_loadu_ps(rowMax + index)), _mm_cmpge_ps(level, floor));
        const auto mask = static_cast<std::size_t>(_mm_movemask_ps(keep));
        const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKept.bins[mask].data()));
        // Always four written; only the kept count. `out` has room, as index + 4 <= bins.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count), _mm_add_epi32(kept, _mm_set1_epi32(index)));
        count += kKept.count[mask];
    }
#endif
    return LastCandidates(row, rowMax, index, bins, minLevel, out, count);
}

#if defined(__x86_64__) || defined(__i386__)
// The same eight bins a comparison.
QUORIN_EIGHT_LANES int CandidatesEight(
    const float* row, const float* rowMax, int bins, float minLevel, int* out)
{
    static constexpr KeptTable<8> kKept;
    const __m256 floor = _mm256_set1_ps(minLevel);
    int count = 0;
    int index = 0;
    for (; index + 8 <= bins; index += 8) {
        const __m256 level = _mm256_loadu_ps(row + index);
        const __m256 keep = _mm256_and_ps(_mm256_cmp_ps(level, _mm256_loadu_ps(rowMax + index), _CMP_EQ_OQ),
            _mm256_cmp_ps(level, floor, _CMP_GE_OS));
        const auto mask = static_cast<std::size_t>(_mm256_movemask_ps(keep));
        const __m256i kept = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKept.bins[mask].data()));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + count), _mm256_add_epi32(kept, _mm256_set1_epi32(index)));
        count += kKept.count[mask];
    }
    return LastCandidates(row, rowMax, index, bins, minLevel, out, count);
}
#else
int CandidatesEight(const float* row, const float* rowMax, int bins, float minLevel, int* out)
{
    return Candidates(row, rowMax, bins, minLevel, out);
}
#endif

// Adds to `into` the `perWindow` most prominent of a window's peaks, which come and go in frame
// and bin order.
void KeepMostProminent(std::vector<Peak>& window, int perWindow, std::vector<Peak>& into)
{
    if (static_cast<int>(window.size()) > perWindow) {
        std::nth_element(window.begin(), window.begin() + perWindow, window.end(),
            [](const Peak& a, const Peak& b) { return a.prominence > b.prominence; });
        window.resize(static_cast<std::size_t>(perWindow));
        std::sort(window.begin(), window.end(), [](const Peak& a, const Peak& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.bin < b.bin;
        });
    }
    into.insert(into.end(), window.begin(), window.end());
}

} // namespace

std::vector<Peak> PeakPicker::Pick(const Spectrogram& spectrogram, int fromFrame, int toFrame) const
{
    std::vector<float> scratch;
    return Pick(spectrogram, fromFrame, toFrame, scratch);
}

std::vector<Peak> PeakPicker::Pick(
    const Spectrogram& spectrogram, int fromFrame, int toFrame, std::vector<float>& scratch) const
{
    return PickBoth(spectrogram, fromFrame, toFrame, scratch, nullptr, nullptr);
}

bool PeakPicker::CanPickAlongside(const PeakPicker& narrower) const
{
    return narrower.neighbourhoodBins_ <= neighbourhoodBins_
        && narrower.neighbourhoodFrames_ <= neighbourhoodFrames_ && narrower.floorHalfBins_ == floorHalfBins_
        && narrower.minProminence_ == minProminence_ && narrower.minLevel_ == minLevel_
        && narrower.windowFrames_ == windowFrames_;
}

std::vector<Peak> PeakPicker::PickAlongside(const Spectrogram& spectrogram, int fromFrame, int toFrame,
    std::vector<float>& scratch, const PeakPicker& narrower, std::vector<Peak>& narrowerPeaks) const
{
    if (!CanPickAlongside(narrower)) {
        narrowerPeaks = narrower.Pick(spectrogram, fromFrame, toFrame, scratch);
        return Pick(spectrogram, fromFrame, toFrame, scratch);
    }
    return PickBoth(spectrogram, fromFrame, toFrame, scratch, &narrower, &narrowerPeaks);
}

// One pass for this picker's peaks and, with `narrower`, a narrower picker's: a point that
// dominates the wider neighbourhood dominates the narrower one, so the narrower's candidates
// hold every candidate of the wider, and the local level is the same for both.
std::vector<Peak> PeakPicker::PickBoth(const Spectrogram& spectrogram, int fromFrame, int toFrame,
    std::vector<float>& scratch, const PeakPicker* narrower, std::vector<Peak>* narrowerPeaks) const
{
    const int bins = spectrogram.binCount;
    const int specEnd = spectrogram.firstFrame + spectrogram.frameCount;
    toFrame = std::min(toFrame, specEnd);
    if (narrowerPeaks)
        narrowerPeaks->clear();
    if (fromFrame >= toFrame)
        return {};
    const int narrowFrames = narrower ? narrower->neighbourhoodFrames_ : 0;
    // One pass of maxima serves both pickers: the narrower's rows come out on the way to the
    // wider's, kept as long as the wider time neighbourhood needs.
    const std::size_t ring = RowMaxima::RingSize(spectrogram, neighbourhoodFrames_);
    scratch.resize(narrower ? 2 * ring : ring);
    RowMaxima maxima(spectrogram, neighbourhoodBins_, neighbourhoodFrames_, scratch.data(),
        narrower ? narrower->neighbourhoodBins_ : -1, narrower ? scratch.data() + ring : nullptr);
    // The local level a peak must rise above: the mean over ± floorHalfBins, from running sums.
    std::vector<double> sums(static_cast<std::size_t>(bins) + 1);
    std::vector<int> candidates(static_cast<std::size_t>(bins));
    std::vector<float> prominences(static_cast<std::size_t>(bins));
    auto localLevel = [&](int index) {
        const int low = std::max(0, index - floorHalfBins_);
        const int high = std::min(bins, index + floorHalfBins_ + 1);
        return static_cast<float>(
            (sums[static_cast<std::size_t>(high)] - sums[static_cast<std::size_t>(low)]) / (high - low));
    };
    // The maxima rows of the frames around one, earliest first, and the index of its own.
    struct Around {
        std::vector<const float*> rows;
        int self { 0 };
    };
    auto around = [&](bool narrowRows, int halfFrames, int frame, Around& out) {
        const int earliest = std::max(spectrogram.firstFrame, frame - halfFrames);
        const int latest = std::min(specEnd - 1, frame + halfFrames);
        out.rows.clear();
        for (int other = earliest; other <= latest; ++other)
            out.rows.push_back(narrowRows ? maxima.NarrowRow(other) : maxima.Row(other));
        out.self = frame - earliest;
    };
    // On a plateau the first point wins: earlier neighbours must be strictly lower.
    auto dominates = [&](const Around& maxima, int halfBins, const float* row, int index, float level) {
        for (int other = std::max(0, index - halfBins); other < index; ++other)
            if (row[other] >= level)
                return false;
        for (int other = 0; other < maxima.self; ++other)
            if (maxima.rows[static_cast<std::size_t>(other)][index] >= level)
                return false;
        for (auto other = static_cast<std::size_t>(maxima.self) + 1; other < maxima.rows.size(); ++other)
            if (maxima.rows[other][index] > level)
                return false;
        return true;
    };

    const bool eight = FrontEndWidth() == VectorWidth::Eight;
    std::vector<Peak> peaks;
    std::vector<Peak> window, narrowerWindow;
    Around wideAround, narrowAround;
    for (int windowStart = fromFrame; windowStart < toFrame; windowStart += windowFrames_) {
        window.clear();
        narrowerWindow.clear();
        const int windowEnd = std::min(toFrame, windowStart + windowFrames_);
        for (int frame = windowStart; frame < windowEnd; ++frame) {
            const float* row = spectrogram.Row(frame);
            RunningSums(row, bins, sums.data(), eight);
            around(false, neighbourhoodFrames_, frame, wideAround);
            if (narrower)
                around(true, narrowFrames, frame, narrowAround);
            const float* wideMax = wideAround.rows[static_cast<std::size_t>(wideAround.self)];
            // A candidate must top the narrowest neighbourhood picked for.
            const float* candidateMax
                = narrower ? narrowAround.rows[static_cast<std::size_t>(narrowAround.self)] : wideMax;
            const int candidateCount = eight
                ? CandidatesEight(row, candidateMax, bins, minLevel_, candidates.data())
                : Candidates(row, candidateMax, bins, minLevel_, candidates.data());
            // Every candidate's prominence first, kept without a branch: the divisions overlap,
            // and the test, which about half the candidates in noise fail, mispredicts no more.
            int prominent = 0;
            for (int candidate = 0; candidate < candidateCount; ++candidate) {
                const int index = candidates[static_cast<std::size_t>(candidate)];
                const float prominence = row[index] - localLevel(index);
                candidates[static_cast<std::size_t>(prominent)] = index;
                prominences[static_cast<std::size_t>(prominent)] = prominence;
                prominent += !(prominence < minProminence_);
            }
            for (int candidate = 0; candidate < prominent; ++candidate) {
                const int index = candidates[static_cast<std::size_t>(candidate)];
                const float level = row[index];
                const float prominence = prominences[static_cast<std::size_t>(candidate)];
                const bool inNarrower
                    = narrower && dominates(narrowAround, narrower->neighbourhoodBins_, row, index, level);
                const bool inWider
                    = level == wideMax[index] && dominates(wideAround, neighbourhoodBins_, row, index, level);
                if (!inNarrower && !inWider)
                    continue;
                const Peak peak { frame, spectrogram.firstBin + index, prominence,
                    BinOffset(row, index, bins) };
                if (inNarrower)
                    narrowerWindow.push_back(peak);
                if (inWider)
                    window.push_back(peak);
            }
        }
        KeepMostProminent(window, peaksPerWindow_, peaks);
        if (narrower)
            KeepMostProminent(narrowerWindow, narrower->peaksPerWindow_, *narrowerPeaks);
    }
    return peaks;
}

std::vector<Peak> PeakPicker::Thin(std::span<const Peak> peaks) const
{
    std::vector<Peak> kept;
    std::vector<Peak> window;
    auto flush = [&] {
        KeepMostProminent(window, peaksPerWindow_, kept);
        window.clear();
    };
    for (const Peak& peak : peaks) {
        if (!window.empty() && peak.frame / windowFrames_ != window.front().frame / windowFrames_)
            flush();
        window.push_back(peak);
    }
    flush();
    return kept;
}

float PeakPicker::BinOffset(const float* row, int index, int bins)
{
    if (index == 0 || index + 1 >= bins)
        return 0.0f;
    const float below = row[index - 1], at = row[index], above = row[index + 1];
    const float curvature = below - 2.0f * at + above;
    if (curvature >= 0.0f)
        return 0.0f;
    return std::clamp(0.5f * (below - above) / curvature, -0.5f, 0.5f);
}

} // namespace service::recognition
