#pragma once

#include "platform/SystemServices.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct SystemServicesDesktopConfig {
    // Opens a web address in the user's browser (freedesktop.org utility).
    std::string urlOpener { "xdg-open" };
    // Opens the user's mail composer with a subject and a body, the desktop's
    // nearest thing to a share sheet.
    std::string shareComposer { "xdg-email" };
    // Told about every address handed to the opener and every share.
    SystemServicesListener listener;
};

// The real system services of a desktop: helper programs started directly
// (never through a shell, each value one argument), the screen saver held
// off through SDL, and the quit request kept for the frame loop.
class SystemServicesDesktop final : public SystemServices {
public:
    // Starts a program with these arguments (argv[0] is the program, looked
    // up in PATH) and returns its process id, or nothing when it could not be
    // started. Replaceable so tests can see the argument list.
    using Launcher = std::function<std::optional<pid_t>(const std::vector<std::string>& argv)>;

    explicit SystemServicesDesktop(SystemServicesDesktopConfig config = {}, Launcher launcher = SpawnProgram);
    ~SystemServicesDesktop() override;

    void OpenURL(std::string_view url) override;
    void SetClipboardText(std::string_view text) override;
    void Share(const ShareRequest& request) override;
    void Quit() override { m_quitRequested = true; }
    bool quitRequested() const override { return m_quitRequested; }
    void SetKeepScreenAwake(bool keepAwake) override;

    bool keepScreenAwake() const { return m_keepScreenAwake; }
    // Helpers started and not yet seen to end.
    std::size_t runningHelpers() const { return m_children.size(); }
    // Collects the helpers that have ended, logging those that failed.
    void ReapHelpers();

    static std::optional<pid_t> SpawnProgram(const std::vector<std::string>& argv);

private:
    void Launch(const std::vector<std::string>& argv, std::string_view what);

    SystemServicesDesktopConfig m_config;
    Launcher m_launcher;
    struct Child {
        pid_t pid { 0 };
        std::string what;
    };
    std::vector<Child> m_children;
    bool m_quitRequested { false };
    bool m_keepScreenAwake { false };
};

} // namespace platform
