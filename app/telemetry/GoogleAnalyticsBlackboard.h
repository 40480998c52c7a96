#pragma once

#include "engine/Component.h"

namespace quorin {

// Marks where the analytics components sit in the scene; no behaviour.
class GoogleAnalyticsBlackboard final : public engine::Component { };

} // namespace quorin
