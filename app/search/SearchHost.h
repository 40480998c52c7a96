#pragma once

#include "app/base/Installed.h"
#include "app/records/BaseMediaData.h"
#include "app/records/MediaData.h"

#include "engine/Task.h"
#include "engine/Template.h"

namespace quorin {

class NetworkController;
class PopUpsController;
class SearchEngine;

// What the search needs from the app's root, which sits above it: the
// network controller, the pop-up hub, the search engine's place, the bottom
// bar, the media card of the first scene's design and the screens a
// result opens. The root installs one for as long as it lives.
class SearchHost : public Installed<SearchHost> {
public:
    virtual ~SearchHost() = default;

    virtual NetworkController& network() = 0;
    virtual PopUpsController& popUps() = 0;
    // Null while the app's first scene has not made it.
    virtual SearchEngine* searchEngine() = 0;
    // The engine stores itself here on its first frame.
    virtual void SetSearchEngine(SearchEngine& searchEngine) = 0;
    // Nothing while the foreground has no bar.
    virtual void SetBottomBarShown(bool shown) = 0;
    // The card the result lists instantiate.
    virtual const engine::Template& mediaCardTemplate() = 0;

    // A recognised media's card: the timeline opens at `time` seconds, or at
    // its start for 0, and the media info screen gets the media too.
    virtual void OpenCardTimeline(
        DataSchemes::MediaData media, DataSchemes::BaseMediaData details, float time)
        = 0;
    // An exact match: the timeline opens at the recognised second.
    virtual void OpenRecognisedTimeline(DataSchemes::BaseMediaData media, float time) = 0;
    // A resync's result: the open timeline's clock moves to `time`.
    virtual void MoveTimelineTo(float time) = 0;
    // A browsed media's card gives the catalogue its media before opening it.
    virtual engine::Task<void> SetCatalogueMedia(DataSchemes::BaseMediaData media) = 0;
};

// The search engine while a root and its first scene live; null otherwise,
// as when an app is torn down.
inline SearchEngine* LiveSearchEngine()
{
    SearchHost* host = SearchHost::TryCurrent();
    return host ? host->searchEngine() : nullptr;
}

} // namespace quorin
