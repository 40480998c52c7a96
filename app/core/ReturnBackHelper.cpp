#include "app/core/ReturnBackHelper.h"

#include "app/core/QuorinManager.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <exception>

namespace quorin {

void ReturnBackHelper::OnClick()
{
    QuorinManager::Instance().Back();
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
