#pragma once

#include "service/recognition/Fingerprint.h"
#include "service/recognition/IndexedMedia.h"
#include "service/recognition/RecognitionConfig.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace service::recognition {

// The inverted index: for every landmark hash, the frames (on the shared timeline) where it
// occurs. Postings live in one array grouped by hash; the hashes that occur are kept sorted
// beside it, with a directory on their top bits sized to hold a few hashes per slot, so memory
// follows the index's size and a lookup is a few reads: the slot, the low bits of its hashes
// (one byte each), where the postings start, the postings. New media are collected aside and merged in by
// Freeze(), so ingesting many soundtracks costs one rebuild, not one each.
//
// Not thread-safe by itself: the recogniser guards it with a reader-writer lock.
class Index {
public:
    // New postings waiting beyond `maxPending` are merged in before more are taken: a load of a
    // thousand hours (half a billion landmarks) then needs a few hundred MB aside, not 4 GB of
    // pairs and as much again to sort them.
    explicit Index(const RecognitionConfig& config, std::size_t maxPending = std::size_t { 1 } << 26);

    // Adds a media's landmarks; a guid already present is replaced. Lookups see it after Freeze()
    // (or sooner, when more than `maxPending` postings were waiting).
    const IndexedMedia& Add(const std::string& guid, const Fingerprint& fingerprint);
    bool NeedsFreeze() const { return !pending_.empty() || purgePending_; }
    void Freeze();

    std::span<const std::uint32_t> Postings(std::uint32_t hash) const;
    // Ask the memory for what Postings(hash) will read, so that many lookups wait for their reads
    // together rather than one after another: PrefetchSlot some lookups ahead, PrefetchEntries
    // (which reads the slot) nearer.
    void PrefetchSlot(std::uint32_t hash) const;
    void PrefetchEntries(std::uint32_t hash) const;
    const IndexedMedia* Find(const std::string& guid) const;
    // The live media whose stretch of the timeline (with half the gaps on either side) holds
    // the frame, or none.
    const IndexedMedia* Owner(std::int64_t frame) const;
    // Bumped by every Add, so cached answers know when the media they name may have moved.
    std::uint64_t generation() const { return generation_; }

    std::size_t MediaCount() const { return byGuid_.size(); }
    double AudioSeconds() const;
    std::size_t LandmarkCount() const;
    std::size_t MemoryBytes() const;

private:
    std::size_t maxPending_ { 0 };
    int hashBits_ { 0 };
    int directoryShift_ { 0 }; // hash >> directoryShift_ is its directory slot; the bits below
                               // are kept in lowBits_, at most 8 of them
    std::uint32_t gapFrames_ { 0 };
    std::uint32_t nextFirstFrame_ { 0 };
    std::deque<IndexedMedia> media_; // in timeline order; a deque keeps references stable
    std::unordered_map<std::string, IndexedMedia*> byGuid_;
    // The hashes that occur, ascending, as their low bits; a slot's run of them begins at
    // directory_[slot], and the slot gives their top bits.
    std::vector<std::uint8_t> lowBits_;
    std::vector<std::uint32_t> starts_; // lowBits_.size() + 1: where each hash's postings begin
    std::vector<std::uint32_t> directory_; // 2^bits + 1
    std::vector<std::uint32_t> postings_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending_; // hash, frame
    bool purgePending_ { false };
    std::uint64_t generation_ { 0 };

    bool IsLive(std::uint32_t frame) const;
    // The hashes that occur, ascending, in full.
    std::vector<std::uint32_t> Hashes() const;
    void BuildDirectory(const std::vector<std::uint32_t>& hashes);
};

} // namespace service::recognition
