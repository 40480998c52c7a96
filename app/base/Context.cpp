/*
 * Ties a screen's visits to its scene: the name read at construction drives both load and unload.
 */
#include "app/base/Context.h"

#include "app/base/ClassName.h"

#include "engine/Scenes.h"

#include <stdexcept>

namespace quorin {

Context::Context(std::string_view screenDataPath)
    : _contextData(ContextData::Load(screenDataPath))
{
}

void Context::Enter()
{
    engine::Scenes::LoadAdditive(_contextData.sceneName);
}

void Context::Exit()
{
    engine::Scenes::Unload(_contextData.sceneName);
}

void Context::Transition()
{
    throw std::logic_error("Context::Transition is not implemented");
}

std::string Context::ToString() const
{
    // Dereferencing matters: typeid of a polymorphic object gives the derived class.
    return ClassName(typeid(*this));
}

} // namespace quorin
