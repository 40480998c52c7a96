/*
 * Runs a parsed Command: RunCommand picks one function by the command's kind, and that function's
 * return value becomes the exit code, 0 for success and 1 for a failure it has reported. Errors
 * thrown further down are left to reach RunCommand, which prints them as one line. Progress and
 * messages go to standard error, so that standard output carries results, including the catalogue
 * when export has no file. Ingest, import and export each open the store from the database path.
 */
#include "service/api/Heartbeat.h"
#include "service/api/PushKey.h"
#include "service/api/SelfSignedCertificate.h"
#include "service/api/Service.h"
#include "service/catalogue/CatalogueTransfer.h"
#include "service/cli/CommandLine.h"
#include "service/demo/ContactSheet.h"
#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"
#include "service/ingest/AudioFile.h"
#include "service/recognition/Errors.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Wav.h"
#include "service/store/Database.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <unistd.h>

namespace service {

namespace {

constexpr std::size_t commandLineConnections = 1;

int Serve(const Command& command)
{
    // Block the stop signals in every thread the server starts; this one waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the one that creates it, so this has to come before
    // Service and HttpServer are built. A thread started earlier could receive SIGTERM with its
    // default action, which ends the process without Stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ServiceConfig config = command.service;
    // A key file named on the command line wins over the environment variable. With neither, the
    // key stays as the config has it.
    if (!command.pushKeyFile.empty())
        config.pushSenderKey = ReadPushKey(command.pushKeyFile);
    else if (const char* key = std::getenv("QUORIN_PUSH_KEY"))
        config.pushSenderKey = key;
    // Set before the certificate step, which already logs through it.
    config.log = [](std::string_view line) { std::cerr << "quorin-service: " << line << std::endl; };
    HttpServerConfig serverConfig = command.server;
    if (!command.tlsDirectory.empty()) {
        const std::filesystem::path folder(command.tlsDirectory);
        serverConfig.tlsCertificateFile = (folder / "quorin-service.crt").string();
        serverConfig.tlsPrivateKeyFile = (folder / "quorin-service.key").string();
        // One missing file is enough to make a new pair, since a certificate is of no use without
        // the key it belongs to.
        const bool make = !std::filesystem::exists(serverConfig.tlsCertificateFile)
            || !std::filesystem::exists(serverConfig.tlsPrivateKeyFile);
        // Making the certificate adds one step: with --demo and no pair yet the total is 3 + 1 =
        // 4, and the line below starts with [1/4]. startupStepsDone then hands the finished step
        // on to Service, so it has to be set before Service is built.
        config.startupStepsTotal = (config.demo ? 3 : 1) + (make ? 1 : 0);
        if (make) {
            config.log("[1/" + std::to_string(config.startupStepsTotal)
                + "] Making a self-signed TLS certificate for localhost"
                + (command.certificateHost.empty() ? "" : " and " + command.certificateHost) + " in "
                + folder.string());
            GenerateSelfSignedCertificate(folder, command.certificateHost);
            config.startupStepsDone = 1;
        }
    }
    // server is given service, so it is declared second and destroyed first.
    Service service(config);
    HttpServer server(service, serverConfig);
    server.Start();
    // Origin() is asked after Start(), because with port 0 the real port is not known earlier.
    std::cerr << "quorin-service: serving " << server.Origin() << config.basePath << " (status page "
              << server.Origin() << "/status)" << std::endl;

    int signal = 0;
    // Waits until one of the two signals is pending and takes it. What follows runs as ordinary
    // code, not in a signal handler, so it may use streams and call Stop().
    sigwait(&stopSignals, &signal);
    std::cerr << "quorin-service: stopping (" << (signal == SIGINT ? "SIGINT" : "SIGTERM") << ")"
              << std::endl;
    server.Stop();
    return 0;
}

int GenerateCertificate(const Command& command)
{
    const auto files = GenerateSelfSignedCertificate(command.certificateDirectory, command.certificateHost);
    std::cout << "certificate: " << files.certificate.string()
              << "\nprivate key: " << files.privateKey.string() << "\n";
    return 0;
}

// One line that says how far a long step is: rewritten in place on a terminal,
// a new line a second in a log.
class ProgressLine {
public:
    // Progress is written to standard error, so that is the stream tested; redirecting standard
    // output does not change the style.
    explicit ProgressLine(std::string label)
        : _label(std::move(label))
        , _terminal(isatty(STDERR_FILENO) == 1)
    {
    }

