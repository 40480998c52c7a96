#pragma once

#include "app/base/BaseSubject.h"
#include "app/base/ChangeContextObserver.h"

namespace quorin {

// Tells the context observers (the bottom bar, the pop-up view) that the
// current screen changed.
class ChangeContextSubject final : public BaseSubject<ChangeContextObserver> { };

} // namespace quorin
