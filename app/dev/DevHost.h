#pragma once

namespace quorin {

class NetworkController;
class ProfileController;
class SearchEngine;

// What the developer screen needs from the app's root, which sits above
// it: the controllers, the search engine, the "Debug" context's state and
// the manager's clearing of the user data. The root installs one for as
// long as it lives.
class DevHost {
public:
    virtual ~DevHost() = default;

    // Throws std::logic_error while no root is installed.
    static DevHost& Current();
    static DevHost* TryCurrent();
    static void Install(DevHost* host);

    virtual NetworkController& network() = 0;
    virtual ProfileController& profile() = 0;
    virtual SearchEngine* searchEngine() = 0;
    // The "Debug" context's `currentState`: which environment slot and
    // service are in use (Pre when true).
    virtual void SetPreProduction(bool preProduction) = 0;
    virtual bool IsPreProduction() = 0;
    // The "Debug" context's `showTime`.
    virtual void SetShowTime(bool shown) = 0;
    virtual bool IsShowTime() = 0;
    // Logout, user key and recognition session forgotten.
    virtual void ClearUserData() = 0;
};

} // namespace quorin
