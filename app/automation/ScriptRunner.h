#pragma once

#include "app/automation/Script.h"

#include "engine/Vec2.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {
class InputRouter;
} // namespace engine

namespace quorin {

// What a script plays against.
struct ScriptHost {
    // Taps, drags, text and the back key go in here, as the window's do.
    engine::InputRouter& input;
    // The name of the screen the user is on; "" before the first.
    std::function<std::string()> currentScreen;
    // Saves what the screen shows as a PNG; throws std::runtime_error when
    // it cannot.
    std::function<void(const std::filesystem::path&)> screenshot;
    // Puts another microphone in place (a --mic SPEC); throws
    // std::invalid_argument or std::runtime_error saying why it cannot.
    std::function<void(const std::string&)> microphone;
    // How many events of a name the event stream has written; nothing when
    // the run writes no stream.
    std::function<std::optional<int>(const std::string&)> eventsWritten;
    // Acts on the service the app talks to: "start", "stop" or
    // "expire-sessions"; throws std::runtime_error saying why it cannot.
    std::function<void(const std::string&)> service;
    // Sends TEXT as a push message to this installation: false while the
    // app has no registration token yet; throws std::runtime_error saying
    // why it cannot send at all.
    std::function<bool(const std::string&)> push;
};

// Plays a script between the frames of a running app, on the engine's real
// time, so the app runs as it does for a user while the script waits. A tap
// waits, as a user would, up to 10 s for what it taps to show. Input
// commands hand their gesture over between frames (a drag over the frames
// its seconds last) and let one more frame pass before the next command,
// so that what follows sees their effect.
//
// A command that fails ends the run: failure() says
// "script line N: <command>: <why>" and a picture of the screen is saved
// beside the script as FILE.fail.png.
class ScriptRunner {
public:
    enum class State { Running, Finished, Failed };

    ScriptRunner(Script script, ScriptHost host);

    // Called before the first frame and after each: plays commands until one
    // has to wait for later frames or the script ends.
    State Advance();

    // The app stopped running frames: fails the step under way with `why`.
    // A last step whose gesture was delivered (a back key that quits the
    // app) has done all it could and finishes the script.
    void Abort(const std::string& why);

    State state() const { return m_state; }
    const std::string& failure() const { return m_failure; }
    // Where the picture of the failure went; empty when none could be saved.
    const std::filesystem::path& failureScreenshot() const { return m_failureScreenshot; }

private:
    enum class Progress { Done, Waiting };

    Progress Play(const ScriptCommand& command);
    Progress WaitScreen(const ScriptCommand& command);
    Progress WaitText(const ScriptCommand& command);
    Progress WaitEvent(const ScriptCommand& command);
    void ExpectText(const ScriptCommand& command, bool shown);
    Progress Tap(engine::Vec2 point);
    Progress Type(const ScriptCommand& command);
    Progress Back();
    Progress Drag(const ScriptCommand& command);
    Progress Push(const ScriptCommand& command);
    void Fail(const ScriptCommand& command, const std::string& why);

    // The centre of the first visible label containing the text (tap), or
    // of the first visible node with the name (tap-node); nothing while it
    // does not show yet; fails the command once it has not shown in time.
    std::optional<engine::Vec2> TapTarget(const ScriptCommand& command) const;
    // A script's point (origin top left) on the canvas (origin bottom left).
    engine::Vec2 CanvasPoint(engine::Vec2 scriptPoint, const char* which) const;
    double Elapsed() const;

    Script m_script;
    ScriptHost m_host;
    State m_state { State::Running };
    std::size_t m_next { 0 };
    // The current command's progress.
    bool m_started { false };
    double m_startedAt { 0 };
    int m_phase { 0 };
    // The step's input was handed over; only its frame to take effect is left.
    bool m_delivered { false };
    std::string m_failure;
    std::filesystem::path m_failureScreenshot;
    // Events of each name that wait-event commands have already taken.
    std::map<std::string, int> m_eventsTaken;
};

} // namespace quorin
