/*
 * Keeps recognition jobs in Redis, one hash per job, so that the processes sharing that Redis see
 * the same state. Create makes the hash with its owner, creation time and zeroed counters, and
 * AddChunk then adds one field per chunk, packed by Encode. Both go through Lua scripts, which
 * Redis runs one at a time, so a check and the write that depends on it cannot be split by another
 * client. Load reads the whole hash back and unpacks the chunks with Decode, while Revision, Owner
 * and TimeToLive ask for a single value. A job has to be created before it takes chunks, and it
 * vanishes when its time to live runs out.
 */
#include "service/recognition/SharedJobs.h"

#include <cstring>

namespace service::recognition {

namespace {

constexpr std::uint8_t formatVersion = 2; // 2: with the dense look's peaks
constexpr std::string_view chunkPrefix = "chunk:";

// Takes one chunk into a job, or says why not. KEYS[1] the job; ARGV: the chunk's field, its
// evidence, the media it names ("" for none), its seconds, the job's most seconds, the time to
// live in milliseconds.
constexpr const char* addChunkScript = R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return 'unknown' end
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 1 then return 'repeated' end
local restriction = redis.call('HGET', KEYS[1], 'restriction')
if ARGV[3] ~= '' and restriction and restriction ~= ARGV[3] then return 'other:' .. restriction end
local heard = tonumber(redis.call('HGET', KEYS[1], 'heard') or '0')
local seconds = tonumber(ARGV[4])
if heard + seconds > tonumber(ARGV[5]) then return 'full' end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2], 'heard', tostring(heard + seconds))
if ARGV[3] ~= '' and not restriction then redis.call('HSET', KEYS[1], 'restriction', ARGV[3]) end
redis.call('HINCRBY', KEYS[1], 'revision', 1)
redis.call('PEXPIRE', KEYS[1], ARGV[6])
return 'added'
)lua";

// Makes a job unless one of that id exists. KEYS[1] the job; ARGV: owner, creation time, time
// to live in milliseconds.
constexpr const char* createScript = R"lua(
if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end
redis.call('HSET', KEYS[1], 'owner', ARGV[1], 'created', ARGV[2], 'revision', '0', 'heard', '0')
redis.call('PEXPIRE', KEYS[1], ARGV[3])
return 1
)lua";

// Appends the value's bytes as they lie in memory, so the stored width and byte order are those of
// T on this machine. The matching Take must name a type of the same width.
template <class T> void Put(std::string& out, const T& value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Reads from the front of `in` and moves the view past what was read, so successive calls walk
// through the fields in order. The length check comes before the copy, which keeps a truncated
// value from being read past its end.
template <class T> T Take(std::string_view& in)
{
    if (in.size() < sizeof(T))
        throw RedisError("a stored chunk is cut short");
    T value;
    std::memcpy(&value, in.data(), sizeof(T));
    in.remove_prefix(sizeof(T));
    return value;
}

// The count goes first because nothing marks the end of the list: TakeLandmarks reads 4 bytes of
// count and 8 per landmark, so three landmarks take 28 bytes.
void PutLandmarks(std::string& out, const std::vector<Landmark>& landmarks)
{
    Put(out, static_cast<std::uint32_t>(landmarks.size()));
    for (const Landmark& landmark : landmarks) {
        Put(out, landmark.hash);
        Put(out, landmark.frame);
    }
}

std::vector<Landmark> TakeLandmarks(std::string_view& in)
{
    std::vector<Landmark> landmarks(Take<std::uint32_t>(in));
    for (Landmark& landmark : landmarks) {
        landmark.hash = Take<std::uint32_t>(in);
        landmark.frame = Take<std::uint32_t>(in);
    }
    return landmarks;
}

void PutPeaks(std::string& out, const std::vector<Peak>& peaks)
{
    Put(out, static_cast<std::uint32_t>(peaks.size()));
    for (const Peak& peak : peaks) {
        // The casts fix the stored width at four bytes, which TakePeaks relies on.
        Put(out, static_cast<std::int32_t>(peak.frame));
        Put(out, static_cast<std::int32_t>(peak.bin));
        Put(out, peak.prominence);
        Put(out, peak.binOffset);
    }
}

std::vector<Peak> TakePeaks(std::string_view& in)
{
    std::vector<Peak> peaks(Take<std::uint32_t>(in));
    for (Peak& peak : peaks) {
        peak.frame = Take<std::int32_t>(in);
        peak.bin = Take<std::int32_t>(in);
        peak.prominence = Take<float>(in);
        peak.binOffset = Take<float>(in);
    }
    return peaks;
}

// Counts ticks of Clock, not a named unit, so TimeFrom gives the same instant only with the same
// Clock period and epoch.
std::string TimeText(TimePoint time)
{
    return std::to_string(time.time_since_epoch().count());
}

TimePoint TimeFrom(const std::string& text)
{
    return TimePoint(Clock::duration(std::stoll(text)));
}

} // namespace

