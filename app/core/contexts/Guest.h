#pragma once

#include "app/base/Context.h"

namespace quorin {

class Guest final : public Context {
public:
    Guest()
        : Context("UI/Guest")
    {
    }
};

} // namespace quorin
