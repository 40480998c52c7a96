#pragma once

#include "engine/Operation.h"
#include "engine/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fills the empty root of a scene: creates nodes, adds components, sets the
// values the design sets, wires events. Hooks run once it returns.
using SceneBuilder = std::function<void(Node& root)>;

// The engine's scenes: registered builders, the loaded scenes in load order
// and the scene of the nodes kept across scenes. Loads and unloads requested
// during a frame complete at the start of the next one, in request order.
class SceneManager {
public:
    static constexpr std::string_view keptScenesName = "KeepAcrossScenes";

    SceneManager();
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const;

    // Throws std::invalid_argument for a name that was never registered.
    Operation LoadAdditive(const std::string& name);
    Operation Unload(const std::string& name);
    bool IsLoaded(const std::string& name) const;
    Scene* GetLoaded(const std::string& name) const;

    // Moves `node` out of its scene to a root of its own that no unload
    // touches. It keeps its components and state.
    void KeepAcrossScenes(Node& node);

    // The scene that takes nodes created by code: the earliest loaded scene
    // that is still loaded, nullptr while none is.
    Scene* activeScene() const;
    // A new, empty root node in the active scene, live at once (components
    // added to it awake right away). Throws std::logic_error when no scene
    // is loaded.
    Node& CreateNode(std::string name);
    // A new root node among the kept ones, which no unload touches.
    Node& CreateKeptNode(std::string name);
    Scene& keptScene() { return *m_kept; }

    // "Search/home/listenButton": the first name picks a root of a loaded
    // scene (or a kept node), the rest is looked up below it.
    Node* Find(std::string_view path) const;
    // The first active node of that name anywhere, depth first in search
    // order; for the few places that know a name but not where it lives.
    Node* FindByName(std::string_view name) const;

    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (Scene* scene : SearchOrder())
            for (Node* root : scene->roots())
                if (auto* found = root->GetComponentInChildren<T>(includeInactive))
                    return found;
        return nullptr;
    }

    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> found;
        for (Scene* scene : SearchOrder())
            for (Node* root : scene->roots())
                for (T* match : root->GetComponentsInChildren<T>(includeInactive))
                    found.push_back(match);
        return found;
    }

    // The loaded scenes in load order, then the kept nodes' scene.
    std::vector<Scene*> SearchOrder() const;

    // Frame phase: completes the loads and unloads requested before it.
    void RunDueOperations();
    // Engine shutdown: tears every scene down.
    void TearDownAll();

private:
    struct Request {
        bool load { true };
        std::string name;
        Operation operation;
    };

    static Node* FindActiveByName(Node& node, std::string_view name);
    void Load(Request& request);
    void UnloadNow(Request& request);

    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_loaded;
    std::unique_ptr<Scene> m_kept;
    std::vector<Request> m_requests;
};

} // namespace engine
