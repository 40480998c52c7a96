#include "app/search/SearchingMessages.h"

#include "app/l10n/TranslationManager.h"
#include "app/search/SearchEngine.h"
#include "app/search/SearchHost.h"

namespace quorin {

void SearchingMessages::Restart()
{
    maxTime = roundSeconds;
    round = 0;
}

void SearchingMessages::SetEndMessageState(bool active)
{
    if (engine::Node* end = endMessage.getIfAlive())
        end->SetActive(active);
    if (engine::Text* label = text.getIfAlive())
        label->node().SetActive(!active);
    if (engine::Node* psst = psstMessage.getIfAlive())
        psst->SetActive(!active);
}

// Every message whose time has passed in this round is asked for in order;
// with the texts in memory each answer comes at once, so the label ends on
// the latest one.
void SearchingMessages::UpdateMessages(float elapsedTime)
{
    // A new search starts its clock at 0: without this a search that
    // follows one longer than a round would show nothing for a round.
    if (elapsedTime < time)
        Restart();
    time = elapsedTime;
    for (const Message& message : messages) {
        if (elapsedTime > message.time + maxTime * static_cast<float>(round)) {
            RequestText(message.message, true);
            current = message;
        }
    }
    if (maxTime * static_cast<float>(round + 1) < elapsedTime)
        ++round;
}

void SearchingMessages::SetIndicatorText(std::string TextContent)
{
    if (engine::Text* label = text.getIfAlive())
        label->text = std::move(TextContent);
}

void SearchingMessages::RequestText(std::int32_t id, bool show)
{
    if (!_pending.insert(id).second)
        return;
    const engine::Handle<SearchingMessages> self(*this);
    TranslationManager::GetText(id, [self, id, show](std::string content) {
        SearchingMessages* alive = self.getIfAlive();
        if (!alive)
            return;
        alive->_pending.erase(id);
        if (show)
            alive->SetIndicatorText(std::move(content));
    });
}

void SearchingMessages::Start()
{
    for (const Message& message : messages)
        RequestText(message.message, false);
}

void SearchingMessages::Update()
{
    SearchEngine* engine = LiveSearchEngine();
    if (engine && engine->currentSearch)
        UpdateMessages(engine->currentSearch->elapsedTime());
}

} // namespace quorin
