#include "service/recognition/Index.h"

#include "service/recognition/Landmarks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <sys/mman.h>

namespace service::recognition {

namespace {

// Hashes per directory slot, on average: few enough that a lookup compares them in one read,
// enough that the directory (4 bytes a slot) costs less than the byte a hash it saves.
constexpr std::size_t kHashesPerSlot = 4;
constexpr int kLowBits = 8; // what a hash keeps beside its slot: one byte

// Sorts (hash, frame) pairs by hash, keeping the order of equal hashes: LSD radix on 12 bits at a
// time, as a first load can bring tens of millions of them.
void SortByHash(std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs, int hashBits)
{
    constexpr int bitsPerPass = 12;
    constexpr std::uint32_t buckets = 1u << bitsPerPass;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> scratch(pairs.size());
    std::vector<std::size_t> counts(buckets);
    // Each pass must keep the order left by the passes on lower bits, or their work would be lost.
    // Hashes of 26 bits take three passes, with shifts 0, 12 and 24.
    for (int shift = 0; shift < hashBits; shift += bitsPerPass) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const auto& pair : pairs)
            ++counts[(pair.first >> shift) & (buckets - 1)];
        std::size_t total = 0;
        // Turns the counts into each bucket's first output position: 2, 0, 3 becomes 0, 2, 2.
        for (std::size_t& count : counts)
            total += std::exchange(count, total);
        for (const auto& pair : pairs)
            scratch[counts[(pair.first >> shift) & (buckets - 1)]++] = pair;
        pairs.swap(scratch);
    }
}

