#include "app/dev/DebugZunelAccess.h"

#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/ProcessReset.h"
#include "app/base/Services.h"
#include "app/dev/DebugTimes.h"
#include "app/dev/DevHost.h"
#include "app/dev/DevSettings.h"
#include "app/dev/TimingText.h"
#include "app/net/Cache.h"
#include "app/net/RequestContext.h"
#include "app/search/APIAudioChunk.h"
#include "app/search/SearchEngine.h"

#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/Time.h"

namespace quorin {
namespace {

const ProcessReset forgetTools("DebugZunelAccess", [] {
    DebugZunelAccess::_instance = {};
    DebugZunelAccess::audio.reset();
});

std::shared_ptr<APIAudioChunk> EngineAudioSearch()
{
    SearchEngine* engine = DevHost::Current().searchEngine();
    return engine ? engine->audioSearch : nullptr;
}

// The design's value in the search engine too: the search screen makes a
// fresh audio search from it each time it starts, and a tuned timing must
// outlive the search it was typed for.
SearchEvents* DesignTimings()
{
    SearchEngine* engine = DevHost::Current().searchEngine();
    return engine ? &engine->audioSearchEvents : nullptr;
}

} // namespace

void DebugZunelAccess::Awake()
{
    _instance = *this;
    audio = EngineAudioSearch();
}

void DebugZunelAccess::Start()
{
    if (DebugTimes* holder = DebugTimes::_instance.getIfAlive())
        times = holder->times;
    ShowUrl();
}

void DebugZunelAccess::ShowUrl()
{
    DevHost& host = DevHost::Current();
    if (engine::Text* label = url.getIfAlive())
        label->text = "URL: " + host.network().GetBaseURL();
    if (TextComponent* name = environment.getIfAlive()) {
        name->TextID = host.IsPreProduction() ? preProductionText : productionText;
        name->Reload();
    }
}

void DebugZunelAccess::Pro()
{
    DevHost::Current().SetPreProduction(false);
    SetUrl(DevSettings::Current().productionUrl);
}

void DebugZunelAccess::Pre()
{
    DevHost::Current().SetPreProduction(true);
    SetUrl(DevSettings::Current().preProductionUrl);
}

void DebugZunelAccess::SetUrl(std::string newUrl)
{
    DevHost::Current().network().SetNewBaseURL(std::move(newUrl));
    ShowUrl();
    engine::Spawn(InitNetwork());
}

engine::Task<void> DebugZunelAccess::InitNetwork()
{
    DevHost& host = DevHost::Current();
    co_await host.network().InitializeFromUrlChange();
    host.profile().CheckLogin();
}

void DebugZunelAccess::ClearCache()
{
    engine::LogInfo("Clearing caché");
    const std::string userKeyReply
        = DevHost::Current().network().UserKeyUrl() + "_" + RequestContext::Current().CurrentLocale();
    Cache::Instance().Clear({ userKeyReply });
}

void DebugZunelAccess::ClearUserData()
{
    DevHost::Current().ClearUserData();
    platform::Preferences& preferences = *Services::Current().preferences;
    preferences.DeleteAll();
    preferences.Save();
    if (DebugLogin* panel = login.getIfAlive())
        panel->Lock();
    // Without a user key and a session every later request would fail; the
    // app goes on as a fresh installation does, with new ones.
    engine::Spawn(InitNetwork());
}

void DebugZunelAccess::SetTimeVisibility(bool enabled)
{
    debugElapsedTime = enabled;
    DevHost::Current().SetShowTime(enabled);
    if (engine::Text* label = times.getIfAlive())
        label->node().SetActive(enabled);
    if (DebugTimes* holder = DebugTimes::_instance.getIfAlive())
        holder->node().SetActive(enabled);
}

void DebugZunelAccess::ResyncValues(bool value)
{
    if (engine::Node* resync = resyncValues.getIfAlive())
        resync->SetActive(value);
    if (engine::Node* normal = normalValues.getIfAlive())
        normal->SetActive(!value);
}

void DebugZunelAccess::setTimeScale()
{
    const bool fast = fastTimeToggle.alive() && fastTimeToggle->isOn();
    engine::Time::Current().SetTimeScale(fast ? fastTimeScale : 1.0);
}

template <class Store>
void DebugZunelAccess::SetTiming(const std::string& text, const char* name, Store store)
{
    const std::optional<float> seconds = ParseTimingText(text);
    if (engine::Node* refused = timingRefused.getIfAlive())
        refused->SetActive(!seconds);
    if (!seconds) {
        engine::LogWarning(std::string("developer screen: ") + name + " keeps its value; \"" + text
            + "\" is not a number of seconds");
        return;
    }
    store(seconds.value());
    engine::LogInfo(std::string("developer screen: ") + name + " = " + std::to_string(*seconds) + " s");
}

void DebugZunelAccess::SetTotal(const std::string& text)
{
    SetTiming(text, "maxSearchingTime", [](float value) {
        if (audio)
            audio->maxSearchingTime = value;
        if (SearchEvents* design = DesignTimings())
            design->maxSearchingInterval = value;
    });
}

void DebugZunelAccess::SetPartition(const std::string& text)
{
    SetTiming(text, "sendingInterval", [](float value) {
        if (audio)
            audio->sendingInterval = value;
        if (SearchEvents* design = DesignTimings())
            design->sendingInterval = value;
    });
}

void DebugZunelAccess::SetTick(const std::string& text)
{
    SetTiming(text, "tickTime", [](float value) {
        if (audio)
            audio->tickTime = value;
        if (SearchEvents* design = DesignTimings())
            design->askResultsInterval = value;
    });
}

void DebugZunelAccess::SetFirstTime(const std::string& text)
{
    SetTiming(text, "firstMessageTime", [](float value) {
        if (audio)
            audio->firstMessageTime = value;
        if (SearchEvents* design = DesignTimings())
            design->firstTime = value;
    });
}

void DebugZunelAccess::SetExtraTime(const std::string& text)
{
    SetTiming(text, "extraAskingTime", [](float value) {
        if (audio)
            audio->extraAskingTime = value;
        if (SearchEvents* design = DesignTimings())
            design->extraAskingTime = value;
    });
}

void DebugZunelAccess::SetResyncTotal(const std::string& text)
{
    SetTiming(text, "resync_maxSearchingTime", [](float value) {
        if (audio)
            audio->resync_maxSearchingTime = value;
        if (SearchEvents* design = DesignTimings())
            design->resync_maxSearchingInterval = value;
    });
}

void DebugZunelAccess::SetResyncPartition(const std::string& text)
{
    SetTiming(text, "resync_sendingInterval", [](float value) {
        if (audio)
            audio->resync_sendingInterval = value;
        if (SearchEvents* design = DesignTimings())
            design->resync_sendingInterval = value;
    });
}

void DebugZunelAccess::SetResyncTick(const std::string& text)
{
    SetTiming(text, "resync_tickTime", [](float value) {
        if (audio)
            audio->resync_tickTime = value;
        if (SearchEvents* design = DesignTimings())
            design->resync_askResultsInterval = value;
    });
}

void DebugZunelAccess::SetResyncExtraTime(const std::string& text)
{
    SetTiming(text, "resync_extraAskingTime", [](float value) {
        if (audio)
            audio->resync_extraAskingTime = value;
        if (SearchEvents* design = DesignTimings())
            design->resync_extraAskingTime = value;
    });
}

void DebugZunelAccess::SetResyncFirstTime(const std::string& text)
{
    SetTiming(text, "resync_firstMessageTime", [](float value) {
        if (audio)
            audio->resync_firstMessageTime = value;
        if (SearchEvents* design = DesignTimings())
            design->resync_firstTime = value;
    });
}

void DebugZunelAccess::Update()
{
    const float frame = static_cast<float>(engine::Time::Current().deltaTime());
    // A search the engine made after this screen opened counts as known.
    if (!audio)
        audio = EngineAudioSearch();
    engine::Text* label = times.getIfAlive();
    if (label && audio && debugElapsedTime && elapsed > 2 * frame) {
        audio = EngineAudioSearch();
        if (audio)
            label->text = TimersText(*audio);
        elapsed = 0;
    }
    elapsed += frame;
}

} // namespace quorin
