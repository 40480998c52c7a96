/*
 * Takes the program from its arguments to an exit code. RunAppProgram settles usage errors and
 * --help before any platform service is made, then leaves the rest to runApp. That builds the log,
 * the app, the service connection, the microphone and the window in an order where each finds what
 * it needs, and runs frames until something asks to stop. A standard exception on the way becomes
 * a message on `err` and exitFailure.
 */
#include "app/AppProgram.h"

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/AppServiceConnection.h"
#include "app/StopSignals.h"
#include "app/search/AutoSearch.h"

#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Screen.h"

#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Window.h"

#include <exception>
#include <memory>
#include <ostream>

namespace quorin {
namespace {

constexpr std::string_view programName = "quorin";
// Two seconds at 60 fps: long enough for the first screen to open.
constexpr long long screenshotFramesByDefault = 120;

void logStart(App& app, const AppOptions& options)
{
    const PlatformServices& services = app.services();
    engine::LogInfo("<b>quorin " + services.deviceInfo.version + "</b> starting; data directory "
        + services.dataDirectory.root().string());
    engine::LogInfo("service: " + options.serviceUrl.value_or("the embedded demo service"));
    // With the embedded service, the connection trusts that service's own certificate and ignores
    // `caFile`, so the user is told.
    if (options.caFile && !options.serviceUrl)
        engine::LogWarning("--ca-file only applies with --service");
    engine::LogInfo("system language " + services.deviceInfo.systemLanguage + ", decimal separator '"
        + services.deviceInfo.decimalSeparator + "'");
}

// A window when one can be opened; without a display the app runs headless.
std::unique_ptr<platform::Window> openWindow(engine::InputRouter& input, const AppOptions& options)
{
    if (options.headless)
        return nullptr;
    try {
        return std::make_unique<platform::Window>(input, platform::Window::Config {});
    } catch (const std::exception& error) {
        engine::LogWarning(std::string(error.what()) + "; running headless");
        return nullptr;
    }
}

void saveScreenshot(const std::filesystem::path& file)
{
    // Draws into a renderer of its own at the canvas size, so a screenshot needs no window and
    // works headless too.
    const engine::Vec2 canvas = engine::Screen::size();
    platform::OffscreenRenderer shot(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    shot.Render();
    shot.SavePng(file);
    engine::LogInfo("screenshot saved to " + file.string());
}

int runApp(const AppOptions& options, const ProgramContext& context)
{
    // Locals are destroyed in reverse order, so this order matters. The log comes first to outlast
    // everything that writes to it, and the signal handlers come before the app, so a signal
    // during start-up is remembered until the frame loop asks.
    platform::DevLog log;
    StopSignals stop;
    App app(MakePlatformServices(options, log, context.environment, context.err), context.clock);
    logStart(app, options);
    // Before the first frame, when the app first asks the service.
    AppServiceConnection serviceConnection(
        options, app.services().dataDirectory, app.engine().mainThreadQueue());
    // Needs the connection made just above, and has to be set before Start, which installs it as
    // the current microphone.
    app.services().microphone = MakeAppMicrophone(
        options, context.clock, ServiceConnection::Current(), serviceConnection.baseUrl());
    engine::InputRouter input;
    const std::unique_ptr<platform::Window> window = openWindow(input, options);
    app.Start();
    // The component writes to `out` while the log's terminal lines go to `err`, so the two can be
    // read apart.
    if (options.autoSearch)
        engine::Scenes::CreateKeptNode("autoSearch")
            .AddComponent<AutoSearch>(context.out, options.exitOnTimeline);
    // Between frames: show what the last one left, take the input for the next.
    auto betweenFrames = [&] {
        // App::Run asks this before it tests the frame limit, so the last frame of a limited run
        // is presented as well.
        if (window) {
            window->Present();
            window->PumpEvents();
        }
        return stop.requested() || (window && window->closeRequested());
    };
    std::optional<long long> frameLimit = options.frames;
    // Without a limit the run would go on until a stop or quit request, and the picture is only
    // taken afterwards. An explicit --frames is kept, even 0, which takes the picture before any
    // frame has run.
    if (options.screenshot && !frameLimit)
        frameLimit = screenshotFramesByDefault;
    const std::int64_t frames = app.Run(betweenFrames, frameLimit);
    engine::LogInfo("stopped after " + std::to_string(frames) + " frames"
        + (stop.requested() ? " on a stop signal" : ""));
    if (options.screenshot)
        saveScreenshot(*options.screenshot);
    return exitOk;
}

} // namespace

int RunAppProgram(std::span<const std::string_view> arguments, const ProgramContext& context)
{
    const AppOptionsParse parse = ParseAppOptions(arguments);
    // Checked before `help`, so "--help" together with a faulty option reports the fault and
    // returns exitUsage.
    if (!parse.ok()) {
        context.err << programName << ": " << parse.error << "\nTry '" << programName << " --help'.\n";
        return exitUsage;
    }
    if (parse.options.help) {
        context.out << AppUsage(programName);
        return exitOk;
    }
    try {
        return runApp(parse.options, context);
    } catch (const std::exception& error) {
        // Written straight to `err`, because runApp's locals, the log among them, are already gone
        // by now.
        context.err << programName << ": " << error.what() << '\n';
        return exitFailure;
    }
}

} // namespace quorin
