#pragma once

#include "app/base/Context.h"

namespace quorin {

class Favourites final : public Context {
public:
    Favourites()
        : Context("UI/Favourites")
    {
    }

    // Saved when the favourites list goes and restored when it is rebuilt;
    // 1 is the start of the list.
    double currentNormalizedScrollValue { 1.0 };
};

} // namespace quorin
