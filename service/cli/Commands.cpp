#include "service/api/SelfSignedCertificate.h"
#include "service/api/Service.h"
#include "service/catalogue/CatalogueTransfer.h"
#include "service/cli/CommandLine.h"
#include "service/demo/ContactSheet.h"
#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Errors.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Wav.h"
#include "service/store/Database.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <pthread.h>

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
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ServiceConfig config = command.service;
    config.log = [](std::string_view line) { std::cerr << "quorin-service: " << line << std::endl; };
    Service service(config);
    HttpServer server(service, command.server);
    server.Start();
    std::cerr << "quorin-service: serving " << server.Origin() << config.basePath << std::endl;

    int signal = 0;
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

int Ingest(const Command& command)
{
    const auto store = Database::Open(command.service.databasePath, commandLineConnections);
    if (!store->Domains().catalogue.FindMedia(command.ingestMediaGuid)) {
        std::cerr << "quorin-service: no media " << command.ingestMediaGuid << " in "
                  << command.service.databasePath << "; add it to the catalogue first\n";
        return 1;
    }
    std::ifstream in(command.ingestFile, std::ios::binary);
    if (!in) {
        std::cerr << "quorin-service: cannot read " << command.ingestFile << "\n";
        return 1;
    }
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    recognition::Recognizer recognizer(command.service.databasePath);
    recognizer.IngestWav(command.ingestMediaGuid, bytes);
    const auto stats = recognizer.Stats();
    std::cout << "ingested " << command.ingestMediaGuid << "; the index holds " << stats.mediaCount
              << " media, " << stats.audioSeconds << " s of audio\n";
    return 0;
}

std::filesystem::path PicturesDirectory(const ServiceConfig& config)
{
    return std::filesystem::path(config.dataDirectory) / "pictures";
}

std::unique_ptr<SqliteStore> OpenStore(const ServiceConfig& config)
{
    const auto parent = std::filesystem::path(config.databasePath).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    return std::make_unique<SqliteStore>(config.databasePath, commandLineConnections);
}

int Import(const Command& command)
{
    auto store = OpenStore(command.service);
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
    auto store = OpenStore(command.service);
    std::optional<std::filesystem::path> file;
    if (!command.catalogueFile.empty())
        file = command.catalogueFile;
    const auto outcome = catalogue::ExportCatalogueFile(
        store->Domains().catalogue, PicturesDirectory(command.service), file, std::cout);
    if (file)
        std::cerr << "quorin-service: wrote " << outcome.media << " media to " << file->string() << " and "
                  << outcome.pictureFiles << " picture files beside it\n";
    return 0;
}

int RenderAudio(const Command& command)
{
    const auto& options = command.render;
    const demo::Soundtrack track(demo::SoundtrackSeed(options.mediaGuid));
    auto samples = track.Render(options.from, options.seconds, options.sampleRate);
    if (options.snrDb)
        samples = demo::MixPinkNoise(samples, *options.snrDb, track.seed() ^ 0x5EED);
    const auto wav = recognition::EncodeWav(samples, options.sampleRate);
    std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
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
    return 1;
}

} // namespace service
