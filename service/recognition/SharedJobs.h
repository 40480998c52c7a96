#pragma once

#include "service/recognition/Job.h"
#include "service/recognition/RedisConnection.h"
#include "service/store/ConnectionPool.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace service::recognition {

// A job as the shared engine holds it: who made it, when, what it is restricted to, and the
// evidence of every chunk so far. `revision` grows with every chunk taken in.
struct StoredJob {
    std::string owner;
    TimePoint created {};
    std::optional<std::string> restriction;
    std::int64_t revision { 0 };
    std::map<int, ChunkEvidence> chunks;
};

enum class ChunkOutcome { Added, Repeated, UnknownJob, OtherMedia, Full };

// Recognition jobs in Redis, so that any service process can take any request of any job: one
// hash per job, its chunks' evidence as fields, and a time to live that every chunk renews.
// Expiry is Redis's own; no process keeps a timer for it. A chunk is taken in by one script,
// so two processes adding chunks to one job at once check its room and restriction in turn.
// Thread-safe: a pool of connections.
class SharedJobs {
public:
    SharedJobs(const std::string& url, std::chrono::milliseconds lifetime, std::size_t connections);

    // False when a job with that id exists.
    bool Create(const std::string& jobId, const std::string& owner, TimePoint created);
    // `restriction` of the job after the call comes back in `restrictedTo` when it refuses.
    ChunkOutcome AddChunk(const std::string& jobId, int order, const ChunkEvidence& evidence,
        const std::optional<std::string>& mediaGuid, double maxJobSeconds, std::string& restrictedTo);
    std::optional<std::int64_t> Revision(const std::string& jobId);
    std::optional<std::string> Owner(const std::string& jobId);
    std::optional<StoredJob> Load(const std::string& jobId);
    // Milliseconds before Redis forgets the job; nothing when it is gone.
    std::optional<std::int64_t> TimeToLive(const std::string& jobId);

    // The evidence of one chunk as stored: everything a report needs, little-endian.
    static std::string Encode(const ChunkEvidence& evidence);
    static ChunkEvidence Decode(std::string_view bytes);

private:
    static std::string Key(const std::string& jobId);

    std::chrono::milliseconds _lifetime;
    BasicConnectionPool<RedisConnection> _pool;
};

} // namespace service::recognition
