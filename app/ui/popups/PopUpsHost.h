#pragma once

#include "app/base/Installed.h"

namespace quorin {

class PopUpsController;
class SearchEngine;

// What the pop-up views need from the app's root, which sits above them:
// the pop-up hub whose events they answer and the search engine a failed
// search's pop-up restarts. The root installs one for as long as it lives.
class PopUpsHost : public Installed<PopUpsHost> {
public:
    virtual ~PopUpsHost() = default;

    virtual PopUpsController& popUps() = 0;
    // Null while the app's first scene has not made it.
    virtual SearchEngine* searchEngine() = 0;
};

} // namespace quorin
