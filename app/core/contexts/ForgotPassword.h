#pragma once

#include "app/base/Context.h"

namespace quorin {

class ForgotPassword final : public Context {
public:
    ForgotPassword()
        : Context("UI/ForgotPassword")
    {
    }
};

} // namespace quorin
