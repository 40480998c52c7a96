/*
 * Maps controller types to pointers it does not own. Each method here holds the one mutex for its
 * whole body; the mutex is not recursive, so these methods must not call each other.
 */
#include "app/base/Manager.h"

#include "app/base/ClassName.h"

#include <stdexcept>

namespace quorin {
void Manager::AddController(const std::type_info& controllerType, Controller* newController)
{
    std::lock_guard lock(_lock);
    _controllers.try_emplace(std::type_index(controllerType), newController);
}

void Manager::RemoveController(const std::type_info& controllerType)
{
    std::lock_guard lock(_lock);
    _controllers.erase(std::type_index(controllerType));
}

Controller& Manager::GetController(const std::type_info& controllerType) const
{
    std::lock_guard lock(_lock);
    if (_controllers.empty())
        throw std::out_of_range("NO EXIST ANY ATTACHED CONTROLLER");
    const auto found = _controllers.find(std::type_index(controllerType));
    if (found == _controllers.end())
        throw std::out_of_range(ClassName(controllerType) + " IS NOT AN ATTACHED CONTROLLER");
    // The lock ends on return: it guards the map, not the controller, which must outlive the
    // caller's use.
    return *found->second;
}

Controller* Manager::FindController(const std::type_info& controllerType) const
{
    std::lock_guard lock(_lock);
    const auto found = _controllers.find(std::type_index(controllerType));
    return found == _controllers.end() ? nullptr : found->second;
}

ControllerMap Manager::GetControllers() const
{
    std::lock_guard lock(_lock);
    // The copy is made before the lock is released, so callers can search it while others
    // register.
    return _controllers;
}

} // namespace quorin
