/*
 * Passes the hub's own type to the Controller base.
 */
#include "app/base/PopUpsController.h"

namespace quorin {

PopUpsController::PopUpsController(Manager& manager)
    : Controller(manager, typeid(PopUpsController))
{
}

} // namespace quorin
