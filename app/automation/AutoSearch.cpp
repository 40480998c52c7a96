#include "app/automation/AutoSearch.h"

#include "app/api/NetworkController.h"
#include "app/base/PopUpsController.h"
#include "app/base/Services.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/core/contexts/Timeline.h"
#include "app/search/SearchAccess.h"
#include "app/search/SearchEngine.h"

#include "platform/audio/CurrentMicrophone.h"

#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/WaitUntil.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <variant>

namespace quorin {
namespace {

// The guid and media type code of what the timeline shows.
struct OpenedMedia {
    std::string guid;
    int mediaType { 0 };
};

OpenedMedia MediaOf(const DataSchemes::BaseMediaData& media)
{
    if (const auto* film = std::get_if<DataSchemes::FilmData>(&media))
        return { film->guid.value_or(""), DataSchemes::MediaType::FILM };
    if (const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&media))
        return { episode->guid.value_or(""), DataSchemes::MediaType::EPISODE };
    if (const auto* series = std::get_if<DataSchemes::TVSeriesData>(&media))
        return { series->guid.value_or(""), DataSchemes::MediaType::TV_SERIES };
    return {};
}

nlohmann::ordered_json MicrophonePosition()
{
    try {
        if (const std::optional<double> position = platform::CurrentMicrophone().playingPosition())
            return *position;
    } catch (const std::logic_error&) {
        // No microphone installed: nothing is playing.
    }
    return nullptr;
}

} // namespace

AutoSearch::AutoSearch(std::ostream& out, bool quitAfterwards)
    : _out(out)
    , _quitAfterwards(quitAfterwards)
{
}

void AutoSearch::Start()
{
    StartRoutine(StartListening());
}

engine::Routine AutoSearch::StartListening()
{
    // After the start-up routine has settled the first screen and the bottom
    // bar, or its closing steps would undo the change to the search screen.
    co_await engine::WaitUntil { [] {
        if (!QuorinManager::HasInstance())
            return false;
        const QuorinManager& manager = QuorinManager::Instance();
        const QuorinManagerAccess* access = manager.access.getIfAlive();
        return access && access->startUpDone() && manager.search_engine.alive();
    } };
    QuorinManager& manager = QuorinManager::Instance();
    manager.ChangeContext("Search");
    // The screen hands the engine its audio search on its first frame.
    co_await engine::WaitUntil { [] {
        const SearchAccess* screen = engine::FindObjectOfType<SearchAccess>();
        const SearchEngine* searchEngine = QuorinManager::Instance().search_engine.getIfAlive();
        return screen && searchEngine && searchEngine->audioSearch
            && searchEngine->audioSearch->resultsContainer.alive();
    } };

    const engine::Handle<AutoSearch> self(this);
    _contextChanged = manager.access->onChangeContext.Add([self] { self->OnContextChanged(); });
    _popUp = manager.popUps_controller->openPopUp.Add([self](PopUpType type) {
        if (type == PopUpType::ResyncFailsNormal || type == PopUpType::ResyncFailsInSpecificSearch)
            self->ReportNotFound();
    });
    // A search that ends with candidates but no exact match completes.
    _completed = manager.search_engine->audioSearchEvents.OnCompleted.Add([self] { self->ReportNotFound(); });
    _listening = true;
    engine::LogInfo("auto search: listening");
    engine::FindObjectOfType<SearchAccess>()->StartAudioSearch();
}

void AutoSearch::OnContextChanged()
{
    const Context* current = QuorinManager::Instance().contexts_controller->GetCurrent();
    if (!_listening || _reported || !current || current->getContextName() != "Timeline")
        return;
    const auto& timeline = QuorinManager::Instance().contexts_controller->GetContext<Timeline>("Timeline");
    const OpenedMedia media = MediaOf(timeline.genericMediaData);
    nlohmann::ordered_json line;
    line["event"] = "timeline";
    line["media"] = media.guid;
    line["media_type"] = media.mediaType;
    line["time"] = timeline.timelineTime;
    line["listened"] = ListenedSeconds();
    line["mic_position"] = MicrophonePosition();
    _out << line.dump() << std::endl;
    Finish();
}

void AutoSearch::ReportNotFound()
{
    if (!_listening || _reported)
        return;
    nlohmann::ordered_json line;
    line["event"] = "not_found";
    line["listened"] = ListenedSeconds();
    _out << line.dump() << std::endl;
    Finish();
}

void AutoSearch::Finish()
{
    _reported = true;
    if (_quitAfterwards)
        Services::Current().systemServices->Quit();
}

double AutoSearch::ListenedSeconds() const
{
    const SearchEngine* searchEngine = QuorinManager::Instance().search_engine.getIfAlive();
    if (!searchEngine || !searchEngine->audioSearch || !searchEngine->audioSearch->listeningStartTime())
        return 0;
    return engine::Time::Current().realtimeSinceStartup() - *searchEngine->audioSearch->listeningStartTime();
}

// The manager's events outlive this component.
void AutoSearch::OnDestroy()
{
    if (!QuorinManager::HasInstance())
        return;
    QuorinManager& manager = QuorinManager::Instance();
    if (QuorinManagerAccess* access = manager.access.getIfAlive())
        access->onChangeContext.Remove(_contextChanged);
    manager.popUps_controller->openPopUp.Remove(_popUp);
    if (SearchEngine* searchEngine = manager.search_engine.getIfAlive())
        searchEngine->audioSearchEvents.OnCompleted.Remove(_completed);
}

} // namespace quorin
