#include "app/AppProgram.h"

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/StopSignals.h"

#include "engine/Log.h"

#include <exception>
#include <ostream>

namespace quorin {
namespace {

constexpr std::string_view programName = "quorin";

void logStart(App& app, const AppOptions& options)
{
    const PlatformServices& services = app.services();
    engine::LogInfo("<b>quorin " + services.deviceInfo.version + "</b> starting; data directory "
        + services.dataDirectory.root().string());
    engine::LogInfo("service: " + options.serviceUrl.value_or("the embedded demo service"));
    engine::LogInfo("system language " + services.deviceInfo.systemLanguage + ", decimal separator '"
        + services.deviceInfo.decimalSeparator + "'");
    if (!options.headless)
        engine::LogInfo("this build has no renderer yet: running headless");
}

int runApp(const AppOptions& options, const ProgramContext& context)
{
    platform::DevLog log;
    StopSignals stop;
    App app(MakePlatformServices(options, log, context.environment, context.err), context.clock);
    logStart(app, options);
    app.Start();
    const std::int64_t frames = app.Run([&] { return stop.requested(); }, options.frames);
    engine::LogInfo("stopped after " + std::to_string(frames) + " frames"
        + (stop.requested() ? " on a stop signal" : ""));
    return exitOk;
}

} // namespace

int RunAppProgram(std::span<const std::string_view> arguments, const ProgramContext& context)
{
    const AppOptionsParse parse = ParseAppOptions(arguments);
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
        context.err << programName << ": " << error.what() << '\n';
        return exitFailure;
    }
}

} // namespace quorin
