#pragma once

#include "app/base/ClassName.h"

#include "engine/Engine.h"
#include "engine/Scenes.h"

namespace quorin {

// The first active T in the loaded scenes, or a new T on a new root node
// named after its type: in the active scene, or, when `keepAcrossScenes`,
// among the nodes that survive every scene change. Throws std::logic_error
// when the node is not kept and no scene is loaded.
template <class T> T& FindOrCreateSingleton(bool keepAcrossScenes)
{
    if (T* existing = engine::FindObjectOfType<T>())
        return *existing;
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    const std::string name = ClassName(typeid(T));
    engine::Node& node = keepAcrossScenes ? scenes.CreateKeptNode(name) : scenes.CreateNode(name);
    return node.template AddComponent<T>();
}

} // namespace quorin
