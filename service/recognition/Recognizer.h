#pragma once

#include "service/recognition/JobReport.h"
#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/TimePoint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace service::recognition {

// What the index holds, for the console and the measurements.
struct IndexStats {
    std::size_t mediaCount { 0 };
    double audioSeconds { 0.0 };
    std::size_t landmarkCount { 0 };
    std::size_t memoryBytes { 0 }; // the in-memory index: hash table plus postings
    std::size_t staleMediaCount { 0 }; // stored under older settings or format: ingest them again
};

// The service's audio recognition: soundtracks are fingerprinted into an inverted index (kept in
// memory, persisted in the service's SQLite file), and recognition jobs collect the microphone
// chunks of one search and answer which media is playing and where.
//
// Thread-safe: the service's workers call every member concurrently. Fingerprinting runs outside
// any lock; matching shares the index with other matches and waits only for ingestion.
//
// Errors: bad input from a client throws BadAudio (a 400, the job is untouched); a job id that
// names no job throws UnknownJob (a 404); a database failure throws std::runtime_error.
class Recognizer {
public:
    // Opens (or creates) the recogniser's tables in the SQLite file at databasePath, on its own
    // connection in WAL mode, and loads every stored fingerprint into memory.
    explicit Recognizer(const std::string& databasePath, RecognitionConfig config = {});
    // With `jobsUrl` ("redis://HOST:PORT" or "unix:/PATH"), jobs live in that Redis server
    // instead of this process, so that every process sharing it (and the database) can take
    // any request of any job; Redis forgets a job jobIdleLifetime after its last chunk.
    Recognizer(const std::string& databasePath, RecognitionConfig config, const std::string& jobsUrl);
    ~Recognizer();
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    const RecognitionConfig& config() const;

    bool HasMedia(const std::string& mediaGuid) const;
    // Fingerprints a media's soundtrack (mono, any rate from minInputRate to maxInputRate) and
    // stores it; a media ingested again replaces its earlier fingerprints. Samples rendered at
    // config().analysisRate skip resampling, the fastest way in.
    void IngestSamples(const std::string& mediaGuid, std::span<const float> samples, int sampleRate);
    // The same from a 16-bit PCM WAV file, mono or stereo, of any length.
    void IngestWav(const std::string& mediaGuid, std::span<const std::uint8_t> wavBytes);
    IndexStats Stats() const;

    // A job id that already exists is refused with std::invalid_argument. `owner` is kept with
    // the job (the session that made it) and handed back by Owner.
    void CreateJob(const std::string& jobId, TimePoint now, const std::string& owner = "");
    // The owner given at creation; nothing for a job that does not exist (or was forgotten).
    std::optional<std::string> Owner(const std::string& jobId) const;
    // One microphone chunk of a job, numbered from 0 in recording order, as a 16-bit PCM WAV
    // (mono or stereo, minInputRate..maxInputRate, at most maxChunkSeconds). Chunks may arrive
    // late or twice: evidence is always combined in chunk order, and a repeated number is ignored.
    // The first chunk naming a media restricts the job to it (a resync); an empty or absent guid
    // means no restriction, and a chunk naming another media than the job's is refused. The
    // audio is fingerprinted here and discarded; only its landmarks are kept.
    void AddChunk(const std::string& jobId, int chunkOrder, std::span<const std::uint8_t> wavBytes,
        std::optional<std::string> mediaGuid, TimePoint now);
    // The job's answer at `now`. Each result's time is where the media is estimated to be at
    // `now`: its position at the start of chunk 0, plus the job's audio up to the end of its
    // highest-numbered chunk (a missing chunk counts as long as the one after it), plus the time
    // since that chunk arrived. Status 0 comes with no results.
    JobReport Report(const std::string& jobId, TimePoint now);
    // Deletes every job whose last chunk (or its creation, while it has none) is
    // config().jobIdleLifetime old or older. Jobs in Redis are Redis's to forget: nothing to do.
    void ForgetIdleJobs(TimePoint now);
    // Jobs held in this process's memory (with Redis: the ones it has a copy of).
    std::size_t JobCount() const;
    // Milliseconds before Redis forgets the job; nothing for jobs kept in memory or gone.
    std::optional<std::int64_t> SharedJobTimeToLive(const std::string& jobId) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace service::recognition
