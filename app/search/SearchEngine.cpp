#include "app/search/SearchEngine.h"

#include "app/search/SearchHost.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/NextFrame.h"
#include "engine/Scenes.h"
#include "engine/WaitUntil.h"

#include <stdexcept>

namespace quorin {
namespace {

// A callback raising one event of `events`. Once the engine is gone it
// raises DestroyedObject instead, which ends only the work that called it.
template <engine::DesignEvent<> SearchEvents::*event>
aSearch::Callback RaiseOn(engine::Handle<SearchEngine> engine, SearchEvents* events)
{
    return [engine, events] {
        engine.get();
        (events->*event).Invoke();
    };
}

} // namespace

void SearchEngine::Start()
{
    SearchHost::Current().SetSearchEngine(*this);
    StartRoutine(RunInitializerScene());
}

engine::Routine SearchEngine::RunInitializerScene()
{
    // No string lives in this frame across a wait: the compiler would free
    // it twice if the routine were stopped there.
    engine::Scenes::LoadAdditive(std::string(initializerSceneName));
    co_await engine::WaitUntil { [] { return engine::Scenes::IsLoaded(std::string(initializerSceneName)); } };
    co_await engine::NextFrame {};
    engine::Scenes::Unload(std::string(initializerSceneName));
}

void SearchEngine::Update()
{
    if (!currentSearch)
        return;
    currentSearch->Update();
    if (currentEvents)
        currentEvents->OnUpdate.Invoke(currentSearch->elapsedTime());
}

void SearchEngine::Initialize()
{
    const SearchEvents& events = audioSearchEvents;
    audioSearch = std::make_shared<APIAudioChunk>(events.firstTime, events.sendingInterval,
        events.maxSearchingInterval, events.askResultsInterval, events.extraAskingTime,
        audio_results_container, events.resync_firstTime, events.resync_sendingInterval,
        events.resync_maxSearchingInterval, events.resync_askResultsInterval, events.resync_extraAskingTime);
}

SearchEvents& SearchEngine::StartAudioSearch()
{
    if (!audioSearch)
        Initialize();
    currentSearch = audioSearch;
    currentEvents = &audioSearchEvents;
    StartSearch();
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_RJ_CREATED);
    return *currentEvents;
}

SearchEvents& SearchEngine::ReSyncAudioSearch(std::string media_guid)
{
    if (!audioSearch)
        Initialize();
    audioSearch->IsResync(true);
    audioSearch->reSync = true;
    audioSearch->media_guid = std::move(media_guid);
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_RJ_CREATED_FLOATING_BUTTON);
    return StartAudioSearch();
}

SearchEvents& SearchEngine::StartTitleSearch()
{
    if (!titleSearch)
        titleSearch = std::make_shared<TitleSearch>(
            0, titleSearchEvents.sendingInterval, titleSearchEvents.maxSearchingInterval);
    currentSearch = titleSearch;
    currentEvents = &titleSearchEvents;
    StartSearch();
    return *currentEvents;
}

// The callbacks may outlive this component (work a search started can end
// after the engine's scene is gone), so they hold a handle to it. Start,
// stop and error go to the events current now; update and completion to
// the ones current when they fire.
void SearchEngine::StartSearch()
{
    onCompletedDoOnce = true;
    currentSearch->StartSearch();

    const engine::Handle<SearchEngine> self(this);
    SearchEvents* events = currentEvents;
    currentSearch->OnStart(RaiseOn<&SearchEvents::OnStart>(self, events));
    currentSearch->OnStop(RaiseOn<&SearchEvents::OnStop>(self, events));
    currentSearch->OnUpdate([self](float elapsed) {
        if (SearchEvents* current = self->currentEvents)
            current->OnUpdate.Invoke(elapsed);
    });
    currentSearch->OnCompleted([self](aSearch&) {
        SearchEngine& engine = self.get();
        if (!engine.onCompletedDoOnce)
            return;
        engine.onCompletedDoOnce = false;
        if (engine.currentEvents)
            engine.currentEvents->OnCompleted.Invoke();
    });
    currentSearch->OnError(RaiseOn<&SearchEvents::OnError>(self, events));
}

void SearchEngine::Abort()
{
    StopSearch();
    if (AudioSearchController* controller = audioSearchController.getIfAlive())
        controller->AbortAudioSearch();
    if (audioSearch)
        audioSearch->CleanResults();
}

// The audio search is stopped even when another search is current.
void SearchEngine::StopSearch()
{
    if (audioSearch)
        audioSearch->StopSearch();
    if (currentSearch) {
        currentSearch->StopSearch();
        currentSearch->UnsubscribeAll();
    }
}

void SearchEngine::StopAudioSearch()
{
    if (audioSearch)
        audioSearch->StopSearch();
}

void SearchEngine::CleanAudioResults()
{
    if (audioSearch)
        audioSearch->CleanResults();
}

void SearchEngine::UpdateTextSearch(std::string text)
{
    auto* title = dynamic_cast<TitleSearch*>(currentSearch.get());
    if (!title)
        throw std::invalid_argument("UpdateTextSearch: the current search is not the title search");
    title->currentTextToSearch = std::move(text);
}

} // namespace quorin
