#pragma once

#include "app/base/Installed.h"

namespace quorin {

class NetworkController;

// What the texts and the language selector need from the app's root, which
// sits above them: the network controller that fetches texts and reloads
// the session. The root installs one for as long as it lives.
class L10nHost : public Installed<L10nHost> {
public:
    virtual ~L10nHost() = default;

    virtual NetworkController& network() = 0;
};

} // namespace quorin
