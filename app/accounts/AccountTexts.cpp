/*
 * Fetches a numbered text from the accounts host in a spawned task, writes it to the label and
 * then switches its node on, so an inactive label appears with its text already set.
 */
#include "app/accounts/AccountTexts.h"

#include "app/accounts/AccountsHost.h"

#include "engine/Node.h"
#include "engine/Spawn.h"

#include <string>

namespace quorin {
namespace {

engine::Task<void> Fill(engine::Handle<engine::Text> label, int textId)
{
    const std::string text = co_await AccountsHost::Current().GetText(textId);
    label->text = text;
    label->node().SetActive(true);
}

} // namespace

void ShowNumberedText(engine::Handle<engine::Text> label, int textId)
{
    if (label.alive())
        engine::Spawn(Fill(label, textId));
}

} // namespace quorin
