/*
 * Runs an audio search as coroutines around one recognition job. StartSearch spawns PreStart,
 * which creates the job, starts the microphone and only then sets m_isSearching, the flag that
 * timed sending and polling depend on. SendQueryToAPI cuts the recording into a WAV file that
 * SendToAPI uploads, while Tick spawns CheckResults, whose status leads GetResults to show cards,
 * finish a resync or open an exact match. The coroutines hold the search through Self(), so a
 * shared_ptr must own it before StartSearch is called.
 */
#include "app/search/APIAudioChunk.h"

#include "app/api/NetworkController.h"
#include "app/base/PopUpsController.h"
#include "app/base/Services.h"
#include "app/search/ChunkFiles.h"
#include "app/search/RecordAudio.h"
#include "app/search/SavWav.h"
#include "app/search/SearchEngine.h"
#include "app/search/SearchHost.h"

#include "platform/audio/CurrentMicrophone.h"

#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/Template.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace quorin {

using DataSchemes::RecognitionJobResultData;

APIAudioChunk::APIAudioChunk(float firstTime, float sendingInterval, float maxSearchingType,
    float resultsInterval, float extraAskingTime, engine::Handle<engine::Node> resultsContainer,
    float resync_firstTime, float resync_sendingInterval, float resync_maxSearchingType,
    float resync_resultsInterval, float resync_extraAskingTime)
    : aSearch(firstTime, sendingInterval, maxSearchingType, extraAskingTime, resync_firstTime,
        resync_sendingInterval, resync_maxSearchingType, resync_extraAskingTime)
    , resultsContainer(std::move(resultsContainer))
    , tickTime(resultsInterval)
    , resync_tickTime(resync_resultsInterval)
{
}

std::shared_ptr<APIAudioChunk> APIAudioChunk::Self()
{
    return std::static_pointer_cast<APIAudioChunk>(shared_from_this());
}

aSearch& APIAudioChunk::StartSearch()
{
    _networkController = &SearchHost::Current().network();

    mWAVIndex = 0;
    appPath = Services::Current().dataDirectory.root().string();
    RestartClocks();
    CleanResults();
    _listeningStartTime.reset();
    // The raised _run is this start's ticket. If it passes 1 and StopSearch makes _run 2 while the
    // job is being created, PreStart finds 1 != 2 and leaves the microphone alone.
    engine::Spawn(PreStart(Self(), ++_run));
    return *this;
}

// Until the job exists the search is not running, though its clocks are:
// the first chunk is shorter by the time the job took.
engine::Task<void> APIAudioChunk::PreStart(std::shared_ptr<APIAudioChunk> self, int start)
{
    co_await self->_networkController->PostRecognitionJob();
    if (start != self->_run) {
        engine::LogInfo("the audio search was stopped while its recognition job was created; not listening");
        co_return;
    }
    try {
        self->StartRecording();
    } catch (const std::exception& error) {
        engine::LogError(std::string("the audio search cannot listen: ") + error.what());
        self->RaiseError();
        co_return;
    }
    // Set last, so a start that failed above does not enable SaveWAV and Tick.
    self->m_isSearching = true;
}

void APIAudioChunk::StartRecording()
{
    Audio::RecordAudio::Record();
    _listeningStartTime = Now();
}

// The engine stops a search more than once; only the first stop finds the
// microphone recording.
aSearch& APIAudioChunk::StopSearch()
{
    ++_run;
    m_isSearching = false;
    if (MicrophoneRecording())
        Audio::RecordAudio::EndRecording();
    return *this;
}

bool APIAudioChunk::MicrophoneRecording()
{
    try {
        return platform::CurrentMicrophone().IsRecording(Audio::RecordAudio::deviceName);
    } catch (const std::logic_error&) {
        return false; // no microphone service installed
    }
}

aSearch& APIAudioChunk::CompleteSearch()
{
    m_isSearching = false;
    // The last poll goes straight to CheckResults, because Tick does nothing once m_isSearching is
    // false. Completion is raised without awaiting its reply.
    engine::Spawn(CheckResults(Self()));
    RaiseCompleted();
    return *this;
}

aSearch& APIAudioChunk::CompleteSearchSimple()
{
    m_isSearching = false;
    RaiseCompleted();
    return *this;
}

void APIAudioChunk::SendQueryToAPI()
{
    SaveWAV(mWAVIndex);
    // The number moves on even when SaveWAV sent nothing, so uploaded chunks can skip a number: 0,
    // then 2.
    ++mWAVIndex;
}

