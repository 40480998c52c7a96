#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceConfig.h"
#include "service/recognition/Recognizer.h"
#include "service/store/CatalogueStore.h"

#include <string>

namespace service {

// Recognition jobs and their chunks. A job belongs to the session that made
// it (the recogniser keeps the owner with the job, wherever jobs live); other
// sessions are refused.
class RecognitionRoutes {
public:
    RecognitionRoutes(
        const ServiceConfig& config, recognition::Recognizer& recognizer, CatalogueStore& catalogue)
        : _config(config)
        , _recognizer(recognizer)
        , _catalogue(catalogue)
    {
    }
    void Register(Router& router);

private:
    Response CreateJob(RequestContext& context);
    Response Status(RequestContext& context);
    Response Results(RequestContext& context);
    Response AddChunk(RequestContext& context);

    // Throws ApiError 404 for an unknown job and 403 for another session's.
    void RequireOwnJob(const RequestContext& context, const std::string& jobId);

    const ServiceConfig& _config;
    recognition::Recognizer& _recognizer;
    CatalogueStore& _catalogue;
};

} // namespace service
