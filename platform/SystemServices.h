#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// What the share sheet is handed: a subject line and a body.
struct ShareRequest {
    std::string subject;
    std::string text;

    bool operator==(const ShareRequest&) const = default;
};

// Who wants to know what the app handed to the system, such as a script
// driving the app: told after an address was accepted or a share was made.
struct SystemServicesListener {
    std::function<void(std::string_view url)> openedUrl;
    std::function<void(const ShareRequest& request)> shared;
};

// The things the app asks of the operating system: open a web page, share a
// text, end the app, keep the screen on. Used from the main thread; nothing
// here blocks or throws to the caller, failures are logged.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // Only web addresses (http, https) are handed on; anything else is
    // refused with a log line, since a link comes from the service.
    virtual void OpenURL(std::string_view url) = 0;
    virtual void Share(const ShareRequest& request) = 0;
    // What "copy link" puts on the system's clipboard.
    virtual void SetClipboardText(std::string_view text) = 0;

    // Asks the app to end: the frame loop stops after the current frame and
    // the program exits cleanly.
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;

    virtual void SetKeepScreenAwake(bool keepAwake) = 0;
};

// Whether `url` is an absolute http or https address with a host and no
// blanks or control characters: the only kind of address handed to the
// system's opener.
bool IsWebAddress(std::string_view url);

} // namespace platform
