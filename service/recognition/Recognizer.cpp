#include "service/recognition/Recognizer.h"

#include "service/recognition/Errors.h"
#include "service/recognition/Fingerprinter.h"
#include "service/recognition/Index.h"
#include "service/recognition/Job.h"
#include "service/recognition/Landmarks.h"
#include "service/recognition/LookSequence.h"
#include "service/recognition/LookTrace.h"
#include "service/recognition/MatchCosts.h"
#include "service/recognition/Matcher.h"
#include "service/recognition/PeakPicker.h"
#include "service/recognition/PostgresFingerprintStore.h"
#include "service/recognition/RecognitionStore.h"
#include "service/recognition/SharedJobs.h"
#include "service/recognition/SpeedTrial.h"
#include "service/recognition/Wav.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace service::recognition {
namespace {

struct JobSlot {
    std::mutex mutex;
    Job job;
    std::string owner;
    // With shared jobs: the revision of the shared job this copy was made from, and its last use.
    std::int64_t revision { 0 };
    TimePoint lastUse {};
    // The last answer, kept until a chunk arrives or the index changes; only its clock moves.
    std::optional<Ranking> ranking;
    std::uint64_t rankingGeneration { 0 };

    JobSlot(const RecognitionConfig& config, TimePoint created)
        : job(config, created)
    {
    }
};

void CheckRestriction(const Job& job, const std::string& jobId, const std::optional<std::string>& mediaGuid)
{
    const auto& restriction = job.restriction();
    if (mediaGuid && restriction && *mediaGuid != *restriction)
        throw BadAudio("Chunk names media " + *mediaGuid + " but job " + jobId + " is restricted to media "
            + *restriction);
}

// The limit itself is allowed: with 600 s, 570 heard plus a chunk of 30 passes, and 571 plus 30
// does not.
void CheckRoom(const Job& job, const std::string& jobId, double chunkSeconds, const RecognitionConfig& config)
{
    if (job.HeardSeconds() + chunkSeconds > config.maxJobSeconds)
        throw BadAudio("Recognition job " + jobId + " cannot take more than "
            + std::to_string(static_cast<int>(config.maxJobSeconds)) + " seconds of audio");
}

std::unique_ptr<FingerprintStore> OpenStore(const std::string& database, std::int64_t settingsSignature)
{
    if (IsPostgresUrl(database))
        return std::make_unique<PostgresFingerprintStore>(database, settingsSignature);
    return std::make_unique<RecognitionStore>(database, settingsSignature);
}

Resampler::Reader MonoReader(const WavPcm& pcm)
{
    return [&pcm](std::int64_t first, std::span<float> out) {
        pcm.ReadMono(static_cast<std::size_t>(first), out);
    };
}

RecognitionConfig QueryConfig(RecognitionConfig config)
{
    config.peaksPerSecond = config.queryPeaksPerSecond;
    config.fanOut = config.queryFanOut;
    return config;
}

} // namespace

struct Recognizer::State {
    const RecognitionConfig config;
    const RecognitionConfig queryConfig; // the config with the query's peak density and fan-out
    const Fingerprinter fingerprinter;
    const Fingerprinter queryFingerprinter;
    const PeakPicker indexPicker; // thins a query's peaks to the index's density
    const Landmarks indexPairing;
    const std::unique_ptr<FingerprintStore> store;

    mutable std::shared_mutex indexMutex;
    Index index;

    // Following the ingests of other processes: the store's version this index holds, the
    // versions of this process's own saves (not loaded twice) and when the store was last asked.
    std::mutex followMutex;
    std::uint64_t loadedVersion { 0 };
    std::map<std::string, std::uint64_t> ownSaves;
    std::optional<TimePoint> lastFollow;

    mutable std::mutex jobsMutex;
    // Without shared jobs, the jobs themselves; with them, this process's copies of the jobs it
    // answered for lately, each with the ranking it gave.
    std::map<std::string, std::shared_ptr<JobSlot>> jobs;
    std::unique_ptr<SharedJobs> shared;

    State(const std::string& databasePath, const RecognitionConfig& configuration)
        : config(configuration)
        , queryConfig(QueryConfig(config))
        , fingerprinter(config)
        , queryFingerprinter(queryConfig)
        , indexPicker(config)
        , indexPairing(config)
        , store(OpenStore(databasePath, Fingerprinter::SettingsSignature(config)))
        , index(config)
    {
        loadedVersion = store->Load(
            [this](const std::string& guid, Fingerprint&& fingerprint) { index.Add(guid, fingerprint); });
        index.Freeze();
    }