SharedJobs::SharedJobs(const std::string& url, std::chrono::milliseconds lifetime, std::size_t connections)
    : _lifetime(lifetime)
    , _pool(url, connections)
{
    // Fail at start, not at the first search, when Redis cannot be reached.
    _pool.Acquire()->Command({ "PING" });
}

std::string SharedJobs::Key(const std::string& jobId)
{
    // The braces keep a job's key in one slot of a Redis Cluster.
    return "quorin:job:{" + jobId + "}";
}

// The fields carry no tags, so their order here is the format: a change to it needs the same
// change in Decode and a new formatVersion. With all four lists empty, Decode reads 1 + 8 + 8 + 4
// * 4 = 33 bytes.
std::string SharedJobs::Encode(const ChunkEvidence& evidence)
{
    std::string out;
    Put(out, formatVersion);
    Put(out, evidence.seconds);
    Put(out, static_cast<std::int64_t>(evidence.arrival.time_since_epoch().count()));
    PutLandmarks(out, evidence.landmarks);
    PutLandmarks(out, evidence.closeLandmarks);
    PutPeaks(out, evidence.peaks);
    PutPeaks(out, evidence.densePeaks);
    return out;
}

ChunkEvidence SharedJobs::Decode(std::string_view in)
{
    // Checked before anything else is read, since the bytes of another layout would otherwise be
    // taken for valid numbers.
    if (Take<std::uint8_t>(in) != formatVersion)
        throw RedisError("a stored chunk has a format this service does not read");
    ChunkEvidence evidence;
    evidence.seconds = Take<double>(in);
    evidence.arrival = TimePoint(Clock::duration(Take<std::int64_t>(in)));
    evidence.landmarks = TakeLandmarks(in);
    evidence.closeLandmarks = TakeLandmarks(in);
    evidence.peaks = TakePeaks(in);
    evidence.densePeaks = TakePeaks(in);
    return evidence;
}

// The script answers 1 when it made the hash and 0 when the key was there, so of two processes
// creating one id at once, one gets true. An existing job is left untouched, its time to live
// included.
bool SharedJobs::Create(const std::string& jobId, const std::string& owner, TimePoint created)
{
    const std::string key = Key(jobId);
    const std::string createdText = TimeText(created);
    const std::string ttl = std::to_string(_lifetime.count());
    auto db = _pool.Acquire();
    return db->Command({ "EVAL", createScript, "1", key, owner, createdText, ttl }).Integer() == 1;
}

