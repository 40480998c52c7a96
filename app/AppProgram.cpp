#include "app/AppProgram.h"

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/AppServiceConnection.h"
#include "app/StopSignals.h"
#include "app/automation/AutoSearch.h"
#include "app/automation/CurrentScreen.h"
#include "app/automation/EventReporter.h"
#include "app/automation/EventStream.h"
#include "app/automation/Script.h"
#include "app/automation/ScriptRunner.h"
#include "app/dev/DevSettings.h"
#include "app/net/APIRequester.h"
#include "app/telemetry/NotificationManager.h"

#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Screen.h"

#include "platform/DevLogFileSink.h"
#include "platform/DevLogStderrSink.h"
#include "platform/PushLocalBackend.h"
#include "platform/audio/CurrentMicrophone.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Window.h"

#include <nlohmann/json.hpp>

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

// A journey played against the running app. Its pictures come from a
// renderer of its own that lives for the whole run: without a window, its
// fonts are also what layout measures text with, so that what a script taps
// is where the pictures show it.
class Journey {
public:
    Journey(Script script, engine::InputRouter& input, const EventStream* events)
        : m_runner(std::move(script),
            { input, CurrentScreenName, [this](const std::filesystem::path& file) { Save(file); },
                [this](const std::string& microphone) { ChangeMicrophone(microphone); },
                [events](const std::string& name) -> std::optional<int> {
                    if (!events)
                        return std::nullopt;
                    return events->written(name);
                },
                [this](const std::string& action) { ActOnService(action); },
                [this](const std::string& text) { return Push(text); } })
    {
    }

    // How the journey's mic command makes a microphone, once the app has one.
    std::function<void(const std::string&)> makeMicrophone;
    // The service the journey's service command stops and starts; null when
    // the app talks to one of --service.
    EmbeddedService* service { nullptr };
    // How the journey's push command sends a message to this installation.
    std::function<bool(const std::string&)> push;

    // Between frames: whether the run should stop because the journey is over.
    bool Advance() { return m_runner.Advance() != ScriptRunner::State::Running; }

    // Its verdict once the frame loop has stopped, told on `err`.
    int Verdict(std::ostream& err)
    {
        // Stopped from outside, or the app quit, while a step was still going.
        m_runner.Abort("the app stopped before this step ended");
        if (m_runner.state() == ScriptRunner::State::Failed) {
            err << m_runner.failure() << '\n';
            if (!m_runner.failureScreenshot().empty())
                engine::LogInfo("the screen at the failure: " + m_runner.failureScreenshot().string());
            return exitFailure;
        }
        engine::LogInfo("script ended: every step passed");
        return exitOk;
    }

private:
    void ChangeMicrophone(const std::string& spec)
    {
        if (!makeMicrophone)
            throw std::runtime_error("the app has no microphone yet");
        makeMicrophone(spec);
    }

    void ActOnService(const std::string& action)
    {
        if (!service)
            throw std::runtime_error("only the embedded service can be " + action + ", not one of --service");
        if (action == "start")
            service->Start();
        else if (action == "stop")
            service->Stop();
        else
            service->ExpireSessions();
    }

    bool Push(const std::string& text)
    {
        if (!push)
            throw std::runtime_error("this run cannot send push messages");
        return push(text);
    }

    void Save(const std::filesystem::path& file)
    {
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        m_canvas.Render();
        m_canvas.SavePng(file);
        engine::LogInfo("screenshot saved to " + file.string());
    }

    platform::OffscreenRenderer m_canvas { static_cast<int>(engine::Screen::size().x),
        static_cast<int>(engine::Screen::size().y) };
    ScriptRunner m_runner;
};

// The developer screen's two services are this run's, and push messages
// come from the service the app talks to at the moment.
void UseServices(App& app, AppServiceConnection& connection)
{
    DevSettings& settings = DevSettings::Current();
    settings.productionUrl = connection.baseUrl();
    if (connection.preBaseUrl())
        settings.preProductionUrl = *connection.preBaseUrl();
    platform::PushLocalConfig push;
    push.baseUrl = [] { return APIRequester::Instance()._baseUrl; };
    push.caFile = connection.caFile();
    app.services().push = std::make_shared<platform::PushLocalBackend>(
        *app.services().preferences, connection.transport(), std::move(push));
}

