#pragma once

#include "app/base/Installed.h"

#include <string>

namespace quorin {

class ChangeContextSubject;
class Context;

// Screen navigation as the folders below the app's root see it: open a
// screen by name, go back, the screen that is open and the broadcast of its
// changes. The root installs one for as long as it lives.
class Navigation : public Installed<Navigation> {
public:
    virtual ~Navigation() = default;

    // "ProductPage" and "MediaInfo" open above the current screen; "Profile"
    // without a login opens "Guest". Throws std::invalid_argument
    // name + " is not saved in list" for an unknown name.
    virtual void ChangeContext(std::string name) = 0;
    // Closes an open overlay, or goes to the previous screen, or, with
    // nowhere to go, quits the app.
    virtual void Back() = 0;
    // Null until the first screen opens.
    virtual Context* CurrentContext() = 0;
    // Tells the context observers of every change; null while the app's
    // first scene has not made it.
    virtual ChangeContextSubject* ContextBroadcast() = 0;
};

} // namespace quorin
