/*
 * Plays a parsed script one command at a time against a running app, polled between frames instead
 * of sleeping. Advance hands the command at m_next to Play, which answers Done to move on at once
 * or Waiting to be called again with the same command on the next frame. m_startedAt, m_phase and
 * m_delivered carry that command's progress between calls and are reset when the next one starts.
 * Checks read a fresh ScreenQuery, and gestures go to the host's InputRouter. A thrown reason
 * reaches Fail, which sets the final state and message and tries to save a picture.
 */
#include "app/automation/ScriptRunner.h"

#include "app/automation/ScreenQuery.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

namespace quorin {
namespace {

// Seconds a tap waits for what it taps to show: the screens move in and
// their texts arrive from the service after the screen has changed.
constexpr double tapWaitSeconds = defaultScriptWaitSeconds;
// Of the visible texts, how many a failure message lists.
constexpr std::size_t textsInMessage = 8;

// Thrown by the checks below with the bare reason; Advance passes it to Fail, which adds the line
// number and command. It does not derive from std::exception, so it needs its own catch there.
struct CommandFailed {
    std::string why;
};

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// A stream prints 0.25 as "0.25 s", where std::to_string would give 0.250000.
std::string Seconds(double seconds)
{
    std::ostringstream out;
    out << seconds << " s";
    return out.str();
}

// What the user sees instead, for a message about a text that is not there.
std::string WhatShows(const ScreenQuery& query)
{
    const std::vector<std::string> texts = query.VisibleTexts();
    if (texts.empty())
        return "no label is visible";
    std::string shown = "visible: ";
    for (std::size_t at = 0; at < std::min(texts.size(), textsInMessage); ++at)
        shown += (at ? ", " : "") + Quoted(texts[at]);
    // With nine visible texts, the first eight are listed and the dots stand for the ninth.
    if (texts.size() > textsInMessage)
        shown += ", ...";
    return shown;
}

// Why the text or node is not there: the first hidden match, or what is.
std::string WhyNotVisible(const ScreenQuery& query, const std::vector<NodeSight>& matches)
{
    // Callers come here after AnyVisible was false, so the front match is a hidden one and Explain
    // says what hides it.
    if (!matches.empty())
        return matches.front().node->path() + " " + ScreenQuery::Explain(matches.front());
    return WhatShows(query);
}

// Looking at the first match is enough, because ScreenQuery puts visible ones ahead of the others.
bool AnyVisible(const std::vector<NodeSight>& matches)
{
    return !matches.empty() && matches.front().sight == Sight::Visible;
}

std::string ScreenName(const std::string& name)
{
    return name.empty() ? "no screen is open" : "the screen is " + Quoted(name);
}

} // namespace

ScriptRunner::ScriptRunner(Script script, ScriptHost host)
    : m_script(std::move(script))
    , m_host(std::move(host))
{
}

// Commands that are done at once follow each other within one call, so an expect-text and the tap
// after it see the same frame. Once the state is Finished or Failed, further calls just return it.
// An empty script finishes on the first call.
ScriptRunner::State ScriptRunner::Advance()
{
    while (m_state == State::Running) {
        if (m_next >= m_script.commands.size()) {
            m_state = State::Finished;
            break;
        }
        const ScriptCommand& command = m_script.commands[m_next];
        // Runs once a command, not once a call: setting m_startedAt again each frame would hold
        // Elapsed near zero, and waits would not run out.
        if (!m_started) {
            m_started = true;
            m_startedAt = engine::Time::Current().realtimeSinceStartup();
            m_phase = 0;
            m_delivered = false;
            engine::LogInfo("script line " + std::to_string(command.line) + ": " + command.name
                + (command.text.empty() ? "" : " " + command.text));
        }
        try {
            if (Play(command) == Progress::Waiting)
                break;
        } catch (const CommandFailed& failed) {
            Fail(command, failed.why);
            break;
        } catch (const std::exception& error) {
            // Errors thrown by the host, such as a screenshot that cannot be saved, fail the
            // command just as a failed check does.
            Fail(command, error.what());
            break;
        }
        // quit sets Finished inside Play, so m_next stays put and the loop ends with any later
        // commands unplayed.
        if (m_state == State::Running) {
            ++m_next;
            m_started = false;
        }
    }
    return m_state;
}

void ScriptRunner::Abort(const std::string& why)
{
    if (m_state != State::Running)
        return;
    // With three commands, a delivered back at m_next 2 finishes the script. The same at m_next 1
    // fails it, because the third command was still to come.
    const bool lastStepDelivered = m_next + 1 == m_script.commands.size() && m_delivered;
    if (m_next < m_script.commands.size() && !lastStepDelivered)
        Fail(m_script.commands[m_next], why);
    else
        m_state = State::Finished;
}

ScriptRunner::Progress ScriptRunner::Play(const ScriptCommand& command)
{
    switch (command.verb) {
    case ScriptVerb::WaitScreen:
        return WaitScreen(command);
    case ScriptVerb::WaitText:
        return WaitText(command);
    case ScriptVerb::WaitEvent:
        return WaitEvent(command);
    case ScriptVerb::ExpectText:
        ExpectText(command, true);
        return Progress::Done;
    case ScriptVerb::ExpectNoText:
        ExpectText(command, false);
        return Progress::Done;
    case ScriptVerb::Tap:
    case ScriptVerb::TapNode:
        // Tested before the search: the tap may have changed the screen, and looking again could
        // miss the target or press another one.
        if (m_phase > 0)
            return Progress::Done;
        if (const std::optional<engine::Vec2> target = TapTarget(command))
            return Tap(*target);
        return Progress::Waiting;
    case ScriptVerb::Type:
        return Type(command);
    case ScriptVerb::Back:
        return Back();
    case ScriptVerb::Wait:
        return Elapsed() >= command.seconds ? Progress::Done : Progress::Waiting;
    case ScriptVerb::Drag:
        return Drag(command);
    case ScriptVerb::Screenshot:
        m_host.screenshot(command.text);
        return Progress::Done;
    case ScriptVerb::Microphone:
        // The microphone, service, push and eventsWritten functions are each tested before use.
        // Calling an empty std::function would throw bad_function_call, which does not tell the
        // reader what this run lacks.
        if (!m_host.microphone)
            throw std::runtime_error("this run cannot change its microphone");
        m_host.microphone(command.text);
        return Progress::Done;
    case ScriptVerb::Service:
        if (!m_host.service)
            throw std::runtime_error("this run cannot act on its service");
        m_host.service(command.text);
        return Progress::Done;
    case ScriptVerb::Push:
        return Push(command);
    case ScriptVerb::Quit:
        m_state = State::Finished;
        return Progress::Done;
    }
    return Progress::Done;
}

ScriptRunner::Progress ScriptRunner::WaitScreen(const ScriptCommand& command)
{
    const std::string screen = m_host.currentScreen();
    // The condition is tested before the clock, so a limit of 0 seconds still gets one look, and a
    // screen that arrives on the frame the time runs out passes. WaitText and WaitEvent keep the
    // same order.
    if (screen == command.text)
        return Progress::Done;
    if (Elapsed() >= command.seconds)
        throw CommandFailed { "waited " + Seconds(command.seconds) + " for " + Quoted(command.text) + ", "
            + ScreenName(screen) };
    return Progress::Waiting;
}

ScriptRunner::Progress ScriptRunner::WaitText(const ScriptCommand& command)
{
    // Built anew on each call, because nodes can move, fade or disappear between frames.
    const ScreenQuery query;
    const std::vector<NodeSight> matches = query.LabelsContaining(command.text);
    if (AnyVisible(matches))
        return Progress::Done;
    if (Elapsed() >= command.seconds)
        throw CommandFailed { "no visible label contained " + Quoted(command.text) + " within "
            + Seconds(command.seconds) + "; " + WhyNotVisible(query, matches) };
    return Progress::Waiting;
}

// Each wait-event takes one event of its name, so that two in a row wait
// for two events.
ScriptRunner::Progress ScriptRunner::WaitEvent(const ScriptCommand& command)
{
    const std::optional<int> written
        = m_host.eventsWritten ? m_host.eventsWritten(command.text) : std::nullopt;
    if (!written)
        throw CommandFailed { "this run writes no event stream (run it headless or with --events)" };
    // A name not seen before starts at 0, so events written before this command count too: with 2
    // written, two wait-events pass at once and a third waits for the next event.
    int& taken = m_eventsTaken[command.text];
    if (*written > taken) {
        ++taken;
        return Progress::Done;
    }
    if (Elapsed() >= command.seconds)
        throw CommandFailed { "no event " + Quoted(command.text) + " within " + Seconds(command.seconds) };
    return Progress::Waiting;
}

void ScriptRunner::ExpectText(const ScriptCommand& command, bool shown)
{
    const ScreenQuery query;
    const std::vector<NodeSight> matches = query.LabelsContaining(command.text);
    if (AnyVisible(matches) == shown)
        return;
    if (shown)
        throw CommandFailed { "no visible label contains " + Quoted(command.text) + "; "
            + WhyNotVisible(query, matches) };
    // Reached only when a text that should be absent shows, so matches is not empty and its front
    // is visible.
    throw CommandFailed { matches.front().node->path() + " shows " + Quoted(command.text) };
}

std::optional<engine::Vec2> ScriptRunner::TapTarget(const ScriptCommand& command) const
{
    const ScreenQuery query;
    const bool byName = command.verb == ScriptVerb::TapNode;
    const std::vector<NodeSight> matches
        = byName ? query.NodesNamed(command.text) : query.LabelsContaining(command.text);
    // Aims at the centre of the part that shows, not of the whole rectangle: a label half scrolled
    // out of view is tapped on the half still inside.
    if (AnyVisible(matches))
        return matches.front().visible.center();
    // An empty result makes Play answer Waiting, and the search is repeated on the next frame. The
    // limit is the fixed tapWaitSeconds, since command.seconds stays 0 for a tap.
    if (Elapsed() < tapWaitSeconds)
        return std::nullopt;
    const std::string waited = " within " + Seconds(tapWaitSeconds) + "; ";
    if (!byName)
        throw CommandFailed { "no visible label contained " + Quoted(command.text) + waited
            + WhyNotVisible(query, matches) };
    if (matches.empty())
        throw CommandFailed { "no visible node named " + Quoted(command.text) + waited + "no node has that name, "
            + ScreenName(m_host.currentScreen()) };
    throw CommandFailed { "no visible node named " + Quoted(command.text) + waited + matches.front().node->path()
        + " " + ScreenQuery::Explain(matches.front()) };
}

// Pressed and released between the same two frames, as the headless input
// driver taps: what is sliding in (a pop-up, the bottom bar) cannot move
// away from under the finger between the two, then one frame for the click
// to take effect.
ScriptRunner::Progress ScriptRunner::Tap(engine::Vec2 point)
{
    m_phase = 1;
    m_host.input.PointerDown(point);
    m_host.input.PointerUp(point);
    // From here Abort counts the step as done if it is the script's last.
    m_delivered = true;
    return Progress::Waiting;
}

// The app registers for push messages a little after it starts; a push
// waits for its token as a tap waits for what it taps.
ScriptRunner::Progress ScriptRunner::Push(const ScriptCommand& command)
{
    if (!m_host.push)
        throw CommandFailed { "this run cannot send push messages" };
    // A true answer ends the command in the same call, so the message is sent once; false means no
    // token yet, and the host is asked again next frame.
    if (m_host.push(command.text))
        return Progress::Done;
    if (Elapsed() >= tapWaitSeconds)
        throw CommandFailed { "the app had no push token within " + Seconds(tapWaitSeconds) };
    return Progress::Waiting;
}

ScriptRunner::Progress ScriptRunner::Type(const ScriptCommand& command)
{
    // The first call finds 0, sends the text and waits; the second finds 1 and ends the command.
    // The focus is therefore looked at once, and a missing one fails the command immediately
    // instead of being waited for.
    if (m_phase++ > 0)
        return Progress::Done;
    if (!m_host.input.focused())
        throw CommandFailed { "no input field has the focus (tap one first)" };
    m_host.input.TextInput(command.text);
    m_delivered = true;
    return Progress::Waiting;
}

ScriptRunner::Progress ScriptRunner::Back()
{
    if (m_phase++ > 0)
        return Progress::Done;
    m_host.input.PressBack();
    // If the back key quits the app, no second call comes, and Abort uses this flag to settle the
    // step.
    m_delivered = true;
    return Progress::Waiting;
}

// Down at the start, one move a frame along the line as the seconds pass,
// up at the end, then one frame for the release to take effect.
ScriptRunner::Progress ScriptRunner::Drag(const ScriptCommand& command)
{
    // Both ends are checked before the press, so a drag that starts or ends outside the canvas
    // fails without a pointer going down.
    const engine::Vec2 from = CanvasPoint(command.from, "X1 Y1");
    const engine::Vec2 to = CanvasPoint(command.to, "X2 Y2");
    if (m_phase == 0) {
        m_host.input.PointerDown(from);
        m_phase = 1;
        return Progress::Waiting;
    }
    if (m_phase == 2)
        return Progress::Done;
    // The share of the way covered, capped at 1. A 0.25 s drag seen 0.1 s after its start is at
    // 0.4, so from x 100 to x 600 it moves to x 300. Position follows time and not frames, so a
    // slow frame makes a longer step. Zero seconds avoids the division and reaches the end on the
    // call after the press.
    const double done = command.seconds > 0 ? std::min(1.0, Elapsed() / command.seconds) : 1.0;
    const engine::Vec2 at = from + (to - from) * static_cast<float>(done);
    m_host.input.PointerMove(at);
    if (done >= 1) {
        m_host.input.PointerUp(to);
        m_phase = 2;
        m_delivered = true;
    }
    return Progress::Waiting;
}

engine::Vec2 ScriptRunner::CanvasPoint(engine::Vec2 scriptPoint, const char* which) const
{
    const engine::Vec2 canvas = engine::Screen::size();
    // Points on the edges count as inside.
    if (scriptPoint.x < 0 || scriptPoint.y < 0 || scriptPoint.x > canvas.x || scriptPoint.y > canvas.y) {
        std::ostringstream why;
        why << which << " (" << scriptPoint.x << ", " << scriptPoint.y << ") is outside the " << canvas.x << " x "
            << canvas.y << " canvas";
        throw CommandFailed { why.str() };
    }
    // Turns the y axis over: on a canvas 1920 high, a script y of 100 becomes 1820.
    return { scriptPoint.x, canvas.y - scriptPoint.y };
}

double ScriptRunner::Elapsed() const
{
    return engine::Time::Current().realtimeSinceStartup() - m_startedAt;
}

void ScriptRunner::Fail(const ScriptCommand& command, const std::string& why)
{
    m_state = State::Failed;
    // Built only for its text, so that failure() reads like an error found while parsing; nothing
    // is thrown here.
    m_failure = ScriptError(command.line, command.name, why).what();
    // A gesture left half done would go on in the frames the app still runs.
    if (m_host.input.isPressed())
        m_host.input.PointerCancel();
    // A script parsed from text without a path has no place for a picture.
    if (m_script.file.empty())
        return;
    // Added to the full file name, extension included: login.txt gives login.txt.fail.png.
    const std::filesystem::path picture = m_script.file.string() + ".fail.png";
    try {
        // The path is stored only after the call returns, so failureScreenshot() stays empty when
        // saving throws. That second error is logged and does not replace the command's own
        // failure.
        m_host.screenshot(picture);
        m_failureScreenshot = picture;
    } catch (const std::exception& error) {
        engine::LogError(std::string("no picture of the failure: ") + error.what());
    }
}

} // namespace quorin