// A journey's push: the message the push command would send to this
// installation, posted to the embedded service as a sender does; false
// while there is no token to send to.
bool PushToSelf(AppServiceConnection& connection, const std::string& text)
{
    const std::string token = NotificationManager::tokenReceived();
    if (token.empty())
        return false;
    if (!connection.embedded())
        throw std::runtime_error("push needs the embedded service (a separate one: quorin-service push)");
    platform::HttpRequest request;
    request.method = "POST";
    request.url = connection.baseUrl() + "/push_messages";
    request.headers.Set("Content-Type", "application/json");
    request.headers.Set("Authorization", "Bearer " + connection.embeddedPushKey());
    const std::string body = nlohmann::ordered_json {
        { "token", token }, { "sender", "journey" }, { "data", { { "text", text } } }
    }.dump();
    request.body.assign(body.begin(), body.end());
    request.caFile = connection.caFile();
    connection.transport().Send(std::move(request), [](platform::HttpResponse response) {
        if (response.transportFailed() || response.status != 201)
            engine::LogError("the journey's push message was refused: " + std::to_string(response.status)
                + " " + response.bodyText() + response.errorText);
    });
    return true;
}

int runApp(const AppOptions& options, const ProgramContext& context)
{
    // A mistake in the script is found before anything starts.
    std::optional<Script> script;
    if (options.script) {
        try {
            script = LoadScript(*options.script);
        } catch (const ScriptError& error) {
            context.err << error.what() << '\n';
            return exitFailure;
        }
    }
    platform::DevLog log;
    StopSignals stop;
    const auto terminal = std::make_shared<platform::DevLogStderrSink>(context.err);
    PlatformServices services = MakePlatformServices(options, log, context.environment, terminal);
    engine::InputRouter input;
    const std::unique_ptr<platform::Window> window = openWindow(input, options);
    std::unique_ptr<EventStream> events;
    if (!window || options.events || options.narrate)
        events = std::make_unique<EventStream>(context.out,
            options.narrate && !options.events ? EventStream::Format::Readable : EventStream::Format::Json);
    services.systemServices
        = MakeSystemServices(window != nullptr, events ? events->listener() : platform::SystemServicesListener {});
    std::unique_ptr<Journey> journey
        = script ? std::make_unique<Journey>(std::move(*script), input, events.get()) : nullptr;
    App app(std::move(services), context.clock);
    logStart(app, options);
    // Before the first frame, when the app first asks the service.
    AppServiceConnection serviceConnection(
        options, app.services().dataDirectory, app.engine().mainThreadQueue());
    UseServices(app, serviceConnection);
    if (journey)
        journey->push
            = [&serviceConnection](const std::string& text) { return PushToSelf(serviceConnection, text); };
    app.services().microphone = MakeAppMicrophone(
        options, context.clock, ServiceConnection::Current(), serviceConnection.baseUrl());
    if (options.quiet) {
        engine::LogInfo("started; from here on stderr shows warnings and errors, "
            + (app.services().dataDirectory.root() / platform::DevLogFileSink::fileName).string()
            + " every line");
        terminal->ShowFrom(engine::LogLevel::Warning);
    }
    if (journey)
        journey->service = serviceConnection.embeddedService();
    if (journey)
        journey->makeMicrophone = [&app, &options, &context, &serviceConnection](const std::string& spec) {
            AppOptions changed = options;
            changed.mic = spec;
            app.services().microphone = MakeAppMicrophone(
                changed, context.clock, ServiceConnection::Current(), serviceConnection.baseUrl());
            platform::SetCurrentMicrophone(app.services().microphone);
        };
    app.Start();
    if (events)
        engine::Scenes::CreateKeptNode("eventStream").AddComponent<EventReporter>(*events);
    if (options.autoSearch)
        engine::Scenes::CreateKeptNode("autoSearch")
            .AddComponent<AutoSearch>(context.out, options.exitOnTimeline);
    // Between frames: show what the last one left, take the input for the next.
    auto betweenFrames = [&] {
        if (window) {
            window->Present();
            window->PumpEvents();
        }
        const bool journeyOver = journey && journey->Advance();
        return journeyOver || stop.requested() || (window && window->closeRequested());
    };
    std::optional<long long> frameLimit = options.frames;
    if (options.screenshot && !frameLimit && !journey)
        frameLimit = screenshotFramesByDefault;
    const std::int64_t frames = app.Run(betweenFrames, frameLimit);
    // It polls through the connection's transport, which ends first.
    app.services().push.reset();
    engine::LogInfo("stopped after " + std::to_string(frames) + " frames"
        + (stop.requested() ? " on a stop signal" : ""));
    if (options.screenshot)
        saveScreenshot(*options.screenshot);
    return journey ? journey->Verdict(context.err) : exitOk;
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
