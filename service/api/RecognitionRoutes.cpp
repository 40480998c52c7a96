/*
 * Serves recognition jobs over HTTP: it creates them, reports their status and matches, and feeds
 * them audio chunks. The handlers that take a job id first run RequireOwnJob, then call the
 * recogniser with the request's time converted by ToTimePoint. Recogniser exceptions are turned
 * into ApiError here, because ServiceState answers other exceptions with a plain 500. The
 * catalogue is consulted to check a chunk's media and to drop matches whose media is gone.
 */
#include "service/api/RecognitionRoutes.h"

#include "service/api/ApiError.h"
#include "service/api/QueryArgs.h"
#include "service/api/RandomId.h"
#include "service/api/Replies.h"
#include "service/recognition/Errors.h"
#include "service/recognition/Wav.h"

#include <chrono>

namespace service {

namespace {

// The cast truncates toward zero to the tick of recognition::Clock, so a fraction of a second
// survives as far as that tick can hold it.
recognition::TimePoint ToTimePoint(double now)
{
    return recognition::TimePoint(
        std::chrono::duration_cast<recognition::Clock::duration>(std::chrono::duration<double>(now)));
}

// Returns a pointer into request.files, valid only while the request lives. With duplicate field
// names the first part wins; null means that no part has the name.
const FilePart* FindFile(const Request& request, std::string_view field)
{
    for (const auto& part : request.files) {
        if (part.fieldName == field)
            return &part;
    }
    return nullptr;
}

// A view, not a copy: the string must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

} // namespace

void RecognitionRoutes::Register(Router& router)
{
    using A = Router::Access;
    // The handlers capture this, so the object must live as long as the router may call them.
    router.Add("POST", "recognition_jobs", A::Session, [this](RequestContext& c) { return CreateJob(c); });
    router.Add("GET", "recognition_jobs/{job}", A::Session, [this](RequestContext& c) { return Status(c); });
    router.Add("GET", "recognition_jobs/{job}/results", A::Session,
        [this](RequestContext& c) { return Results(c); });
    router.Add("POST", "recognition_jobs/{job}/recognition_chunks", A::Session,
        [this](RequestContext& c) { return AddChunk(c); });
}

void RecognitionRoutes::RequireOwnJob(const RequestContext& context, const std::string& jobId)
{
    const auto owner = _recognizer.Owner(jobId);
    if (!owner)
        throw ApiError(404, "Unknown recognition job " + jobId);
    if (*owner != context.Session().guid)
        throw ApiError(403, "Recognition job " + jobId + " belongs to another session");
}

Response RecognitionRoutes::CreateJob(RequestContext& context)
{
    // Idle jobs are cleared as a side effect of creating one, before the new job exists.
    _recognizer.ForgetIdleJobs(ToTimePoint(context.now));
    const std::string jobId = RandomHex();
    _recognizer.CreateJob(jobId, ToTimePoint(context.now), context.Session().guid);
    // A fresh job is answered with status 0 directly, without asking the recogniser for a report.
    return JsonReply(JobJson(jobId, 0));
}

Response RecognitionRoutes::Status(RequestContext& context)
{
    const std::string& jobId = context.Param(0);
    RequireOwnJob(context, jobId);
    // The job can disappear between the owner check and this call, for instance when another
    // request's CreateJob forgets idle jobs. The catch keeps that a 404.
    try {
        return JsonReply(JobJson(jobId, _recognizer.Report(jobId, ToTimePoint(context.now)).status));
    } catch (const recognition::UnknownJob& e) {
        throw ApiError(404, e.what());
    }
}

Response RecognitionRoutes::Results(RequestContext& context)
{
    const std::string& jobId = context.Param(0);
    RequireOwnJob(context, jobId);
    recognition::JobReport report;
    try {
        report = _recognizer.Report(jobId, ToTimePoint(context.now));
    } catch (const recognition::UnknownJob& e) {
        throw ApiError(404, e.what());
    }
    auto list = WireObject::array();
    for (const auto& match : report.results) {
        // Fingerprints of a media that has left the catalogue name nothing the app can open.
        const auto media = _catalogue.FindMedia(match.mediaGuid);
        // The list can be shorter than report.results, and is an empty array when nothing is left.
        if (media)
            list.push_back(JobResultJson(match, media->type));
    }
    return ListReply(list.dump());
}

Response RecognitionRoutes::AddChunk(RequestContext& context)
{
    const std::string& jobId = context.Param(0);
    RequireOwnJob(context, jobId);
    const auto order = QueryInteger(context.request, "chunk_order");
    if (!order)
        throw ApiError(400, "Query parameter 'chunk_order' is required");
    // Both ends are allowed. The check is made on the 64-bit value, ahead of the cast to int
    // further down.
    if (*order < 0 || *order > _recognizer.config().maxChunkOrder)
        throw ApiError(400,
            "Query parameter 'chunk_order' must be between 0 and "
                + std::to_string(_recognizer.config().maxChunkOrder));
    std::optional<std::string> mediaGuid = context.request.QueryValue("media_guid");
    // An empty media_guid counts as absent, so it is not looked up and does not cause a 404.
    if (mediaGuid && mediaGuid->empty())
        mediaGuid.reset();
    if (mediaGuid && !_catalogue.FindMedia(*mediaGuid))
        throw ApiError(404, "Can't find the media " + *mediaGuid);
    const FilePart* audio = FindFile(context.request, "audio_chunk");
    if (!audio)
        throw ApiError(400, "Missing the multipart file field 'audio_chunk'");
    // BodyCap limits the whole multipart body, framing included; this limits the file alone. With
    // the defaults, a file of 4 MiB plus 10 KiB can pass the first and is refused here.
    if (audio->bytes.size() > _config.maxAudioChunkBytes)
        throw ApiError(
            413, "Audio chunk too large (limit " + std::to_string(_config.maxAudioChunkBytes) + " bytes)");
    try {
        // A valid header over no samples would count as a heard chunk of no
        // length; decoding once more here is cheap beside fingerprinting.
        const auto& limits = _recognizer.config();
        const recognition::WavLimits wav { limits.minInputRate, limits.maxInputRate, 2,
            limits.maxChunkSeconds };
        // DecodeWav sits inside the try because it can throw BadAudio too, which must become a
        // 400.
        if (recognition::DecodeWav(Bytes(audio->bytes), wav).samples.empty())
            throw ApiError(400, "The audio chunk holds no samples");
        _recognizer.AddChunk(
            jobId, static_cast<int>(*order), Bytes(audio->bytes), mediaGuid, ToTimePoint(context.now));
    } catch (const recognition::BadAudio& e) {
        throw ApiError(400, e.what());
    } catch (const recognition::UnknownJob& e) {
        throw ApiError(404, e.what());
    }
    // The chunk's id is built from job and order: job "ab12" with chunk_order 3 gives "ab12-3".
    return JsonReply(GuidJson(jobId + "-" + std::to_string(*order)));
}

} // namespace service
