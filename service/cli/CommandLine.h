#pragma once

#include "service/api/HttpServer.h"
#include "service/api/ServiceConfig.h"
#include "service/cli/PushCommand.h"

#include <optional>
#include <string>
#include <vector>

namespace service {

enum class CommandKind {
    Serve,
    Help,
    GenerateCertificate,
    Ingest,
    RenderAudio,
    DemoPictures,
    Import,
    Export,
    Push
};

struct RenderAudioOptions {
    std::string mediaGuid;
    double from { 0.0 };
    double seconds { 0.0 };
    std::string out;
    std::optional<double> snrDb;
    int sampleRate { 44100 };
};

struct Command {
    CommandKind kind { CommandKind::Serve };
    ServiceConfig service;
    HttpServerConfig server;
    std::string certificateDirectory;
    std::string certificateHost;
    // Serve over HTTPS with the pair in this folder, made on the first start.
    std::string tlsDirectory;
    std::string ingestMediaGuid;
    std::string ingestFile;
    RenderAudioOptions render;
    std::string demoPicturesOut;
    // import: the file to read; export: the file to write, empty for standard output.
    std::string catalogueFile;
    PushOptions push;
    // Serving: where the push key is; empty: $QUORIN_PUSH_KEY, if set.
    std::string pushKeyFile;
};

// Reads the arguments after the program name. Throws std::invalid_argument
// with a text for the user when they do not make sense.
Command ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

// Runs the command; returns the process exit code.
int RunCommand(const Command& command);

} // namespace service