void APIAudioChunk::SaveWAV(int index)
{
    if (!m_isSearching)
        return;
    const std::string path = ChunkFiles::ChunkPath(appPath, index);
    try {
        // Kept from before the cut, so that the check below can tell a cut clip from the whole
        // buffer. Record then restarts before the clip is checked or saved, to keep the gap
        // between chunks short.
        const auto recording = Audio::RecordAudio::m_recordedClip;
        const auto clip = Audio::RecordAudio::EndRecording();
        Audio::RecordAudio::Record();
        // A recording that could not be cut comes back whole: the full
        // buffer, mostly silence, which would throw the job's sense of
        // where its audio is out by up to a minute.
        if (!clip || clip == recording) {
            engine::LogWarning(
                "audio chunk " + std::to_string(index) + " not sent: the recording could not be cut");
            return;
        }
        Audio::SavWav::Save(path, *clip, [self = Self(), index] { engine::Spawn(SendToAPI(self, index)); });
    } catch (const std::exception& error) {
        engine::LogError("audio chunk " + std::to_string(index) + " not sent: " + error.what());
    }
}

engine::Task<void> APIAudioChunk::SendToAPI(std::shared_ptr<APIAudioChunk> self, int index)
{
    const std::string path = ChunkFiles::ChunkPath(self->appPath, index);
    if (!self->m_isSearching) {
        // The search stopped while the file was being saved. The error_code overload keeps a
        // failed delete from throwing.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        co_return;
    }
    // Every coroutine here is called before its co_await, never inside it:
    // GCC 12 frees the argument temporaries of a call inside a co_await
    // expression twice.
    std::string restriction = self->reSync ? self->media_guid : std::string();
    auto upload = self->_networkController->PostAudioChunk(path, index, std::move(restriction));
    co_await std::move(upload);
}

void APIAudioChunk::Tick()
{
    if (!m_isSearching)
        return;
    if (mElapsedTickTime < (reSync ? resync_tickTime : tickTime))
        return;
    // Overshoot is dropped, not carried over: with an interval of 2, a poll at 2.3 starts again
    // from 0, not 0.3.
    mElapsedTickTime = 0;
    mStartTickTime = Now();
    engine::Spawn(CheckResults(Self()));
}

engine::Task<void> APIAudioChunk::CheckResults(std::shared_ptr<APIAudioChunk> self)
{
    self->results = co_await self->_networkController->GetRecognitionStatus();
    auto results = GetResults(self);
    co_await std::move(results);
}

// Polls overlap: each stores its status in `results`, and this reads it
// after its own results request, so it acts on the latest status.
engine::Task<void> APIAudioChunk::GetResults(std::shared_ptr<APIAudioChunk> self)
{
    // A status of zero or less ends the poll here, and the cards already shown stay as they are.
    if (self->results.status <= 0)
        co_return;
    auto reply = co_await self->_networkController->GetRecognitionResults();
    // A missing reply counts as an empty list; in a normal search that empties resultsData and
    // takes the live cards away.
    const ResultList list = reply ? std::move(*reply) : ResultList {};
    // The service gives each result's time as the playback position at the
    // moment it answered, which is now.
    const float pollTime = Now();
    // OpenExactMatch takes the list by value, since this coroutine goes on using its own and may
    // end first.
    if (self->results.IsExactMatch())
        engine::Spawn(OpenExactMatch(self, list));
    if (!self->reSync) {
        self->SaveResults(list);
        self->InstantiateResults(list, pollTime);
    } else if (self->mWAVIndex > 2) {
        self->CompleteResync(list);
    }
}

void APIAudioChunk::CompleteResync(const ResultList& list)
{
    CompleteSearch();
    reSync = false;
    if (!list.empty())
        SearchHost::Current().MoveTimelineTo(list.front().time);
}

engine::Task<void> APIAudioChunk::OpenExactMatch(std::shared_ptr<APIAudioChunk> self, ResultList list)
{
    // Comes before the media request, so that no chunk is cut and Tick starts no poll while the
    // reply is awaited.
    self->StopSearch();
    if (list.empty())
        co_return;
    const RecognitionJobResultData result = list.front();
    self->AbortSearchEngine();
    auto request
        = self->_networkController->GetMedia(DataSchemes::MediaData { result.media_guid, result.media_type });
    DataSchemes::BaseMediaData media = co_await std::move(request);
    SearchHost::Current().OpenRecognisedTimeline(std::move(media), result.time);
}

