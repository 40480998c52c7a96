#pragma once

#include "app/records/BaseMediaData.h"
#include "app/records/FilmData.h"
#include "app/records/MediaData.h"
#include "app/records/TVSeriesChapterData.h"
#include "app/records/TVSeriesData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Texture.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <string>

namespace quorin {

// The card of one film, series or episode in a media list. A tap opens the
// media's product timeline (a recognised candidate, any episode) or its
// product catalogue.
class MediaCard final : public engine::Component, public engine::PointerClickHandler {
public:
    // Loads the media's record and fills the card from it; started, not
    // awaited. A failure ends the fill quietly and keeps what was set.
    void Fill(DataSchemes::MediaData mediaData);
    // A card shown again for another media fills the same way.
    void Modify(DataSchemes::MediaData mediaData) { Fill(std::move(mediaData)); }
    void Fill(const DataSchemes::FilmData& data);
    void Fill(const DataSchemes::TVSeriesData& data);
    // An episode always opens its timeline.
    void Fill(const DataSchemes::TVSeriesChapterData& data);
    // The poster, from the cache or the service; a picture that does not
    // arrive leaves the skeleton in its place.
    void LoadImage(std::string image_url);
    void FillImage(std::shared_ptr<const engine::Texture> image);

    // A recognised candidate: the service heard `time` as the playback
    // position at `realTime` (seconds of real time since the app started).
    // Playback goes on meanwhile, so a tap opens the timeline that much
    // further on.
    void SetRecognisedTime(float time, float realTime);
    // The playback second the timeline opens at if tapped now.
    float TimeToOpen() const;

    void OnPointerClick(const engine::PointerEvent& event) override;
    // What a tap does.
    void Open();

    const DataSchemes::MediaData& mediaData() const { return _mediaData; }
    const DataSchemes::BaseMediaData& genericMediaData() const { return _genericMediaData; }
    const DataSchemes::Text& mediaGUID() const { return _mediaGUID; }

    // Set by the template.
    engine::Handle<engine::RawImage> mediaImage;
    engine::Handle<engine::Text> mediaName;
    engine::Handle<engine::Text> year;
    // Shown over the poster until the picture arrives.
    engine::Handle<engine::Node> imageSkeleton;

    bool openTimeline { false };
    // Playback seconds the timeline opens at; 0 opens it at its start.
    float mediaTime { 0 };
    // When mediaTime was the playback position, for a recognised card.
    std::optional<float> mediaTimeRealTime;

private:
    static engine::Task<void> FillFromService(
        engine::Handle<MediaCard> card, DataSchemes::MediaData mediaData);

    DataSchemes::MediaData _mediaData {};
    DataSchemes::BaseMediaData _genericMediaData {};
    DataSchemes::Text _mediaGUID;
};

} // namespace quorin
