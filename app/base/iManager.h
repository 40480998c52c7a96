/*
 * Declares the interface for finding controllers by run-time type. The map stores raw pointers and
 * so owns no controller.
 */
#pragma once

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace quorin {

class Controller;

using ControllerMap = std::unordered_map<std::type_index, Controller*>;

// A registry of controllers by their run-time type.
class iManager {
public:
    virtual ~iManager() = default;

    virtual void AddController(const std::type_info& controllerType, Controller* newController) = 0;
    virtual void RemoveController(const std::type_info& controllerType) = 0;
    // Returns a reference, so a missing type cannot be reported as null.
    virtual Controller& GetController(const std::type_info& controllerType) const = 0;
    virtual ControllerMap GetControllers() const = 0;
};

} // namespace quorin
