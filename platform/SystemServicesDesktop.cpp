/*
 * Hands web addresses and shares to helper programs, and reaches the clipboard and the screen
 * saver through SDL. OpenURL and Share first collect helpers that have ended, then start a new one
 * through Launch, which records its process id, and then tell the listener. No call waits for a
 * helper to finish, so a helper's failure is logged only by a later ReapHelpers.
 */
#include "platform/SystemServicesDesktop.h"

#include "engine/Log.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. Passing it on gives the helper our environment.
extern char** environ;

namespace platform {

SystemServicesDesktop::SystemServicesDesktop(SystemServicesDesktopConfig config, Launcher launcher)
    : m_config(std::move(config))
    , m_launcher(std::move(launcher))
{
}

SystemServicesDesktop::~SystemServicesDesktop()
{
    // A last look that does not block: helpers still running are neither waited for nor stopped.
    ReapHelpers();
}

std::optional<pid_t> SystemServicesDesktop::SpawnProgram(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return std::nullopt;
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    // The cast only fits the C signature; posix_spawnp does not change the strings. The pointers
    // refer into argv, which outlives the call.
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // The list must end with a null pointer, hence the extra place reserved above.
    arguments.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int error = ::posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
    if (error != 0) {
        engine::LogError("could not start " + argv[0] + ": " + std::strerror(error));
        return std::nullopt;
    }
    return pid;
}

void SystemServicesDesktop::OpenURL(std::string_view url)
{
    // An ended child stays a zombie until it is waited for, so each new request clears the earlier
    // ones.
    ReapHelpers();
    if (!IsWebAddress(url)) {
        engine::LogWarning(
            "not opening \"" + std::string(url) + "\": only http and https addresses are opened");
        return;
    }
    Launch({ m_config.urlOpener, std::string(url) }, "opening " + std::string(url));
    if (m_config.listener.openedUrl)
        m_config.listener.openedUrl(url);
}

void SystemServicesDesktop::Share(const ShareRequest& request)
{
    ReapHelpers();
    // Each value follows its option, so a text that starts with a dash is
    // still taken as that value.
    Launch({ m_config.shareComposer, "--utf8", "--subject", request.subject, "--body", request.text },
        "sharing \"" + request.subject + "\"");
    if (m_config.listener.shared)
        m_config.listener.shared(request);
}

void SystemServicesDesktop::Launch(const std::vector<std::string>& argv, std::string_view what)
{
    if (auto pid = m_launcher(argv))
        m_children.push_back({ *pid, std::string(what) });
    else
        engine::LogError(std::string(what) + " failed: " + argv[0] + " could not be started");
}

void SystemServicesDesktop::ReapHelpers()
{
    std::erase_if(m_children, [](const Child& child) {
        // Zero or less would wait for other children than our helper.
        if (child.pid <= 0)
            return true;
        int status = 0;
        const pid_t reaped = ::waitpid(child.pid, &status, WNOHANG);
        // With WNOHANG, zero means the helper is still running, so it stays in the list.
        if (reaped == 0)
            return false;
        // A helper ended by a signal has no exit status and is logged as -1; one that exits with 3
        // is logged as 3. When waitpid itself fails, the entry is dropped without a warning.
        if (reaped == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            engine::LogWarning(child.what + " failed: the helper program ended with status "
                + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
        return true;
    });
}

void SystemServicesDesktop::SetClipboardText(std::string_view text)
{
    // The clipboard belongs to the window system: without a window there is
    // none to write to.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        engine::LogWarning("no clipboard without a window: the link was not copied");
        return;
    }
    // SDL needs a text ending in a null character, which a string_view does not promise, hence the
    // copy.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
        engine::LogError(std::string("copying the link failed: ") + SDL_GetError());
}

void SystemServicesDesktop::SetKeepScreenAwake(bool keepAwake)
{
    m_keepScreenAwake = keepAwake;
    // The hint covers a window opened later; a running video system is told
    // at once.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, keepAwake ? "0" : "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

} // namespace platform
