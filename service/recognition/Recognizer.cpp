#include "service/recognition/Recognizer.h"

#include "service/recognition/Errors.h"
#include "service/recognition/Wav.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace service::recognition {

// First cut: jobs and validation are in place, matching answers nothing yet.
struct Recognizer::State {
    RecognitionConfig config;
    mutable std::mutex mutex;
    std::set<std::string> media;
    struct Job {
        TimePoint lastActivity;
        std::set<int> chunks;
    };
    std::map<std::string, Job> jobs;
};

Recognizer::Recognizer(const std::string& /*databasePath*/, RecognitionConfig config)
    : state_(std::make_unique<State>())
{
    state_->config = config;
}

Recognizer::~Recognizer() = default;

const RecognitionConfig& Recognizer::config() const { return state_->config; }

bool Recognizer::HasMedia(const std::string& mediaGuid) const
{
    std::lock_guard lock(state_->mutex);
    return state_->media.contains(mediaGuid);
}

void Recognizer::IngestSamples(const std::string& mediaGuid, std::span<const float> /*samples*/, int /*sampleRate*/)
{
    std::lock_guard lock(state_->mutex);
    state_->media.insert(mediaGuid);
}

void Recognizer::IngestWav(const std::string& mediaGuid, std::span<const std::uint8_t> wavBytes)
{
    const WavAudio audio = DecodeWav(wavBytes, WavLimits { state_->config.minInputRate, state_->config.maxInputRate, 2, 0.0 });
    IngestSamples(mediaGuid, audio.samples, audio.sampleRate);
}

IndexStats Recognizer::Stats() const
{
    std::lock_guard lock(state_->mutex);
    IndexStats stats;
    stats.mediaCount = state_->media.size();
    return stats;
}

void Recognizer::CreateJob(const std::string& jobId, TimePoint now)
{
    std::lock_guard lock(state_->mutex);
    if (!state_->jobs.emplace(jobId, State::Job { now, {} }).second)
        throw std::invalid_argument("Recognition job " + jobId + " already exists");
}

void Recognizer::AddChunk(const std::string& jobId, int chunkOrder, std::span<const std::uint8_t> wavBytes,
    std::optional<std::string> /*mediaGuid*/, TimePoint now)
{
    DecodeWav(wavBytes, WavLimits { state_->config.minInputRate, state_->config.maxInputRate, 2, state_->config.maxChunkSeconds });
    std::lock_guard lock(state_->mutex);
    const auto job = state_->jobs.find(jobId);
    if (job == state_->jobs.end())
        throw UnknownJob(jobId);
    job->second.chunks.insert(chunkOrder);
    job->second.lastActivity = now;
}

JobReport Recognizer::Report(const std::string& jobId, TimePoint /*now*/)
{
    std::lock_guard lock(state_->mutex);
    if (!state_->jobs.contains(jobId))
        throw UnknownJob(jobId);
    return {};
}

void Recognizer::ForgetIdleJobs(TimePoint now)
{
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->jobs, [&](const auto& entry) { return now - entry.second.lastActivity >= state_->config.jobIdleLifetime; });
}

std::size_t Recognizer::JobCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->jobs.size();
}

} // namespace service::recognition