void APIAudioChunk::AbortSearchEngine()
{
    if (SearchEngine* searchEngine = LiveSearchEngine())
        searchEngine->Abort();
}

// Keeps the first entry of each media: A, B, A becomes A, B. Entries without a guid share one
// fallback value, so they count as a single media.
void APIAudioChunk::SaveResults(const ResultList& list)
{
    resultsData.clear();
    addedMedias.clear();
    for (const RecognitionJobResultData& result : list) {
        const std::string guid = result.media_guid.value_or("");
        if (std::find(addedMedias.begin(), addedMedias.end(), guid) != addedMedias.end())
            continue;
        resultsData.push_back(result);
        addedMedias.push_back(guid);
    }
}

// One card per media of the latest list. Walking from the last entry, a
// media's card is made for its last-listed entry and its time ends up taken
// from its first-listed one.
void APIAudioChunk::InstantiateResults(const ResultList& list, float pollTime)
{
    const engine::Template& cardTemplate = SearchHost::Current().mediaCardTemplate();
    // With A at 10 s listed before A at 40 s, the card is made from the 40 s entry and then set to
    // 10 s.
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        bool shown = false;
        for (ShownCandidate& candidate : persistentResultsData) {
            if (candidate.key.media_guid != entry->media_guid)
                continue;
            shown = true;
            if (MediaCard* card = candidate.card.getIfAlive())
                card->SetRecognisedTime(entry->time, pollTime);
        }
        if (shown)
            continue;
        // Without a container the entry is not recorded either, so a later poll can still make its
        // card.
        engine::Node* container = resultsContainer.getIfAlive();
        if (!container)
            continue;
        auto& card = *engine::Instantiate(cardTemplate, *container).GetComponent<MediaCard>();
        card.Fill(DataSchemes::MediaData { entry->media_guid, entry->media_type });
        card.openTimeline = true;
        card.SetRecognisedTime(entry->time, pollTime);
        persistentResultsData.push_back({ *entry, card });
    }

    const auto listed = [&list](const DataSchemes::Text& guid) {
        return std::any_of(
            list.begin(), list.end(), [&guid](const auto& entry) { return entry.media_guid == guid; });
    };
    std::erase_if(persistentResultsData, [&listed](const ShownCandidate& candidate) {
        if (listed(candidate.key.media_guid))
            return false;
        if (MediaCard* card = candidate.card.getIfAlive()) {
            card->node().Destroy();
            return true;
        }
        // A card destroyed elsewhere stays counted until the next clean.
        return false;
    });
    SortResults();
}

void APIAudioChunk::SortResults()
{
    // Sorts pointers, so persistentResultsData keeps its own order; it must not change size while
    // they are in use.
    std::vector<const ShownCandidate*> order;
    for (const ShownCandidate& candidate : persistentResultsData)
        order.push_back(&candidate);
    // Highest coincidence first, by the value stored when the card was made, which later polls do
    // not update. The sort is stable, so 80, 95, 80 puts the second card on top and leaves the two
    // 80s in their order.
    std::stable_sort(order.begin(), order.end(), [](const ShownCandidate* a, const ShownCandidate* b) {
        return a->key.coincidence > b->key.coincidence;
    });
    int position = 0;
    for (const ShownCandidate* candidate : order)
        if (MediaCard* card = candidate->card.getIfAlive())
            card->node().SetSiblingIndex(position++);
}

void APIAudioChunk::CleanResults()
{
    resultsData.clear();
    addedMedias.clear();
    persistentResultsData.clear();
    // Cards are found under the container, not through the records cleared above, so media cards
    // put there by other code would go too.
    if (engine::Node* container = resultsContainer.getIfAlive())
        for (MediaCard* card : container->GetComponentsInChildren<MediaCard>())
            card->node().Destroy();
}

aSearch& APIAudioChunk::NotFound()
{
    // resultsData holds only the latest normal poll's list, so candidates that have since dropped
    // out do not count. Polls made while reSync is set do not fill it.
    if (!resultsData.empty())
        return CompleteSearchSimple();
    const PopUpType popUp = reSync ? PopUpType::ResyncFailsInSpecificSearch : PopUpType::ResyncFailsNormal;
    engine::LogInfo(reSync ? "Código 01 - Resync = true" : "Código 02 - Resync = false");
    m_isSearching = false;
    RaiseNotFound();
    AbortSearchEngine();
    SearchHost::Current().popUps().openPopUp.Invoke(popUp);
    return *this;
}

} // namespace quorin
