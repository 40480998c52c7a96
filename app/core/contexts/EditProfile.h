#pragma once

#include "app/base/Context.h"

namespace quorin {

class EditProfile final : public Context {
public:
    EditProfile()
        : Context("UI/EditProfile")
    {
    }
};

} // namespace quorin
