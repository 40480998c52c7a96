#pragma once

#include "app/base/Context.h"

namespace quorin {

class CompleteProfile final : public Context {
public:
    CompleteProfile()
        : Context("UI/CompleteProfile")
    {
    }
};

} // namespace quorin
