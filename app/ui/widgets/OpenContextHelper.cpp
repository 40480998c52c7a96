/*
 * Changes screen by name and records that name in state shared by all these buttons, which lets a
 * later click tell which screen the user came from.
 */
#include "app/ui/widgets/OpenContextHelper.h"

#include "app/base/Navigation.h"
#include "app/base/ProcessReset.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <exception>

namespace quorin {
namespace {

// The shared statics outlive any single button, so they are registered to be cleared on a process
// reset.
const ProcessReset forgetLastContext("OpenContextHelper", [] {
    OpenContextHelper::lastContext.clear();
    OpenContextHelper::cameToTutorialFromProfile = false;
});

} // namespace

void OpenContextHelper::OnClick()
{
    if (contextName == "Descubre" && lastContext == "Tutorial" && cameToTutorialFromProfile) {
        contextName = "Profile";
        cameToTutorialFromProfile = false;
    }
    if (contextName == "Tutorial" && lastContext == "Profile")
        cameToTutorialFromProfile = true;
    // The name is recorded only after the change returns; if it throws, lastContext keeps its old
    // value.
    Navigation::Current().ChangeContext(contextName);
    lastContext = contextName;
}

void OpenContextHelper::OpenByEvent(const std::string& contextToOpen)
{
    Navigation::Current().ChangeContext(contextToOpen);
    lastContext = contextToOpen;
}

void OpenContextHelper::OnPointerClick(const engine::PointerEvent&)
{
    try {
        OnClick();
    } catch (const std::exception& error) {
        engine::LogError(node().path() + ": " + error.what());
    }
}

} // namespace quorin
