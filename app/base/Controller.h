#pragma once

#include <typeinfo>

namespace quorin {

class Manager;

// Base of the controllers. A controller registers itself with its manager
// when made, under the type its constructor names (its own class), and
// leaves the registry when it goes.
class Controller {
public:
    virtual ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

protected:
    Controller(Manager& manager, const std::type_info& ownType);

    // The registry this controller is in: the way to the other controllers
    // that does not create the application manager when it is gone or not
    // finished yet.
    Manager& manager() const { return m_manager; }

private:
    Manager& m_manager;
    const std::type_info& m_registeredType;
};

} // namespace quorin
