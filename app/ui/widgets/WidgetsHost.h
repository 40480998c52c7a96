#pragma once

#include "app/base/Installed.h"

namespace quorin {

class BottomBarController;

// What the widgets need from the app's root, which sits above them: a
// place for the bottom bar to store itself when it is made, so that the
// root and the screens can move it. The root installs one for as long as
// it lives.
class WidgetsHost : public Installed<WidgetsHost> {
public:
    virtual ~WidgetsHost() = default;

    virtual void SetBottomBar(BottomBarController& bar) = 0;
};

} // namespace quorin
