#pragma once

#include "app/base/PlatformServices.h"

namespace quorin {

// The platform services of the running app, for the process-wide parts of
// the system (the static classes and the singletons) that nobody hands them
// to. The app installs its services for as long as it runs.
class Services {
public:
    // Throws std::logic_error when no app has installed its services.
    static PlatformServices& Current();
    static PlatformServices* TryCurrent();

    static void Install(PlatformServices* services);
};

} // namespace quorin
