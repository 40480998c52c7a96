#pragma once

#include "app/base/iManager.h"

#include <mutex>

namespace quorin {

// The controller registry. It refers to its controllers; whoever made them
// owns them (the application manager keeps them in its fields). Safe to use
// from any thread.
class Manager : public iManager {
public:
    Manager() = default;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // A second controller of a type already present is ignored.
    void AddController(const std::type_info& controllerType, Controller* newController) override;
    void RemoveController(const std::type_info& controllerType) override;
    // Throws std::out_of_range "NO EXIST ANY ATTACHED CONTROLLER" on an empty
    // registry, and the type's name + " IS NOT AN ATTACHED CONTROLLER" for a
    // type that is not there.
    Controller& GetController(const std::type_info& controllerType) const override;
    // A copy of the map as it is now.
    ControllerMap GetControllers() const override;

    template <class T> T& GetController() const { return static_cast<T&>(GetController(typeid(T))); }
    // Nullptr while no controller of the type is attached.
    template <class T> T* FindController() const { return static_cast<T*>(FindController(typeid(T))); }
    Controller* FindController(const std::type_info& controllerType) const;

private:
    mutable std::mutex _lock;
    ControllerMap _controllers;
};

} // namespace quorin
