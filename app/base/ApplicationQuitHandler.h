#pragma once

namespace quorin {

// A component that wants to know when the app quits implements this; the
// app calls it on every such component of the loaded scenes, once, as the
// app ends (back with nowhere to go, a stop signal, the platform closing
// it).
class ApplicationQuitHandler {
public:
    virtual void OnApplicationQuit() = 0;

protected:
    ~ApplicationQuitHandler() = default;
};

} // namespace quorin
