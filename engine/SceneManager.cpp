/*
 * Queues scene loads and unloads and carries them out when RunDueOperations is called, completing
 * the Operation each caller was given. A load runs the registered builder on a root that belongs
 * to no scene yet, then lists the scene and adopts the root, which starts its components. Kept
 * nodes live in a separate scene outside the loaded list, so unloading by name cannot reach them.
 * Lookups go through the loaded scenes first and the kept scene last.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"

#include <stdexcept>
#include <utility>

namespace engine {

SceneManager::SceneManager()
    : m_kept(std::make_unique<Scene>(std::string(keptScenesName)))
{
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder)
{
    if (!builder)
        throw std::invalid_argument("Scenes::Register: empty builder for scene \"" + name + "\"");
    // Registering a name again replaces its earlier builder.
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const
{
    return m_builders.contains(name);
}

Operation SceneManager::LoadAdditive(const std::string& name)
{
    if (!IsRegistered(name))
        throw std::invalid_argument("scene \"" + name + "\" is not registered");
    // The queued request and the returned Operation share one state, so completing the first is
    // seen through the second.
    Request request { true, name, Operation {} };
    m_requests.push_back(request);
    return request.operation;
}

Operation SceneManager::Unload(const std::string& name)
{
    // The name is not checked here; if no such scene is loaded when the request runs, it logs a
    // warning and still completes.
    Request request { false, name, Operation {} };
    m_requests.push_back(request);
    return request.operation;
}

bool SceneManager::IsLoaded(const std::string& name) const
{
    return GetLoaded(name) != nullptr;
}

Scene* SceneManager::GetLoaded(const std::string& name) const
{
    for (const auto& scene : m_loaded)
        if (scene->name() == name)
            return scene.get();
    return nullptr;
}

void SceneManager::RunDueOperations()
{
    // Requests made while these run (from a builder or an Awake) wait for
    // the next frame, like any other.
    for (auto& request : std::exchange(m_requests, {})) {
        if (request.load)
            Load(request);
        else
            UnloadNow(request);
    }
}

void SceneManager::Load(Request& request)
{
    // Tested when the request runs, not when it is made: two loads of one scene requested in the
    // same frame are both queued, and the second ends here.
    if (IsLoaded(request.name)) {
        LogWarning("scene \"" + request.name + "\" is already loaded; not loading it twice");
        request.operation.Complete();
        return;
    }
    // A copy: the builder may register scenes.
    const SceneBuilder builder = m_builders.at(request.name);
    // The root stays outside any scene while the builder fills it, so a builder that throws leaves
    // no entry in m_loaded and the partial tree is deleted on return.
    auto root = std::make_unique<Node>(request.name);
    // A screen fills the canvas unless its builder places its root otherwise.
    root->rect().anchorMin = { 0.0f, 0.0f };
    root->rect().anchorMax = { 1.0f, 1.0f };
    try {
        builder(*root);
    } catch (const std::exception& e) {
        LogError("scene \"" + request.name + "\" failed to build: " + e.what());
        request.operation.Fail(std::current_exception());
        return;
    } catch (...) {
        LogError("scene \"" + request.name + "\" failed to build");
        request.operation.Fail(std::current_exception());
        return;
    }
    // Listed before its root is adopted, so hooks that run during adoption can already find the
    // scene by name.
    m_loaded.push_back(std::make_unique<Scene>(request.name));
    m_loaded.back()->AdoptRoot(std::move(root));
    request.operation.Complete();
}

void SceneManager::UnloadNow(Request& request)
{
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        if ((*it)->name() != request.name)
            continue;
        // Out of the list first: hooks that run while it goes see it as
        // unloaded and cannot find its objects.
        std::unique_ptr<Scene> scene = std::move(*it);
        m_loaded.erase(it);
        // Runs while the local pointer still owns the scene, which is deleted only after the
        // waiters have been resumed.
        scene->TearDown();
        request.operation.Complete();
        return;
    }
    LogWarning("scene \"" + request.name + "\" is not loaded; nothing to unload");
    request.operation.Complete();
}

void SceneManager::KeepAcrossScenes(Node& node)
{
    // Also guarantees that node.scene() is not null, which the detach below depends on.
    if (!node.inWorld())
        throw std::logic_error("KeepAcrossScenes: '" + node.name() + "' is not in a loaded scene");
    // Only a root of the kept scene is left alone; a child of a kept node is still moved out to
    // become a root itself.
    if (node.scene() == m_kept.get() && !node.parent())
        return;
    std::unique_ptr<Node> owned
        = node.parent() ? node.parent()->DetachChild(node) : node.scene()->DetachRoot(node);
    m_kept->AdoptRoot(std::move(owned));
}

Scene* SceneManager::activeScene() const
{
    return m_loaded.empty() ? nullptr : m_loaded.front().get();
}

Node& SceneManager::CreateNode(std::string name)
{
    Scene* scene = activeScene();
    if (!scene)
        throw std::logic_error("no scene is loaded to hold the new node '" + name + "'");
    return scene->AdoptRoot(std::make_unique<Node>(std::move(name)));
}

Node& SceneManager::CreateKeptNode(std::string name)
{
    return m_kept->AdoptRoot(std::make_unique<Node>(std::move(name)));
}

Node* SceneManager::Find(std::string_view path) const
{
    if (path.empty())
        return nullptr;
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Scene* scene : SearchOrder()) {
        for (Node* root : scene->roots()) {
            if (root->name() != first)
                continue;
            if (slash == std::string_view::npos)
                return root;
            // A miss goes on to the next root, so several roots may share a first name. For
            // "Search/home/listenButton", each root called "Search" is asked for
            // "home/listenButton" until one has it.
            if (Node* found = root->Find(path.substr(slash + 1)))
                return found;
        }
    }
    return nullptr;
}

Node* SceneManager::FindByName(std::string_view name) const
{
    for (Scene* scene : SearchOrder())
        for (Node* root : scene->roots())
            if (Node* found = FindActiveByName(*root, name))
                return found;
    return nullptr;
}

Node* SceneManager::FindActiveByName(Node& node, std::string_view name)
{
    // An inactive node rules out its whole subtree, since nothing below it can be active.
    if (!node.activeInHierarchy())
        return nullptr;
    if (node.name() == name)
        return &node;
    for (Node* child : node.children())
        if (Node* found = FindActiveByName(*child, name))
            return found;
    return nullptr;
}

std::vector<Scene*> SceneManager::SearchOrder() const
{
    std::vector<Scene*> order;
    order.reserve(m_loaded.size() + 1);
    for (const auto& scene : m_loaded)
        order.push_back(scene.get());
    // Last, so that a loaded scene wins when a kept node has the same name.
    order.push_back(m_kept.get());
    return order;
}

void SceneManager::TearDownAll()
{
    m_requests.clear();
    // Tears down the latest loaded scene first and the kept nodes after all of them. Each scene
    // leaves the list before its teardown, as in a normal unload, so lookups from its hooks no
    // longer find it.
    while (!m_loaded.empty()) {
        std::unique_ptr<Scene> scene = std::move(m_loaded.back());
        m_loaded.pop_back();
        scene->TearDown();
    }
    m_kept->TearDown();
}

} // namespace engine