    // Takes in what other processes ingested since the last look, at most once per
    // config.followInterval (always when `now` is not given). Only one thread asks at a time;
    // the others go on with the index as it is.
    void Follow(std::optional<TimePoint> now)
    {
        std::unique_lock follow(followMutex, std::try_to_lock);
        if (!follow.owns_lock())
            return;
        if (now && lastFollow && *now - *lastFollow < config.followInterval && *now >= *lastFollow)
            return;
        lastFollow = now;
        std::vector<std::pair<std::string, Fingerprint>> arrived;
        loadedVersion = store->LoadNewer(
            loadedVersion, [&](const std::string& guid, Fingerprint&& fingerprint, std::uint64_t version) {
                const auto own = ownSaves.find(guid);
                if (own != ownSaves.end() && own->second == version)
                    return;
                arrived.emplace_back(guid, std::move(fingerprint));
            });
        ownSaves.clear();
        if (arrived.empty())
            return;
        std::unique_lock write(indexMutex);
        for (const auto& [guid, fingerprint] : arrived)
            index.Add(guid, fingerprint);
    }

    // A copy of a shared job as it is now: the one kept when no chunk came since, else rebuilt
    // from what Redis holds.
    std::shared_ptr<JobSlot> SharedJob(const std::string& jobId, TimePoint now)
    {
        const auto revision = shared->Revision(jobId);
        if (!revision)
            throw UnknownJob(jobId);
        {
            std::lock_guard lock(jobsMutex);
            const auto found = jobs.find(jobId);
            if (found != jobs.end() && found->second->revision == *revision) {
                found->second->lastUse = now;
                return found->second;
            }
        }
        auto stored = shared->Load(jobId);
        if (!stored)
            throw UnknownJob(jobId);
        auto slot = std::make_shared<JobSlot>(queryConfig, stored->created);
        slot->owner = stored->owner;
        slot->revision = stored->revision;
        slot->lastUse = now;
        if (stored->restriction)
            slot->job.Restrict(*stored->restriction);
        for (auto& [order, evidence] : stored->chunks)
            slot->job.AddChunk(order, std::move(evidence));
        std::lock_guard lock(jobsMutex);
        // Copies unused for a while are dropped; Redis keeps the jobs themselves.
        std::erase_if(jobs,
            [&](const auto& entry) { return now - entry.second->lastUse > config.followInterval * 60; });
        jobs[jobId] = slot;
        return slot;
    }

    // Returns shared ownership and lets go of the map's lock, so work on one job does not block
    // lookups, and a slot erased by ForgetIdleJobs lives until its current caller is done.
    std::shared_ptr<JobSlot> FindJob(const std::string& jobId) const
    {
        std::lock_guard lock(jobsMutex);
        const auto found = jobs.find(jobId);
        if (found == jobs.end())
            throw UnknownJob(jobId);
        return found->second;
    }

    // A shared lock on an index that has taken in every ingest so far.
    std::shared_lock<std::shared_mutex> ReadIndex()
    {
        // A shared lock cannot be upgraded, so it is dropped for the exclusive one. Another ingest
        // may slip in before the shared lock is back, hence a loop rather than a single test.
        std::shared_lock read(indexMutex);
        while (index.NeedsFreeze()) {
            read.unlock();
            {
                std::unique_lock write(indexMutex);
                index.Freeze();
            }
            read.lock();
        }
        return read;
    }

