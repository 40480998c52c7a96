#pragma once

#include "app/base/Context.h"

namespace quorin {

class Search final : public Context {
public:
    Search()
        : Context("UI/Search")
    {
    }
};

} // namespace quorin
