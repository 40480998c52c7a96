#include "app/base/Controller.h"

#include "app/base/Manager.h"

namespace quorin {

Controller::Controller(Manager& manager, const std::type_info& ownType)
    : m_manager(manager)
    , m_registeredType(ownType)
{
    m_manager.AddController(ownType, this);
}

Controller::~Controller()
{
    // Only its own entry: a later controller of the same type may hold none.
    const ControllerMap controllers = m_manager.GetControllers();
    const auto found = controllers.find(std::type_index(m_registeredType));
    if (found != controllers.end() && found->second == this)
        m_manager.RemoveController(m_registeredType);
}

} // namespace quorin
