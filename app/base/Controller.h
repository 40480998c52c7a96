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

private:
    Manager& m_manager;
    const std::type_info& m_registeredType;
};

} // namespace quorin
