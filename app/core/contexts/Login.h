#pragma once

#include "app/base/Context.h"

namespace quorin {

class Login final : public Context {
public:
    Login()
        : Context("UI/Login")
    {
    }
};

} // namespace quorin
