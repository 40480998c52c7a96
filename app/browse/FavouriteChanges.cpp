#include "app/browse/FavouriteChanges.h"

#include "app/base/ProcessReset.h"

namespace quorin {

engine::Event<std::string, bool>& FavouriteChanges::onChanged()
{
    static engine::Event<std::string, bool> event;
    return event;
}

namespace {

// Listeners of one run's views must not hear the next run's changes.
const ProcessReset forgetListeners { "FavouriteChanges", [] { FavouriteChanges::onChanged().Clear(); } };

} // namespace

} // namespace quorin