    // Looks closer and closer until one is an exact match. First the query as the index was
    // made, the cheapest and the strictest against chance; then at the query's density with
    // frame differences spread; then denser still, by narrower peak rules; then at other speeds,
    // whose answer wins when it is exact (which the closer look's best elsewhere can deny) or has
    // more votes than the closer look. Where the first two looks name no candidate, as for a query
    // heard at another speed, the look at other speeds comes before the dense look, and an answer
    // there spares the dense look. The closer looks are also exact where their landmarks tell a
    // loop's other pass apart from their best, or where the first look agrees on its place.
    // Otherwise the dense look answers where it stands higher than both others; else the closer
    // look where it names a candidate and stands higher or disagrees on the place; else the first.
    Ranking Match(const Job& job, const IndexedMedia* restriction) const
    {
        LookTrace* trace = TracedLooks();
        if (trace)
            *trace = {};
        // The answer, as the trace's last word on the look that gave it.
        auto answer = [&](Look look, Ranking ranking) {
            if (trace)
                TraceAnswer(*trace, look, ranking, job.Status(ranking), FramesPerSecond());
            return ranking;
        };
        const Matcher matcher(index, config);
        CostedLook costed(Look::First);
        const double budget = config.postingsPerQuerySecond * job.HeardSeconds();
        const std::vector<Landmark> firstQuery = job.CombinedQuery();
        Ranking first = matcher.RankOf(
            matcher.Offsets(firstQuery, restriction, static_cast<std::size_t>(budget)), restriction);
        int firstStatus = job.Status(first);
        if (firstStatus >= Job::kExactMatch && !first.playedAgain) {
            if (trace)
                TraceLook(*trace, Look::First, first, firstStatus, FramesPerSecond());
            return answer(Look::First, std::move(first));
        }
        costed.To(Look::Close);
        const std::vector<Landmark> closeQuery = job.CombinedCloseQuery();
        Ranking close = matcher.RankOf(matcher.Offsets(closeQuery, restriction,
                                           static_cast<std::size_t>(budget), config.queryFrameSpread),
            restriction);
        // An exact match over a passage played again stands where both looks agree on its place.
        const Ranking firstAsIs = first;
        ConfirmPlayedAgain(first, close, config.distinctPeakFrames, config.repeatConfirmLead);
        ConfirmPlayedAgain(close, firstAsIs, config.distinctPeakFrames, config.repeatConfirmLead);
        firstStatus = job.Status(first);
        if (trace)
            TraceLook(*trace, Look::First, first, firstStatus, FramesPerSecond());
        if (firstStatus >= Job::kExactMatch)
            return answer(Look::First, std::move(first));
        matcher.TellRivalsApart(close, closeQuery, config.queryFrameSpread, first, firstQuery, 0);
        ConfirmByOtherLook(
            close, first, config.distinctPeakFrames, config.candidateMinVotes, config.agreedOtherLookLead);
        const int closeStatus = job.Status(close);
        if (trace)
            TraceLook(*trace, Look::Close, close, closeStatus, FramesPerSecond());
        if (closeStatus >= Job::kExactMatch)
            return answer(Look::Close, std::move(close));
        // The look at other speeds, its trial doubted by the close look's best elsewhere, taken
        // once; whether its answer wins over the normal-speed looks that are not exact.
        std::optional<Ranking> trial;
        std::optional<bool> trialWins;
        auto lookAtOtherSpeeds = [&] {
            if (!trialWins) {
                trial = OtherSpeed(job, restriction, budget);
                if (trial)
                    DoubtByNormalSpeed(*trial, close, config.distinctPeakFrames,
                        config.sameMediaRunnerUpWeight, config.exactMinRatio);
                trialWins = trial && (trial->mayBeExact || TopVotes(*trial) > TopVotes(close));
            }
            return *trialWins;
        };
        const bool placedNowhere = PlacedNowhere(firstStatus, closeStatus, config);
        if ((placedNowhere || PlacedWeakly(firstStatus, closeStatus, config)) && lookAtOtherSpeeds()
            && (placedNowhere || trial->mayBeExact))
            return answer(Look::SpeedClose, std::move(*trial));
        std::optional<Ranking> dense = DenseLook(job, restriction, first, firstAsIs, firstQuery, close);
        const int denseStatus = dense ? job.Status(*dense) : 0;
        if (denseStatus >= Job::kExactMatch)
            return answer(Look::Dense, std::move(*dense));
        if (lookAtOtherSpeeds())
            return answer(Look::SpeedClose, std::move(*trial));
        if (denseStatus > std::max(closeStatus, firstStatus))
            return answer(Look::Dense, std::move(*dense));
        if (CloseLookAnswers(first, firstStatus, close, closeStatus, config.distinctPeakFrames))
            return answer(Look::Close, std::move(close));
        return answer(Look::First, std::move(first));
    }

    double FramesPerSecond() const { return static_cast<double>(config.analysisRate) / config.hopSize; }

