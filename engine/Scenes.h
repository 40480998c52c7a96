#pragma once

#include "engine/Engine.h"
#include "engine/SceneManager.h"

#include <string>
#include <string_view>

namespace engine {

// The current engine's scenes, for code that has no engine at hand (the
// screens, the singletons). Each call forwards to
// Engine::Current().scenes().
class Scenes {
public:
    static void Register(std::string name, SceneBuilder builder)
    {
        Get().Register(std::move(name), std::move(builder));
    }
    static Operation LoadAdditive(const std::string& name) { return Get().LoadAdditive(name); }
    static Operation Unload(const std::string& name) { return Get().Unload(name); }
    static bool IsLoaded(const std::string& name) { return Get().IsLoaded(name); }
    static void KeepAcrossScenes(Node& node) { Get().KeepAcrossScenes(node); }
    static Node& CreateNode(std::string name) { return Get().CreateNode(std::move(name)); }
    static Node& CreateKeptNode(std::string name) { return Get().CreateKeptNode(std::move(name)); }
    static Node* Find(std::string_view path) { return Get().Find(path); }
    static Node* FindByName(std::string_view name) { return Get().FindByName(name); }

private:
    static SceneManager& Get() { return Engine::Current().scenes(); }
};

// Over the loaded scenes and the kept nodes, in load order; only active
// nodes unless `includeInactive`.
template <class T> T* FindObjectOfType(bool includeInactive = false)
{
    return Engine::Current().scenes().FindObjectOfType<T>(includeInactive);
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    return Engine::Current().scenes().FindObjectsOfType<T>(includeInactive);
}

} // namespace engine
