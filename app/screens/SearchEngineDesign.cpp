/*
 * Creates the search engine's node and copies the design's timing constants into its two event
 * sets, one for audio and one for title searches. Build is the entry point; the two setters only
 * write to the set they are given.
 */
#include "app/screens/SearchEngineDesign.h"

#include "app/search/SearchEngine.h"

namespace quorin {

void SearchEngineDesign::SetAudioSearchEvents(SearchEvents& events)
{
    events.firstTime = audioFirstTime;
    events.sendingInterval = audioSendingInterval;
    events.maxSearchingInterval = audioMaxSearchingInterval;
    events.askResultsInterval = audioAskResultsInterval;
    events.extraAskingTime = audioExtraAskingTime;
    events.resync_firstTime = resyncFirstTime;
    events.resync_sendingInterval = resyncSendingInterval;
    events.resync_maxSearchingInterval = resyncMaxSearchingInterval;
    events.resync_askResultsInterval = resyncAskResultsInterval;
    events.resync_extraAskingTime = resyncExtraAskingTime;
}

// Writes two fields only. The first-time, results-polling and resync fields keep the values the
// set already had.
void SearchEngineDesign::SetTitleSearchEvents(SearchEvents& events)
{
    events.sendingInterval = titleSendingInterval;
    events.maxSearchingInterval = titleMaxSearchingInterval;
}

void SearchEngineDesign::Build(engine::Node& parent)
{
    engine::Node& node = parent.AddChild("searchEngine");
    auto& searchEngine = node.AddComponent<SearchEngine>();
    SetAudioSearchEvents(searchEngine.audioSearchEvents);
    SetTitleSearchEvents(searchEngine.titleSearchEvents);
}

} // namespace quorin