    // The dense look, decided as the close look is: against the first look for a passage played
    // again, a loop's other pass and an agreed place. Nothing when the config has no such look,
    // when the close look found too little for it to be worth its postings, or when the looks
    // disagree on the place.
    std::optional<Ranking> DenseLook(const Job& job, const IndexedMedia* restriction, const Ranking& first,
        const Ranking& firstAsIs, const std::vector<Landmark>& firstQuery, const Ranking& close) const
    {
        if (config.denseLookPeaksPerSecond <= 0.0 || TopVotes(close) < config.denseLookMinCloseVotes)
            return std::nullopt;
        // The lean of a split grows with the root of the landmarks split: as many standard
        // deviations from four times the landmarks ask for twice the lean.
        RecognitionConfig denseConfig = config;
        denseConfig.ownEvidenceMinZ *= config.denseLookOwnEvidenceZFactor;
        const Matcher matcher(index, denseConfig);
        const CostedLook costed(Look::Dense);
        StageClock clock(costed.costs());
        const std::vector<Landmark> denseQuery = job.CombinedDenseQuery();
        clock.Lap(&LookCosts::queryMs);
        Ranking dense = matcher.RankOf(
            matcher.Offsets(denseQuery, restriction,
                static_cast<std::size_t>(config.denseLookPostingsPerQuerySecond * job.HeardSeconds()),
                config.queryFrameSpread),
            restriction);
        ConfirmPlayedAgain(dense, firstAsIs, config.distinctPeakFrames, config.repeatConfirmLead);
        matcher.TellRivalsApart(dense, denseQuery, config.queryFrameSpread, first, firstQuery, 0);
        ConfirmByOtherLook(
            dense, first, config.distinctPeakFrames, config.candidateMinVotes, config.agreedOtherLookLead);
        // Where the first or the close look puts its best at this look's rival in the same media,
        // the looks disagree on which pass of the passage plays, and this one says nothing: an
        // orchestral theme that comes back in another scoring drew more of the dense look's
        // landmarks at its other pass, 218 votes against 91.
        auto bestAtRival = [&](const Ranking& other) {
            return !other.candidates.empty() && !dense.candidates.empty() && dense.sameMediaRunnerUpVotes > 0
                && other.candidates.front().mediaGuid == dense.candidates.front().mediaGuid
                && std::abs(other.bestOffset - dense.sameMediaRunnerUpOffset) <= config.distinctPeakFrames;
        };
        if (bestAtRival(first) || bestAtRival(close)) {
            if (LookTrace* trace = TracedLooks()) {
                TraceLook(*trace, Look::Dense, dense, job.Status(dense), FramesPerSecond());
                trace->looks.back().setAside = true;
            }
            return std::nullopt;
        }
        DecideDenseLook(dense, close, job.HeardSeconds(), config);
        if (LookTrace* trace = TracedLooks())
            TraceLook(*trace, Look::Dense, dense, job.Status(dense), FramesPerSecond());
        return dense;
    }

    // The closer look at a trial speed.
    Ranking CloseLookAt(const Job& job, const IndexedMedia* restriction, double speed, double budget) const
    {
        const Matcher matcher(index, config);
        const CostedLook costed(Look::SpeedClose);
        StageClock clock(costed.costs());
        const std::vector<Landmark> query = job.CombinedCloseQuery(speed);
        clock.Lap(&LookCosts::queryMs);
        Ranking trial = matcher.Rank(
            matcher.Vote(query, restriction, static_cast<std::size_t>(budget * config.speedPostingsShare),
                config.queryFrameSpread),
            restriction);
        trial.speed = speed;
        if (LookTrace* trace = TracedLooks())
            TraceLook(*trace, Look::SpeedClose, trial, job.Status(trial), FramesPerSecond());
        return trial;
    }

    static int TopVotes(const Ranking& ranking)
    {
        return ranking.candidates.empty() ? 0 : ranking.candidates.front().votes;
    }