// Lookups read the arrays at random, a few reads each: on 4 KB pages every read also walks the
// page table, as 100 h of postings span some 40 000 pages and the TLB holds a few thousand.
// Where the system gives huge pages on request, the arrays ask for them before they are filled.
template <typename T> void AskForHugePages(const std::vector<T>& values)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t { 2 } << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(values.data()) + huge - 1) & ~(huge - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(values.data() + values.capacity()) & ~(huge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// A copy of `values` on memory that asked for huge pages, no larger than it needs.
template <typename T> std::vector<T> OnHugePages(const std::vector<T>& values)
{
    std::vector<T> copy;
    copy.reserve(values.size());
    AskForHugePages(copy);
    copy.assign(values.begin(), values.end());
    return copy;
}

} // namespace

Index::Index(const RecognitionConfig& config, std::size_t maxPending)
    : maxPending_(std::max<std::size_t>(1, maxPending))
    , hashBits_(Landmarks(config).HashBits())
    , gapFrames_(config.mediaGapFrames)
    , nextFirstFrame_(config.mediaGapFrames)
{
}

const IndexedMedia& Index::Add(const std::string& guid, const Fingerprint& fingerprint)
{
    const std::uint64_t end
        = std::uint64_t { nextFirstFrame_ } + static_cast<std::uint64_t>(fingerprint.frameCount) + gapFrames_;
    if (end > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("Recognition index timeline is full");
    // Before this media exists, so the reference returned below stays valid until the next Freeze.
    if (pending_.size() + fingerprint.landmarks.size() > maxPending_ && !pending_.empty())
        Freeze();
    if (const auto old = byGuid_.find(guid); old != byGuid_.end()) {
        old->second->retired = true;
        purgePending_ = true;
    }
    IndexedMedia& media = media_.emplace_back();
    media.guid = guid;
    media.firstFrame = nextFirstFrame_;
    media.frameCount = static_cast<std::uint32_t>(fingerprint.frameCount);
    media.seconds = fingerprint.seconds;
    nextFirstFrame_ = static_cast<std::uint32_t>(end);
    byGuid_[guid] = &media;
    // Grown by half at a time: reserving the exact size copied everything pending on each Add,
    // which made a first load quadratic in its hours.
    const std::size_t needed = pending_.size() + fingerprint.landmarks.size();
    if (pending_.capacity() < needed)
        pending_.reserve(std::max(needed, pending_.capacity() + pending_.capacity() / 2));
    for (const Landmark& landmark : fingerprint.landmarks) {
        // Stored data is not trusted to stay inside its own media.
        if ((landmark.hash >> hashBits_) == 0 && landmark.frame < media.frameCount) {
            pending_.emplace_back(landmark.hash, media.firstFrame + landmark.frame);
            ++media.landmarkCount;
        }
    }
    ++generation_;
    return media;
}

bool Index::IsLive(std::uint32_t frame) const
{
    return Owner(frame) != nullptr;
}

void Index::Freeze()
{
    if (!NeedsFreeze())
        return;
    SortByHash(pending_, hashBits_);
    auto keep = [&](std::uint32_t frame) { return !purgePending_ || IsLive(frame); };

    // Merge the frozen postings and the new ones hash by hash; within a hash the older media come
    // first, as their frames are lower.
    const std::vector<std::uint32_t> frozen = Hashes();
    std::vector<std::uint32_t> hashes, starts, postings;
    postings.reserve(postings_.size() + pending_.size());
    AskForHugePages(postings);
    std::size_t old = 0, added = 0;
    while (old < frozen.size() || added < pending_.size()) {
        const std::uint32_t hash = added == pending_.size() ? frozen[old]
            : old == frozen.size()                          ? pending_[added].first
                                                            : std::min(frozen[old], pending_[added].first);
        const std::size_t first = postings.size();
        if (old < frozen.size() && frozen[old] == hash) {
            for (std::uint32_t at = starts_[old]; at < starts_[old + 1]; ++at)
                if (keep(postings_[at]))
                    postings.push_back(postings_[at]);
            ++old;
        }
        for (; added < pending_.size() && pending_[added].first == hash; ++added)
            if (keep(pending_[added].second))
                postings.push_back(pending_[added].second);
        if (postings.size() > first) {
            hashes.push_back(hash);
            starts.push_back(static_cast<std::uint32_t>(first));
        }
    }
    starts.push_back(static_cast<std::uint32_t>(postings.size()));

    starts_ = OnHugePages(starts);
    // Media ingested again leave the postings short of what was reserved.
    postings_ = postings.size() == postings.capacity() ? std::move(postings) : OnHugePages(postings);
    pending_.clear();
    pending_.shrink_to_fit();
    BuildDirectory(hashes);
    if (purgePending_) {
        std::erase_if(media_, [](const IndexedMedia& media) { return media.retired; });
        byGuid_.clear();
        for (IndexedMedia& media : media_)
            byGuid_[media.guid] = &media;
        purgePending_ = false;
    }
}

std::vector<std::uint32_t> Index::Hashes() const
{
    std::vector<std::uint32_t> hashes(lowBits_.size());
    for (std::size_t slot = 0; slot + 1 < directory_.size(); ++slot)
        for (std::uint32_t at = directory_[slot]; at < directory_[slot + 1]; ++at)
            hashes[at] = (static_cast<std::uint32_t>(slot) << directoryShift_) | lowBits_[at];
    return hashes;
}

void Index::BuildDirectory(const std::vector<std::uint32_t>& hashes)
{
    const auto wanted = static_cast<int>(std::bit_width(hashes.size() / kHashesPerSlot));
    directoryShift_ = hashBits_ - std::clamp(wanted, std::max(0, hashBits_ - kLowBits), hashBits_);
    directory_ = OnHugePages(
        std::vector<std::uint32_t>((std::size_t { 1 } << (hashBits_ - directoryShift_)) + 1, 0));
    lowBits_ = OnHugePages(std::vector<std::uint8_t>(hashes.size()));
    const std::uint32_t lowMask = (1u << directoryShift_) - 1;
    std::size_t at = 0;
    for (std::size_t slot = 0; slot + 1 < directory_.size(); ++slot) {
        directory_[slot] = static_cast<std::uint32_t>(at);
        for (; at < hashes.size() && (hashes[at] >> directoryShift_) == slot; ++at)
            lowBits_[at] = static_cast<std::uint8_t>(hashes[at] & lowMask);
    }
    directory_.back() = static_cast<std::uint32_t>(hashes.size());
}

std::span<const std::uint32_t> Index::Postings(std::uint32_t hash) const
{
    const std::size_t slot = hash >> directoryShift_;
    if (slot + 1 >= directory_.size())
        return {};
    const auto low = static_cast<std::uint8_t>(hash & ((1u << directoryShift_) - 1));
    // A slot holds a few hashes: a scan of their bytes beats a search.
    const std::uint32_t end = directory_[slot + 1];
    std::uint32_t entry = directory_[slot];
    while (entry < end && lowBits_[entry] < low)
        ++entry;
    if (entry == end || lowBits_[entry] != low)
        return {};
    return { postings_.data() + starts_[entry], postings_.data() + starts_[entry + 1] };
}

void Index::PrefetchSlot(std::uint32_t hash) const
{
    const std::size_t slot = hash >> directoryShift_;
    if (slot + 1 < directory_.size())
        __builtin_prefetch(directory_.data() + slot);
}

void Index::PrefetchEntries(std::uint32_t hash) const
{
    const std::size_t slot = hash >> directoryShift_;
    if (slot + 1 >= directory_.size())
        return;
    const std::uint32_t entry = directory_[slot];
    __builtin_prefetch(lowBits_.data() + entry);
    __builtin_prefetch(starts_.data() + entry);
}

const IndexedMedia* Index::Find(const std::string& guid) const
{
    const auto found = byGuid_.find(guid);
    return found == byGuid_.end() ? nullptr : found->second;
}

const IndexedMedia* Index::Owner(std::int64_t frame) const
{
    const auto after = std::upper_bound(
        media_.begin(), media_.end(), frame, [](std::int64_t value, const IndexedMedia& media) {
            return value < static_cast<std::int64_t>(media.firstFrame);
        });
    // Half a gap on each side keeps neighbours from overlapping. With a gap of 100, a media ending
    // at 1100 and the next starting at 1200, frame 1149 belongs to the first and 1150 to the
    // second.
    const std::int64_t halfGap = gapFrames_ / 2;
    auto owns = [&](const IndexedMedia& media) {
        return !media.retired && frame >= static_cast<std::int64_t>(media.firstFrame) - halfGap
            && frame < static_cast<std::int64_t>(media.firstFrame) + media.frameCount + halfGap;
    };
    // Only two media can own the frame: the first one starting after it, through its leading half
    // gap, and the one before that.
    if (after != media_.end() && owns(*after))
        return &*after;
    if (after != media_.begin() && owns(*std::prev(after)))
        return &*std::prev(after);
    return nullptr;
}

double Index::AudioSeconds() const
{
    double seconds = 0.0;
    // Goes through byGuid_ rather than media_, so replaced media still waiting for Freeze() are
    // not counted.
    for (const auto& [guid, media] : byGuid_)
        seconds += media->seconds;
    return seconds;
}

std::size_t Index::LandmarkCount() const
{
    std::size_t count = 0;
    for (const auto& [guid, media] : byGuid_)
        count += media->landmarkCount;
    return count;
}

std::size_t Index::MemoryBytes() const
{
    return lowBits_.capacity()
        + (starts_.capacity() + directory_.capacity() + postings_.capacity()) * sizeof(std::uint32_t)
        + pending_.capacity() * sizeof(pending_[0]) + media_.size() * sizeof(IndexedMedia);
}

} // namespace service::recognition
