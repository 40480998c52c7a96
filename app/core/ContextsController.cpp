#include "app/core/ContextsController.h"

#include "app/base/ArgumentNullError.h"
#include "app/base/ListExtensions.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/Log.h"

#include <stdexcept>

namespace quorin {

ContextsController::ContextsController(Manager& manager)
    : Controller(manager, typeid(ContextsController))
{
}

void ContextsController::AddContext(const std::string& name, std::shared_ptr<Context> context)
{
    if (!context)
        throw ArgumentNullError("context");
    std::lock_guard lock(_contextsLock);
    if (!_contexts.try_emplace(name, std::move(context)).second)
        throw std::invalid_argument(name + " is already saved in list");
}

void ContextsController::RemoveContext(const std::string& name)
{
    // Drops only the map's share: the current screen and the stack keep theirs, but ChangeContext
    // no longer accepts a removed context.
    std::lock_guard lock(_contextsLock);
    if (_contexts.erase(name) == 0)
        throw std::invalid_argument(name + " is not saved in list");
}

Context& ContextsController::GetContext(const std::string& contextName) const
{
    std::lock_guard lock(_contextsLock);
    const auto found = _contexts.find(contextName);
    if (found == _contexts.end())
        throw std::out_of_range("The given key '" + contextName + "' was not present in the contexts.");
    // The lock ends here, so the reference holds only as long as the map or another owner keeps
    // the context.
    return *found->second;
}

std::shared_ptr<Context> ContextsController::Lookup(const std::string& name) const
{
    std::lock_guard lock(_contextsLock);
    const auto found = _contexts.find(name);
    return found == _contexts.end() ? nullptr : found->second;
}

bool ContextsController::IsRegistered(const Context& context) const
{
    std::lock_guard lock(_contextsLock);
    for (const auto& [name, registered] : _contexts)
        if (registered.get() == &context)
            return true;
    return false;
}

void ContextsController::ChangeContext(const std::string& name, bool markCurrentAsPrevious)
{
    std::shared_ptr<Context> context = Lookup(name);
    if (!context)
        throw std::invalid_argument(name + " is not saved in list");
    // Lookup has released the lock by now; the other overload locks the same mutex, which is not
    // recursive, so holding it here would deadlock.
    ChangeContext(std::move(context), markCurrentAsPrevious);
}

void ContextsController::ChangeContext(std::shared_ptr<Context> newContext, bool markCurrentAsPrevious)
{
    // The checks come first so that a refused change leaves the current screen and the stack as
    // they were.
    if (!newContext)
        throw ArgumentNullError("newContext");
    if (!IsRegistered(*newContext))
        throw std::invalid_argument(newContext->ToString() + " is not saved in list");
    if (_currentContext) {
        if (_currentContext == newContext) {
            engine::LogWarning("you are trying to change to same context: " + newContext->ToString());
            return;
        }
        _currentContext->Exit();
        // With Search current and Descubre on the stack, going to Profile with true leaves
        // Descubre, Search; Back then takes Search and, passing false, leaves only Descubre.
        if (markCurrentAsPrevious)
            ListExtensions::Push(_previousContextsStack, _maxSavedPrevious, _currentContext);
    }
    // Set before Enter, so GetCurrent already gives the new screen while its scene starts loading.
    _currentContext = newContext;
    GoogleAnalyticsAccess::trackPage(
        GoogleAnalyticsAccess::getPageTypeFromString(newContext->getContextName()));
    newContext->Enter();
}

void ContextsController::SetPrevious()
{
    if (_currentContext)
        ListExtensions::Push(_previousContextsStack, _maxSavedPrevious, _currentContext);
}

Context* ContextsController::CheckPrevious() const
{
    return _previousContextsStack.empty() ? nullptr : _previousContextsStack.back().get();
}

// Removes the entry it returns, unlike CheckPrevious; an empty stack gives null.
std::shared_ptr<Context> ContextsController::GetPrevious()
{
    return ListExtensions::Pop(_previousContextsStack).value_or(nullptr);
}

bool ContextsController::Back()
{
    try {
        // An empty stack gives null, which ChangeContext refuses with ArgumentNullError before it
        // exits anything; other exceptions reach the caller.
        ChangeContext(GetPrevious(), false);
        return true;
    } catch (const ArgumentNullError& error) {
        engine::LogError(std::string("no more previous, Closing app \nprevious:") + error.what());
        return false;
    }
}

void ContextsController::SetContextAsPrevious(const std::string& context)
{
    std::shared_ptr<Context> registered = Lookup(context);
    if (!registered)
        throw std::invalid_argument(context + " is not saved in list");
    ListExtensions::Push(_previousContextsStack, _maxSavedPrevious, std::move(registered));
}

void ContextsController::DebugPreviousList() const
{
    ListExtensions::Debug(_previousContextsStack, "prev list",
        [](const std::shared_ptr<Context>& context) { return context->ToString(); });
}

} // namespace quorin
