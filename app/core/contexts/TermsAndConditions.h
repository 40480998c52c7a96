#pragma once

#include "app/base/Context.h"

namespace quorin {

class TermsAndConditions final : public Context {
public:
    TermsAndConditions()
        : Context("UI/TermsAndConditions")
    {
    }
};

} // namespace quorin
