#pragma once

#include "app/base/Context.h"
#include "app/base/Controller.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorin {

// The screens by name, the current one, and a bounded stack of the previous
// ones for going back. Switching unloads the old screen's scene and loads
// the new one's; both complete on later frames.
class ContextsController final : public Controller {
public:
    explicit ContextsController(Manager& manager);

    // Throws std::invalid_argument name + " is already saved in list".
    void AddContext(const std::string& name, std::shared_ptr<Context> context);
    // Throws std::invalid_argument name + " is not saved in list".
    void RemoveContext(const std::string& name);
    // Throws std::out_of_range for a name that is not registered.
    Context& GetContext(const std::string& contextName) const;
    // The same, as the screen's own class; std::bad_cast when it is another.
    template <class T> T& GetContext(const std::string& contextName) const
    {
        return dynamic_cast<T&>(GetContext(contextName));
    }

    // Throws std::invalid_argument name + " is not saved in list".
    void ChangeContext(const std::string& name, bool markCurrentAsPrevious);
    // Throws ArgumentNullError without a context, and std::invalid_argument
    // "{class} is not saved in list" for one that is not registered.
    // Switching to the current context only logs a warning.
    void ChangeContext(std::shared_ptr<Context> newContext, bool markCurrentAsPrevious);
    Context* GetCurrent() const { return _currentContext.get(); }

    void SetMaxPrevious(int maxSavedPrevious) { _maxSavedPrevious = maxSavedPrevious; }
    void SetPrevious();
    Context* CheckPrevious() const;
    std::shared_ptr<Context> GetPrevious();
    // Switches to the previous screen. False when there is none (the stack
    // is empty), after logging why.
    bool Back();
    void SetContextAsPrevious(const std::string& context);
    void DebugPreviousList() const;
    // Oldest first; the last entry is where Back goes.
    const std::vector<std::shared_ptr<Context>>& previousContexts() const { return _previousContextsStack; }

    const std::string& getMediaTitle() const { return media_title; }
    void setMediaTitle(std::string title) { media_title = std::move(title); }

private:
    std::shared_ptr<Context> Lookup(const std::string& name) const;
    bool IsRegistered(const Context& context) const;

    mutable std::mutex _contextsLock;
    std::map<std::string, std::shared_ptr<Context>> _contexts;
    std::shared_ptr<Context> _currentContext;
    int _maxSavedPrevious { 10 };
    // The title of the media last shown in a catalogue header.
    std::string media_title;
    std::vector<std::shared_ptr<Context>> _previousContextsStack;
};

} // namespace quorin
