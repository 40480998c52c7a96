#pragma once

#include "engine/Vec2.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// A journey: what a user does and expects to see, one command a line. The
// commands and their arguments (TEXT and NAME may be written in double
// quotes to hold spaces; SECONDS default to 10 where they are optional):
//   wait-screen NAME [SECONDS]   until the current screen is NAME
//   wait-text TEXT [SECONDS]     until a visible label contains TEXT
//   wait-event NAME [SECONDS]    until the event stream has written one more
//                                event NAME than earlier wait-events took
//   expect-text TEXT             a visible label contains TEXT now
//   expect-no-text TEXT          no visible label contains TEXT now
//   tap TEXT                     the centre of a visible label containing TEXT,
//                                once one shows (10 s at most)
//   tap-node NAME                the centre of a visible node named NAME, the same way
//   type TEXT                    into the focused input field
//   back                         the back key
//   wait SECONDS
//   drag X1 Y1 X2 Y2 [SECONDS]   canvas units, origin at the top left
//   screenshot FILE
//   mic SPEC                     another microphone, as --mic SPEC
//   service stop|start           stops the embedded service, or starts it
//                                again on the same address
//   push TEXT                    a push message to this installation, through
//                                the embedded service
//   quit
// A '#' at the start of a word, outside quotes, starts a comment.
enum class ScriptVerb {
    WaitScreen,
    WaitText,
    WaitEvent,
    ExpectText,
    ExpectNoText,
    Tap,
    TapNode,
    Type,
    Back,
    Wait,
    Drag,
    Screenshot,
    Microphone,
    Service,
    Push,
    Quit
};

struct ScriptCommand {
    // Counted from 1, as an editor shows it.
    int line { 0 };
    ScriptVerb verb { ScriptVerb::Quit };
    // The command as written, for messages.
    std::string name;
    // TEXT, NAME or FILE.
    std::string text;
    // How long a wait or a drag lasts, or how long a wait-* waits at most.
    double seconds { 0 };
    // A drag's ends, canvas units from the top left.
    engine::Vec2 from {};
    engine::Vec2 to {};
};

struct Script {
    // Where it was read from; the picture of a failure is saved beside it.
    std::filesystem::path file;
    std::vector<ScriptCommand> commands;
};

// What went wrong on a line of a script, read or played:
// "script line N: <command>: <why>".
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, std::string_view command, std::string_view why);

    int line() const { return m_line; }

private:
    int m_line;
};

// Seconds wait-screen and wait-text wait when the script does not say.
inline constexpr double defaultScriptWaitSeconds = 10;
// Seconds a drag lasts when the script does not say: a brisk swipe.
inline constexpr double defaultDragSeconds = 0.25;

// The words of one line: blanks separate them, double quotes keep blanks
// (and '#') inside a word, and inside quotes \" and \\ stand for " and \.
// Throws ScriptError for an unclosed quote.
std::vector<std::string> SplitScriptLine(std::string_view line, int lineNumber);

// Reads every line, so that a mistake anywhere is found before the app
// runs. Throws ScriptError for an unknown command, a wrong number of
// arguments or an argument that is not what the command takes.
Script ParseScript(std::string_view text, std::filesystem::path file = {});
// Throws std::runtime_error when the file cannot be read.
Script LoadScript(const std::filesystem::path& file);

} // namespace quorin