    void Show(double done)
    {
        // done is a fraction from 0 to 1. The conversion cuts off instead of rounding, so 0.999 is
        // shown as 99% and 100% waits for the real end.
        const int percent = static_cast<int>(done * 100.0);
        const auto now = std::chrono::steady_clock::now();
        // An unchanged percentage is dropped in both styles. In a log, a new one also has to come
        // at least a second after the last line, except 100%, which passes at once so that the log
        // shows the end.
        if (percent == _shown || (!_terminal && percent < 100 && now - _shownAt < std::chrono::seconds(1)))
            return;
        _shown = percent;
        _shownAt = now;
        // On a terminal the carriage return goes back to the start of the line, and the newline
        // comes with 100%. The new text covers the old as long as the percentage does not fall.
        std::cerr << (_terminal ? "\r" : "") << "quorin-service: " << _label << ": " << percent << "%"
                  << (_terminal && percent < 100 ? "" : "\n") << std::flush;
    }

private:
    std::string _label;
    bool _terminal;
    int _shown { -1 };
    std::chrono::steady_clock::time_point _shownAt {};
};

// Rounds to whole seconds before splitting: 119.6 becomes 120 and then 2:00, where rounding the
// rest alone would give 1:60. There are no hours, so 3700 s is 61:40.
std::string Minutes(double seconds)
{
    const auto whole = std::lround(seconds);
    const auto rest = whole % 60;
    return std::to_string(whole / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Adds the sound of one file to the fingerprint index. The media has to be in the catalogue
// already, and it is checked first, before the long steps of loading the index and decoding the
// file.
int Ingest(const Command& command)
{
    const auto store = Database::Open(command.service.databasePath, commandLineConnections);
    const auto media = store->Domains().catalogue.FindMedia(command.ingestMediaGuid);
    if (!media) {
        std::cerr << "quorin-service: no media " << command.ingestMediaGuid << " in "
                  << command.service.databasePath << "; import it with the catalogue first\n";
        return 1;
    }
    if (media->type == MediaType::Series) {
        std::cerr << "quorin-service: " << media->title
                  << " is a series; ingest the audio of each of its episodes\n";
        return 1;
    }
    std::cerr << "quorin-service: loading the fingerprint index of " << command.service.databasePath
              << std::endl;
    recognition::Recognizer recognizer(command.service.databasePath);
    // The file is decoded straight to this rate, and the same number goes to IngestSamples, where
    // it has to match the samples.
    const int rate = recognizer.config().analysisRate;
    ProgressLine line("decoding " + command.ingestFile);
    const auto audio
        = ingest::DecodeAudioFile(command.ingestFile, rate, [&](double done) { line.Show(done); });
    // Divides by the rate of the decoded samples, not by audio.info.sampleRate, which describes
    // the file. The cast keeps the fraction.
    const double seconds = static_cast<double>(audio.samples.size()) / rate;
    std::cerr << "quorin-service: " << command.ingestFile << ": " << audio.info.format << " "
              << audio.info.encoding << ", " << audio.info.sampleRate << " Hz, " << audio.info.channels
              << (audio.info.channels == 1 ? " channel, " : " channels, ") << Minutes(seconds)
              << "; fingerprinting " << media->title << " at " << rate << " Hz" << std::endl;
    // Fingerprinting a film takes a while and says nothing on the way; the wait is shown instead.
    WithHeartbeat([&] { recognizer.IngestSamples(command.ingestMediaGuid, audio.samples, rate); },
        [](std::chrono::seconds soFar) {
            std::cerr << "quorin-service: fingerprinting, " << soFar.count() << " s so far" << std::endl;
        });
    const auto stats = recognizer.Stats();
    std::cout << "ingested " << command.ingestMediaGuid << " (" << media->title << ", " << Minutes(seconds)
              << "); the index holds " << stats.mediaCount << " media, "
              << static_cast<long>(stats.audioSeconds) << " s of audio\n";
    return 0;
}

// Import copies pictures to this folder and export is given the same one, so both have to go
// through this function.
std::filesystem::path PicturesDirectory(const ServiceConfig& config)
{
    return std::filesystem::path(config.dataDirectory) / "pictures";
}

int Import(const Command& command)
{
    const auto store = Database::Open(command.service.databasePath, commandLineConnections);
    const auto outcome = catalogue::ImportCatalogueFile(command.catalogueFile, store->Domains().catalogue,
        PicturesDirectory(command.service), static_cast<std::int64_t>(command.service.clock()),
        [](std::string_view line) { std::cerr << "quorin-service: " << line << std::endl; });
    if (!outcome.issues.empty()) {
        for (const auto& issue : outcome.issues)
            std::cerr << command.catalogueFile << ": " << issue.path << ": " << issue.message << "\n";
        std::cerr << "quorin-service: " << outcome.issues.size()
                  << (outcome.issues.size() == 1 ? " mistake" : " mistakes") << " in "
                  << command.catalogueFile << "; nothing was imported\n";
        return 1;
    }
    std::cout << "imported " << outcome.media << " media and " << outcome.products << " products from "
              << command.catalogueFile << " into " << command.service.databasePath << " ("
              << outcome.pictureFiles << " picture files in " << PicturesDirectory(command.service).string()
              << ")\n";
    return 0;
}

int Export(const Command& command)
{
    const auto store = Database::Open(command.service.databasePath, commandLineConnections);
    std::optional<std::filesystem::path> file;
    // Without a name, file stays empty and the catalogue goes to std::cout. The summary below is
    // then left out, and it is written to standard error in any case, so it cannot mix with the
    // exported data.
    if (!command.catalogueFile.empty())
        file = command.catalogueFile;
    const auto outcome = catalogue::ExportCatalogueFile(
        store->Domains().catalogue, PicturesDirectory(command.service), file, std::cout);
    if (file)
        std::cerr << "quorin-service: wrote " << outcome.media << " media to " << file->string() << " and "
                  << outcome.pictureFiles << " picture files beside it\n";
    return 0;
}

// Opens no database: the soundtrack is built from a seed taken from the MEDIA_GUID alone.
int RenderAudio(const Command& command)
{
    const auto& options = command.render;
    const demo::Soundtrack track(demo::SoundtrackSeed(options.mediaGuid));
    auto samples = track.Render(options.from, options.seconds, options.sampleRate);
    // Tests whether --snr was given, not its value, so --snr 0 still adds noise. The noise seed is
    // derived from the track's seed, so it differs from that seed but is the same on each run.
    if (options.snrDb)
        samples = demo::MixPinkNoise(samples, *options.snrDb, track.seed() ^ 0x5EED);
    const auto wav = recognition::EncodeWav(samples, options.sampleRate);
    std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // One test covers both steps: if the file could not be opened, the stream is already in a
    // failed state and write does nothing.
    if (!out) {
        std::cerr << "quorin-service: cannot write " << options.out << "\n";
        return 1;
    }
    std::cout << "wrote " << options.out << " (" << options.seconds << " s from " << options.from << " s)\n";
    return 0;
}

int DemoPictures(const Command& command)
{
    const auto catalogue = demo::BuildDemoCatalogue({ command.service.demoSeed, 0, 0 });
    const auto png = demo::RenderContactSheet(catalogue).EncodePng();
    std::ofstream out(command.demoPicturesOut, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out) {
        std::cerr << "quorin-service: cannot write " << command.demoPicturesOut << "\n";
        return 1;
    }
    std::cout << "wrote " << command.demoPicturesOut << " (" << catalogue.pictures.size() << " pictures)\n";
    return 0;
}

} // namespace

int RunCommand(const Command& command)
{
    try {
        // There is no default case, so that a compiler can warn when a new CommandKind is not
        // handled.
        switch (command.kind) {
        case CommandKind::Help:
            std::cout << UsageText();
            return 0;
        case CommandKind::GenerateCertificate:
            return GenerateCertificate(command);
        case CommandKind::Ingest:
            return Ingest(command);
        case CommandKind::RenderAudio:
            return RenderAudio(command);
        case CommandKind::DemoPictures:
            return DemoPictures(command);
        case CommandKind::Import:
            return Import(command);
        case CommandKind::Export:
            return Export(command);
        case CommandKind::Push:
            return SendPush(command.push);
        case CommandKind::Serve:
            return Serve(command);
        }
    } catch (const recognition::BadAudio& error) {
        std::cerr << "quorin-service: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "quorin-service: " << error.what() << "\n";
        return 1;
    }
    // Reached only if kind holds a value that is none of the enumerators.
    return 1;
}

} // namespace service