// The script tests in a fixed order: unknown job, repeated chunk, other media, no room. A chunk
// sent again is therefore Repeated even when the job is full, and no refusal changes the job or
// renews its time to live. The first accepted chunk that names a media sets the restriction;
// chunks naming none are still accepted after it. With 50 seconds heard and a limit of 60, a chunk
// of 10 fits and one of 12 is Full.
ChunkOutcome SharedJobs::AddChunk(const std::string& jobId, int order, const ChunkEvidence& evidence,
    const std::optional<std::string>& mediaGuid, double maxJobSeconds, std::string& restrictedTo)
{
    const std::string key = Key(jobId);
    // Chunk 3 becomes the field "chunk:3", from which Load parses the number again.
    const std::string field = std::string(chunkPrefix) + std::to_string(order);
    const std::string bytes = Encode(evidence);
    const std::string seconds = std::to_string(evidence.seconds);
    const std::string most = std::to_string(maxJobSeconds);
    const std::string ttl = std::to_string(_lifetime.count());
    // Taken only once the evidence is encoded, so that work does not occupy a pooled connection.
    auto db = _pool.Acquire();
    const std::string outcome = db->Command({ "EVAL", addChunkScript, "1", key, field, bytes,
                                                mediaGuid.value_or(""), seconds, most, ttl })
                                    .Text();
    if (outcome == "added")
        return ChunkOutcome::Added;
    if (outcome == "repeated")
        return ChunkOutcome::Repeated;
    if (outcome == "full")
        return ChunkOutcome::Full;
    if (outcome.starts_with("other:")) {
        // Skips the six characters of "other:", leaving the media the job is already bound to.
        restrictedTo = outcome.substr(6);
        return ChunkOutcome::OtherMedia;
    }
    // "unknown" is the one reply of the script left at this point.
    return ChunkOutcome::UnknownJob;
}

// Starts at 0 and rises by one per accepted chunk, so a change can be noticed without loading the
// evidence.
std::optional<std::int64_t> SharedJobs::Revision(const std::string& jobId)
{
    auto db = _pool.Acquire();
    auto reply = db->Command({ "HGET", Key(jobId), "revision" });
    if (reply.IsNil())
        return std::nullopt;
    return std::stoll(reply.Text());
}

std::optional<std::string> SharedJobs::Owner(const std::string& jobId)
{
    auto db = _pool.Acquire();
    auto reply = db->Command({ "HGET", Key(jobId), "owner" });
    if (reply.IsNil())
        return std::nullopt;
    return reply.Text();
}

// One HGETALL fetches everything, so the revision and the chunks belong to the same moment. A
// chunk that Decode rejects ends the whole load with its exception.
std::optional<StoredJob> SharedJobs::Load(const std::string& jobId)
{
    auto db = _pool.Acquire();
    auto reply = db->Command({ "HGETALL", Key(jobId) });
    // Redis answers HGETALL on a missing key with an empty list, not with nil.
    if (reply.Size() == 0)
        return std::nullopt;
    StoredJob job;
    // The reply is flat, name then value, hence the step of two.
    for (std::size_t i = 0; i + 1 < reply.Size(); i += 2) {
        const std::string name = reply.Element(i).value_or("");
        std::string value = reply.Element(i + 1).value_or("");
        // The "heard" field matches no branch and is passed over: only the script that adds chunks
        // uses it. Redis returns fields in no set order, and the map sorts the chunks by number.
        if (name == "owner")
            job.owner = std::move(value);
        else if (name == "created")
            job.created = TimeFrom(value);
        else if (name == "restriction")
            job.restriction = std::move(value);
        else if (name == "revision")
            job.revision = std::stoll(value);
        else if (name.starts_with(chunkPrefix))
            job.chunks.emplace(std::stoi(name.substr(chunkPrefix.size())), Decode(value));
    }
    return job;
}

std::optional<std::int64_t> SharedJobs::TimeToLive(const std::string& jobId)
{
    auto db = _pool.Acquire();
    const std::int64_t left = db->Command({ "PTTL", Key(jobId) }).Integer();
    // PTTL gives -2 for a missing key and -1 for one without expiry; both come out as nothing,
    // while 0 is still a valid answer.
    if (left < 0)
        return std::nullopt;
    return left;
}

} // namespace service::recognition
