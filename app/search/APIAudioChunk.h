#pragma once

#include "app/records/RecognitionJobData.h"
#include "app/records/RecognitionJobResultData.h"
#include "app/search/MediaCard.h"
#include "app/search/aSearch.h"

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

class NetworkController;

// The audio search: listens through the microphone, cuts the recording into
// consecutive chunks, writes each as a WAV file and uploads it to one
// recognition job, polls the job's status and candidates, shows the
// candidates as media cards and opens the product timeline at the media and
// second of an exact match. A resync, started from an open timeline,
// listens for that media only and moves the timeline's time instead.
class APIAudioChunk final : public aSearch {
public:
    // The results poll intervals become tickTime and resync_tickTime; the
    // other times go to the timing machine, normal set first.
    APIAudioChunk(float firstTime, float sendingInterval, float maxSearchingType, float resultsInterval,
        float extraAskingTime, engine::Handle<engine::Node> resultsContainer, float resync_firstTime,
        float resync_sendingInterval, float resync_maxSearchingType, float resync_resultsInterval,
        float resync_extraAskingTime);

    aSearch& StartSearch() override;
    // Stops listening; work already started still completes.
    aSearch& StopSearch() override;
    // Stops, asks for the results once more and reports completion.
    aSearch& CompleteSearch() override;
    // Stops and reports completion.
    aSearch& CompleteSearchSimple();
    // The time-out: with candidates found the search just completes and the
    // cards stay; without, the search is aborted and the failed-search
    // pop-up of the matching kind opens.
    aSearch& NotFound() override;
    // Forgets every result and destroys the cards.
    void CleanResults();

    float CurrentTime() const { return mElapsedTime; }
    float CurrentPartTime() const { return mElapsedPartTime; }
    float CurrentTickTime() const { return mElapsedTickTime; }
    // Real time (seconds since the app started) at which the microphone
    // began to record for this search; unset until then.
    std::optional<float> listeningStartTime() const { return _listeningStartTime; }

    // The developer screen changes the timing at run time.
    void SetFirstTime(float value) { firstMessageTime = value; }
    void SetTotalTime(float value) { maxSearchingTime = value; }
    void SetPartitionTime(float value) { sendingInterval = value; }
    void SetAskTime(float value) { tickTime = value; }
    void SetExtraAskTime(float value) { extraAskingTime = value; }
    void SetResyncFirstTime(float value) { resync_firstMessageTime = value; }
    void SetResyncTotalTime(float value) { resync_maxSearchingTime = value; }
    void SetResyncPartitionTime(float value) { resync_sendingInterval = value; }
    void SetResyncAskTime(float value) { resync_tickTime = value; }
    void SetResyncExtraAskTime(float value) { resync_extraAskingTime = value; }

    // A shown candidate: the result with which its media first appeared,
    // and its card.
    struct ShownCandidate {
        DataSchemes::RecognitionJobResultData key;
        engine::Handle<MediaCard> card;
    };

    // Where the cards go.
    engine::Handle<engine::Node> resultsContainer;
    // The next chunk's number: the chunks cut so far in this search.
    int mWAVIndex { 0 };
    // Seconds between two results polls.
    float tickTime { 0 };
    float resync_tickTime { 0 };
    bool reSync { false };
    // The media a resync listens for.
    std::string media_guid;
    std::string appPath;
    // The status of the last poll.
    DataSchemes::RecognitionJobData results {};
    // The last poll's results, one entry per media, and those media.
    std::vector<DataSchemes::RecognitionJobResultData> resultsData;
    std::vector<std::string> addedMedias;
    std::vector<ShownCandidate> persistentResultsData;

protected:
    void SendQueryToAPI() override;
    void Tick() override;

private:
    using ResultList = std::vector<DataSchemes::RecognitionJobResultData>;

    std::shared_ptr<APIAudioChunk> Self();

    // The asynchronous steps keep the search alive until they end.
    static engine::Task<void> PreStart(std::shared_ptr<APIAudioChunk> self, int start);
    static engine::Task<void> SendToAPI(std::shared_ptr<APIAudioChunk> self, int index);
    static engine::Task<void> CheckResults(std::shared_ptr<APIAudioChunk> self);
    static engine::Task<void> GetResults(std::shared_ptr<APIAudioChunk> self);
    static engine::Task<void> OpenExactMatch(std::shared_ptr<APIAudioChunk> self, ResultList list);

    void StartRecording();
    void SaveWAV(int index);
    void SaveResults(const ResultList& list);
    // `pollTime`: when the service answered with `list`.
    void InstantiateResults(const ResultList& list, float pollTime);
    void SortResults();
    void CompleteResync(const ResultList& list);
    void AbortSearchEngine();
    static bool MicrophoneRecording();

    // A plain pointer, though the steps above use it after a co_await: it
    // belongs to the manager, and the manager outlives every frame the engine
    // runs. The engine ends first (ProcessScope), and the suspended steps end
    // with it without resuming, so none of them can reach it after the
    // manager is gone.
    NetworkController* _networkController { nullptr };
    // Counts the starts and stops, so that a job created for a search that
    // was stopped meanwhile does not start listening.
    int _run { 0 };
    std::optional<float> _listeningStartTime;
};

} // namespace quorin
