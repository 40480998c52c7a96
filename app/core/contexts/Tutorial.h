#pragma once

#include "app/base/Context.h"

namespace quorin {

class Tutorial final : public Context {
public:
    Tutorial()
        : Context("UI/Tutorial")
    {
    }
};

} // namespace quorin
