#pragma once

#include "app/api/records/BaseMediaData.h"
#include "app/api/records/MediaData.h"
#include "app/api/records/RecognitionJobData.h"
#include "app/api/records/TVSeriesChapterData.h"
#include "app/core/Controller.h"

#include "engine/Event.h"
#include "engine/Task.h"

#include <stdexcept>
#include <string>

namespace quorin {

class QuorinManager;

// The typed client of the service and the owner of the app's identity
// towards it (user key, recognition session).
//
// What is here is what the application core needs: registration with the
// manager, the start-up initialisation that the manager starts, the session
// flag the start-up routine waits for, the error event and the clearing of
// the user data. Still to come with the service client: the request sender
// and its base URL, the user-key and session requests inside Initialize and
// GetRecognitionSession, the session renewals, the erasing of the cached
// user-key reply in ClearUserData, and every content, account and
// favourite query; until then the queries below fail with ServiceNotConnected.
class NetworkController final : public Controller {
public:
    // Look-back windows of the list queries, in seconds, as the service
    // takes them: as texts.
    const std::string dayInSeconds { "86400" };
    const std::string weekInSeconds { "604800" };
    const std::string monthInSeconds { "2629743" };
    const std::string threeMonthsInSeconds { "7889229" };
    const std::string yearInSeconds { "31556926" };

    // True once a recognition session is known to be available in this
    // process; the start-up routine waits for it.
    static inline bool isRSInitialized { false };
    // Initialize runs its body once per process.
    static inline bool isInitializeCalled { false };

    explicit NetworkController(Manager& manager);

    // Obtains the user key and then the recognition session; the manager's
    // constructor starts it without awaiting it, and hands itself over
    // because it is not reachable through Instance yet.
    engine::Task<void> Initialize(QuorinManager& manager);
    // True when a recognition session is available afterwards.
    engine::Task<bool> GetRecognitionSession();

    // Raises onError when someone listens; otherwise nothing happens.
    void DisplayError(double errorCode, std::string errorMessage);
    engine::Event<double, std::string> onError;

    // Forgets the stored key and session and the last recognition job.
    void ClearUserData();

    DataSchemes::RecognitionJobData recognitionJobData {};
    // Set while the request pipeline's recovery is creating a new session.
    bool gettingNewRecognition { false };

    engine::Task<void> SetFavourite(std::string product_guid, bool isFavourite);
    engine::Task<bool> GetFavourite(std::string product_guid);
    engine::Task<DataSchemes::BaseMediaData> GetTVSerieFromChapter(DataSchemes::TVSeriesChapterData chapter);
    engine::Task<DataSchemes::BaseMediaData> GetMedia(DataSchemes::MediaData mediaData);
};

// A service query was asked for before the service client exists.
class ServiceNotConnected : public std::runtime_error {
public:
    explicit ServiceNotConnected(const std::string& operation)
        : std::runtime_error(operation + ": the service client is not connected in this build")
    {
    }
};

} // namespace quorin
