#pragma once

#include "app/base/Context.h"

namespace quorin {

class CreateProfile final : public Context {
public:
    CreateProfile()
        : Context("UI/CreateProfile")
    {
    }
};

} // namespace quorin
