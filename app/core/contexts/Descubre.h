#pragma once

#include "app/base/Context.h"

namespace quorin {

class Descubre final : public Context {
public:
    Descubre()
        : Context("UI/Descubre")
    {
    }
};

} // namespace quorin
