/*
 * Decides where an exception that escapes a routine goes: a nested routine keeps it for the one
 * awaiting it, while a routine with no continuation logs it and ends.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/DestroyedObject.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TypeName.h"

#include <string>

namespace engine {

void Routine::promise_type::unhandled_exception()
{
    if (continuation) {
        error = std::current_exception();
        return;
    }
    std::string where
        = owner ? TypeName(typeid(*owner)) + " on '" + owner->node().path() + "'" : "a component";
    // Rethrows the exception being handled, so that the catch clauses can sort it by type.
    try {
        throw;
    } catch (const DestroyedObject& e) {
        // The object it worked on went away: the routine simply ends.
        LogWarning("routine of " + where + " ended: " + e.what());
    } catch (const std::exception& e) {
        LogError("routine of " + where + " failed: " + e.what());
    } catch (...) {
        LogError("routine of " + where + " failed with an unknown exception");
    }
}

} // namespace engine
