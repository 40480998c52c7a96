#pragma once

#include "app/dev/DebugLogin.h"
#include "app/l10n/TextComponent.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <string>

namespace quorin {

class APIAudioChunk;

// The developer screen's tools: the production and pre-production services,
// clearing the response cache and the user data, the timings of the audio
// recognition search, fast time and the live timers of a running search.
class DebugZunelAccess final : public engine::Component {
public:
    // The platform's time scale while fast time is on.
    static constexpr double fastTimeScale = 10.0;

    static inline engine::Handle<DebugZunelAccess> _instance;
    // The audio search whose timings are tuned; none until the search
    // engine has made one.
    static inline std::shared_ptr<APIAudioChunk> audio;

    engine::Handle<engine::Text> times;
    bool debugElapsedTime { true };
    engine::Handle<engine::Node> normalValues;
    engine::Handle<engine::Node> resyncValues;
    engine::Handle<engine::Text> url;
    // Names the environment in use, with the design's texts of the two.
    engine::Handle<TextComponent> environment;
    int productionText { -1 };
    int preProductionText { -1 };
    engine::Handle<engine::Toggle> fastTimeToggle;
    // Not read by the app.
    engine::Handle<engine::Toggle> cacheImagesToggle;
    float elapsed { 1 };
    // The line that says a timing was refused, and the unlock panel that
    // clearing the user data locks again.
    engine::Handle<engine::Node> timingRefused;
    engine::Handle<DebugLogin> login;

    void Pro();
    void Pre();
    void SetUrl(std::string newUrl);
    engine::Task<void> InitNetwork();
    void ClearCache();
    void ClearUserData();
    void SetTimeVisibility(bool enabled);
    void ResyncValues(bool value);
    void setTimeScale();

    // Each takes the text of its field; a text that is no number of seconds
    // is refused (the refusal line shows) and the value stays as it was.
    void SetTotal(const std::string& text);
    void SetPartition(const std::string& text);
    void SetTick(const std::string& text);
    void SetFirstTime(const std::string& text);
    void SetExtraTime(const std::string& text);
    void SetResyncTotal(const std::string& text);
    void SetResyncPartition(const std::string& text);
    void SetResyncTick(const std::string& text);
    void SetResyncExtraTime(const std::string& text);
    void SetResyncFirstTime(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Parses `text` and hands the value to `store`, or shows the refusal.
    template <class Store> void SetTiming(const std::string& text, const char* name, Store store);
    void ShowUrl();
};

} // namespace quorin