    // The look at other speeds: the clearly exact close look with most votes; else the close look
    // with most votes as a candidate, when its scan stands out from the speeds far from it; else
    // nothing.
    std::optional<Ranking> OtherSpeed(const Job& job, const IndexedMedia* restriction, double budget) const
    {
        const auto steps
            = static_cast<int>(std::floor(config.speedSearchRange / config.speedSearchStep + 1e-9));
        auto speedOf = [&](int step) { return 1.0 + step * config.speedSearchStep; };
        // Scanned votes per step from -steps to steps (0 is the normal speed, not scanned). Every
        // alignment counts here, however few its votes: only their order matters.
        RecognitionConfig scanConfig = config;
        scanConfig.candidateMinVotes = 1;
        const Matcher scanMatcher(index, scanConfig);
        const auto scanBudget = static_cast<std::size_t>(budget * config.speedScanPostingsShare);
        const int scanFanOut = ScanFanOut(job.HeardSeconds(), config);
        std::vector<int> scans(static_cast<std::size_t>(2 * steps + 1), 0);
        auto scanAt = [&](int step) -> int& { return scans[static_cast<std::size_t>(step + steps)]; };
        {
            const CostedLook costed(Look::SpeedScan);
            std::vector<bool> scanned(scans.size(), false);
            scanned[static_cast<std::size_t>(steps)] = true; // the normal speed
            auto scanSteps = [&](const std::vector<int>& wanted) {
                StageClock clock(costed.costs());
                std::vector<double> speeds;
                for (int step : wanted)
                    speeds.push_back(speedOf(step));
                const std::vector<std::vector<Landmark>> queries
                    = job.CombinedCloseQueries(speeds, scanFanOut);
                clock.Lap(&LookCosts::queryMs);
                for (std::size_t i = 0; i < wanted.size(); ++i) {
                    scanAt(wanted[i]) = scanMatcher.TopVotesOf(
                        scanMatcher.Offsets(queries[i], restriction, scanBudget), restriction);
                    scanned[static_cast<std::size_t>(wanted[i] + steps)] = true;
                }
            };
            std::vector<int> broadcast;
            if (config.speedScanBroadcastRatio > 0.0)
                for (double ratio : { config.speedScanBroadcastRatio, 1.0 / config.speedScanBroadcastRatio })
                    broadcast.push_back(
                        static_cast<int>(std::lround((ratio - 1.0) / config.speedSearchStep)));
            for (std::vector<int> wanted = FirstStepsToScan(steps, config.speedScanEvery, broadcast);
                 !wanted.empty();
                 wanted = StepsToScanNext(scans, scanned, config.speedClosePeaks, config.speedContrastSteps))
                scanSteps(wanted);
        }

        // A trial is the answer only where its scan stands out from the speeds far from it. Where
        // no trial to be looked at does, no close look can change that nothing is found: so ends
        // the look for nine in ten queries at 100 h, all heard at the normal speed, spared the
        // close looks' third of its time.
        auto contrastAt
            = [&](int step) { return ScanContrast(scans, step + steps, config.speedContrastSteps); };
        const std::vector<int> looked
            = StepsToLookAt(scans, config.speedClosePeaks, config.speedContrastSteps);
        if (LookTrace* trace = TracedLooks()) {
            TracedLook& scan = trace->looks.emplace_back();
            scan.look = Look::SpeedScan;
            for (int step : looked)
                scan.scans.emplace_back(speedOf(step), scanAt(step));
        }
        const double leastContrast = std::min(config.speedExactMinContrast, config.speedMinContrast);
        if (std::none_of(
                looked.begin(), looked.end(), [&](int step) { return contrastAt(step) >= leastContrast; }))
            return std::nullopt;

        std::optional<Ranking> best, exact; // the look with most votes, and the clearly exact one
        int bestStep = 0, exactStep = 0;
        for (int step : looked) {
            Ranking trial = CloseLookAt(job, restriction, speedOf(step), budget);
            if (ClearlyExactAtOtherSpeed(trial, job.HeardSeconds(), config)
                && TopVotes(trial) > (exact ? TopVotes(*exact) : 0)) {
                exact = trial;
                exactStep = step;
            }
            if (TopVotes(trial) > (best ? TopVotes(*best) : 0)) {
                best = std::move(trial);
                bestStep = step;
            }
        }
        if (exact && contrastAt(exactStep) >= config.speedExactMinContrast)
            return exact;
        if (!best)
            return std::nullopt;
        best->mayBeExact = false;
        if (TopVotes(*best) >= config.exactMinVotes && contrastAt(bestStep) >= config.speedMinContrast
            && job.Status(*best) > 0)
            return best;
        return std::nullopt;
    }

    void Keep(const std::string& mediaGuid, const Fingerprint& fingerprint)
    {
        // Stored first: an index entry that is not on disk would vanish at the next start.
        {
            std::lock_guard follow(followMutex);
            const std::uint64_t version = store->Save(mediaGuid, fingerprint);
            if (version != 0)
                ownSaves[mediaGuid] = version;
        }
        std::unique_lock write(indexMutex);
        index.Add(mediaGuid, fingerprint);
    }

