/*
 * Takes one step back in the navigation; OnClick lets exceptions through, while the pointer
 * handler logs standard ones with the node's path.
 */
#include "app/ui/widgets/ReturnBackHelper.h"

#include "app/base/Navigation.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <exception>

namespace quorin {

void ReturnBackHelper::OnClick()
{
    Navigation::Current().Back();
}

void ReturnBackHelper::OnPointerClick(const engine::PointerEvent&)
{
    try {
        OnClick();
    } catch (const std::exception& error) {
        engine::LogError(node().path() + ": " + error.what());
    }
}

} // namespace quorin
