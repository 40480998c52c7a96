#pragma once

#include "app/AppRequestContext.h"
#include "app/base/PlatformServices.h"

namespace quorin {

// The process-wide state of the system (the manager and its controllers,
// the persisted environment in memory, the start-up flags, the response
// cache, the installed platform services) belongs to one running app. The
// scope sets it up for the app's services and clears it all (every owner's
// ProcessReset) before the app starts and when it goes, so that tests can
// run one app after another in one process.
//
// It must end after the engine (whose teardown still reaches the manager)
// and before the services it installed.
class ProcessScope {
public:
    explicit ProcessScope(PlatformServices& services);
    ~ProcessScope();
    ProcessScope(const ProcessScope&) = delete;
    ProcessScope& operator=(const ProcessScope&) = delete;

private:
    // Requests are prepared against it from the manager's first moment on.
    AppRequestContext m_requestContext;
};

} // namespace quorin