    WavLimits ChunkLimits() const
    {
        return { config.minInputRate, config.maxInputRate, 2, config.maxChunkSeconds };
    }
};

Recognizer::Recognizer(const std::string& databasePath, RecognitionConfig config)
    : state_(std::make_unique<State>(databasePath, config))
{
}

Recognizer::Recognizer(const std::string& databasePath, RecognitionConfig config, const std::string& jobsUrl)
    : Recognizer(databasePath, config)
{
    // Connections: as many as the threads that may call at once want, beyond which they wait.
    constexpr std::size_t connections = 16;
    if (!jobsUrl.empty())
        state_->shared = std::make_unique<SharedJobs>(jobsUrl,
            std::chrono::duration_cast<std::chrono::milliseconds>(config.jobIdleLifetime), connections);
}

Recognizer::~Recognizer() = default;

const RecognitionConfig& Recognizer::config() const
{
    return state_->config;
}

bool Recognizer::HasMedia(const std::string& mediaGuid) const
{
    std::shared_lock read(state_->indexMutex);
    return state_->index.Find(mediaGuid) != nullptr;
}

void Recognizer::IngestSamples(const std::string& mediaGuid, std::span<const float> samples, int sampleRate)
{
    if (sampleRate < state_->config.minInputRate || sampleRate > state_->config.maxInputRate)
        throw BadAudio("Sample rate " + std::to_string(sampleRate) + " Hz is outside "
            + std::to_string(state_->config.minInputRate) + ".." + std::to_string(state_->config.maxInputRate)
            + " Hz");
    state_->Keep(mediaGuid, state_->fingerprinter.Make(samples, sampleRate));
}

void Recognizer::IngestWav(const std::string& mediaGuid, std::span<const std::uint8_t> wavBytes)
{
    const WavPcm pcm
        = ParseWav(wavBytes, WavLimits { state_->config.minInputRate, state_->config.maxInputRate, 2, 0.0 });
    state_->Keep(mediaGuid,
        state_->fingerprinter.Make(
            static_cast<std::int64_t>(pcm.frameCount()), pcm.sampleRate, MonoReader(pcm)));
}

IndexStats Recognizer::Stats() const
{
    state_->Follow(std::nullopt);
    const auto read = state_->ReadIndex();
    IndexStats stats;
    stats.mediaCount = state_->index.MediaCount();
    stats.audioSeconds = state_->index.AudioSeconds();
    stats.landmarkCount = state_->index.LandmarkCount();
    stats.memoryBytes = state_->index.MemoryBytes();
    stats.staleMediaCount = state_->store->StaleCount();
    return stats;
}

void Recognizer::CreateJob(const std::string& jobId, TimePoint now, const std::string& owner)
{
    if (state_->shared) {
        if (!state_->shared->Create(jobId, owner, now))
            throw std::invalid_argument("Recognition job " + jobId + " already exists");
        return;
    }
    std::lock_guard lock(state_->jobsMutex);
    if (state_->jobs.contains(jobId))
        throw std::invalid_argument("Recognition job " + jobId + " already exists");
    auto slot = std::make_shared<JobSlot>(state_->queryConfig, now);
    slot->owner = owner;
    state_->jobs.emplace(jobId, std::move(slot));
}

std::optional<std::string> Recognizer::Owner(const std::string& jobId) const
{
    if (state_->shared)
        return state_->shared->Owner(jobId);
    std::lock_guard lock(state_->jobsMutex);
    const auto found = state_->jobs.find(jobId);
    if (found == state_->jobs.end())
        return std::nullopt;
    return found->second->owner;
}

std::optional<std::int64_t> Recognizer::SharedJobTimeToLive(const std::string& jobId) const
{
    return state_->shared ? state_->shared->TimeToLive(jobId) : std::nullopt;
}

