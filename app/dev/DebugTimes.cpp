#include "app/dev/DebugTimes.h"

#include "app/base/ProcessReset.h"
#include "app/dev/DevHost.h"
#include "app/search/APIAudioChunk.h"
#include "app/search/SearchEngine.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin {
namespace {

const ProcessReset forgetTimes("DebugTimes", [] { DebugTimes::_instance = {}; });

} // namespace

std::string TimerText(float seconds)
{
    const long hundredths = std::lround(std::max(0.0f, seconds) * 100.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", hundredths / 100, hundredths % 100);
    return text;
}

std::string TimersText(const APIAudioChunk& search)
{
    return "total: " + TimerText(search.CurrentTime()) + "\npartició: " + TimerText(search.CurrentPartTime())
        + "\nresultats: " + TimerText(search.CurrentTickTime());
}

void DebugTimes::Update()
{
    DevHost* host = DevHost::TryCurrent();
    SearchEngine* engine = host ? host->searchEngine() : nullptr;
    engine::Text* label = times.getIfAlive();
    if (label && engine && engine->audioSearch)
        label->text = TimersText(*engine->audioSearch);
}

void DebugTimes::Awake()
{
    _instance = *this;
    node().SetActive(false);
}

} // namespace quorin