void Recognizer::AddChunk(const std::string& jobId, int chunkOrder, std::span<const std::uint8_t> wavBytes,
    std::optional<std::string> mediaGuid, TimePoint now)
{
    const std::shared_ptr<JobSlot> slot = state_->shared ? nullptr : state_->FindJob(jobId);
    if (chunkOrder < 0 || chunkOrder > state_->config.maxChunkOrder)
        throw BadAudio("chunk_order " + std::to_string(chunkOrder) + " is outside 0.."
            + std::to_string(state_->config.maxChunkOrder));
    if (mediaGuid && mediaGuid->empty())
        mediaGuid.reset();
    // The samples are read from the bytes as they are fingerprinted: a chunk's audio is never
    // held whole at its own rate, and none of it outlives its fingerprint.
    const WavPcm pcm = ParseWav(wavBytes, state_->ChunkLimits());

    if (slot) {
        std::lock_guard lock(slot->mutex);
        if (slot->job.HasChunk(chunkOrder))
            return; // a retried upload: the first copy already counted
        CheckRestriction(slot->job, jobId, mediaGuid);
        CheckRoom(slot->job, jobId, static_cast<double>(pcm.frameCount()) / pcm.sampleRate, state_->config);
    }

    ChunkEvidence evidence;
    evidence.arrival = now;
    {
        const auto fingerprintStart = std::chrono::steady_clock::now();
        Fingerprint fingerprint = state_->queryFingerprinter.Make(
            static_cast<std::int64_t>(pcm.frameCount()), pcm.sampleRate, MonoReader(pcm), true);
        evidence.seconds = fingerprint.seconds;
        evidence.landmarks = state_->indexPairing.Pair(
            state_->indexPicker.Thin(fingerprint.peaks), 0, fingerprint.frameCount);
        evidence.closeLandmarks = std::move(fingerprint.landmarks);
        evidence.peaks = std::move(fingerprint.peaks);
        evidence.densePeaks = std::move(fingerprint.densePeaks);
        if (MatchCosts* costs = RecordedCosts())
            costs->fingerprintMs += std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - fingerprintStart)
                                        .count();
    }

    if (state_->shared) {
        // The checks that the lock does in memory, Redis's script does for every process.
        std::string restriction;
        switch (state_->shared->AddChunk(
            jobId, chunkOrder, evidence, mediaGuid, state_->config.maxJobSeconds, restriction)) {
        case ChunkOutcome::Added:
        case ChunkOutcome::Repeated:
            return;
        case ChunkOutcome::UnknownJob:
            throw UnknownJob(jobId);
        case ChunkOutcome::OtherMedia:
            throw BadAudio("Chunk names media " + mediaGuid.value_or("") + " but job " + jobId
                + " is restricted to media " + restriction);
        case ChunkOutcome::Full:
            throw BadAudio("Recognition job " + jobId + " cannot take more than "
                + std::to_string(static_cast<int>(state_->config.maxJobSeconds)) + " seconds of audio");
        }
    }

    std::lock_guard lock(slot->mutex);
    if (slot->job.HasChunk(chunkOrder))
        return;
    CheckRestriction(slot->job, jobId, mediaGuid);
    CheckRoom(slot->job, jobId, evidence.seconds, state_->config);
    if (mediaGuid && !slot->job.restriction())
        slot->job.Restrict(*mediaGuid);
    slot->job.AddChunk(chunkOrder, std::move(evidence));
    slot->ranking.reset();
}

JobReport Recognizer::Report(const std::string& jobId, TimePoint now)
{
    const std::shared_ptr<JobSlot> slot
        = state_->shared ? state_->SharedJob(jobId, now) : state_->FindJob(jobId);
    state_->Follow(now);
    const auto read = state_->ReadIndex();
    std::lock_guard lock(slot->mutex);
    if (!slot->ranking || slot->rankingGeneration != state_->index.generation()) {
        const auto& restriction = slot->job.restriction();
        const IndexedMedia* media = restriction ? state_->index.Find(*restriction) : nullptr;
        if (restriction && !media)
            slot->ranking = Ranking {};
        else
            slot->ranking = state_->Match(slot->job, media);
        slot->rankingGeneration = state_->index.generation();
    }
    return slot->job.MakeReport(*slot->ranking, now);
}

void Recognizer::ForgetIdleJobs(TimePoint now)
{
    if (state_->shared)
        return;
    std::lock_guard lock(state_->jobsMutex);
    std::erase_if(state_->jobs, [&](const auto& entry) {
        std::lock_guard jobLock(entry.second->mutex);
        return now - entry.second->job.lastActivity() >= state_->config.jobIdleLifetime;
    });
}

std::size_t Recognizer::JobCount() const
{
    std::lock_guard lock(state_->jobsMutex);
    return state_->jobs.size();
}

} // namespace service::recognition
