/*
 * Passes argument lists straight to the parser and checks which fields of the returned command
 * they fill, without starting a server or touching a file. Server options, subcommands and refused
 * input each have a test. A command has separate parts for the server, the service, rendering and
 * pushing, so the checks also show which part an option ends up in.
 */
#include "service/cli/CommandLine.h"

#include <gtest/gtest.h>

namespace service {
namespace {

TEST(CommandLine, ServerOptions)
{
    const auto command = ParseCommandLine({ "--listen", "0.0.0.0:9000", "--db", "x.db", "--demo",
        "--demo-seed", "3", "--min-app-version", "6.40", "--session-hours", "2.5", "--tls-cert", "c.pem",
        "--tls-key", "k.pem", "--soundtrack-seconds", "30", "--workers", "3" });
    EXPECT_EQ(command.kind, CommandKind::Serve);
    EXPECT_EQ(command.server.host, "0.0.0.0");
    EXPECT_EQ(command.server.port, 9000);
    EXPECT_EQ(command.service.databasePath, "x.db");
    EXPECT_TRUE(command.service.demo);
    EXPECT_EQ(command.service.demoSeed, 3u);
    EXPECT_EQ(command.service.minAppVersion, "6.40");
    EXPECT_DOUBLE_EQ(command.service.sessionHours, 2.5);
    EXPECT_EQ(command.server.tlsCertificateFile, "c.pem");
    EXPECT_DOUBLE_EQ(command.service.demoSoundtrackSeconds, 30);
    EXPECT_EQ(command.server.workerThreads, 3u);

    // An empty list is valid and means serving with the defaults, on the loopback address only.
    const auto defaults = ParseCommandLine({});
    EXPECT_EQ(defaults.server.host, "127.0.0.1");
    EXPECT_EQ(defaults.server.port, 8766);
    EXPECT_EQ(defaults.service.basePath, "/wapi");
    // The brackets keep the colons of an IPv6 address apart from the one before the port, and they
    // are not part of the host. Port 0 is accepted.
    EXPECT_EQ(ParseCommandLine({ "--listen", "[::1]:0" }).server.host, "::1");
}

TEST(CommandLine, Subcommands)
{
    const auto ingest = ParseCommandLine({ "ingest", "abc", "track.wav", "--db", "s.db" });
    EXPECT_EQ(ingest.kind, CommandKind::Ingest);
    EXPECT_EQ(ingest.ingestMediaGuid, "abc");
    EXPECT_EQ(ingest.ingestFile, "track.wav");
    EXPECT_EQ(ingest.service.databasePath, "s.db");

    // The value "-5" starts with a dash but must be read as the number for --snr, not as another
    // option.
    const auto render = ParseCommandLine(
        { "render-audio", "abc", "--from", "12.5", "--seconds", "5", "--out", "o.wav", "--snr", "-5" });
    EXPECT_EQ(render.kind, CommandKind::RenderAudio);
    EXPECT_DOUBLE_EQ(render.render.from, 12.5);
    EXPECT_DOUBLE_EQ(render.render.seconds, 5);
    EXPECT_EQ(render.render.out, "o.wav");
    EXPECT_DOUBLE_EQ(render.render.snrDb.value(), -5);

    const auto import = ParseCommandLine({ "import", "catalogue.json", "--db", "s.db", "--data-dir", "d" });
    EXPECT_EQ(import.kind, CommandKind::Import);
    EXPECT_EQ(import.catalogueFile, "catalogue.json");
    EXPECT_EQ(import.service.databasePath, "s.db");
    EXPECT_EQ(import.service.dataDirectory, "d");
    const auto toFile = ParseCommandLine({ "export", "out.json", "--db", "s.db" });
    EXPECT_EQ(toFile.kind, CommandKind::Export);
    EXPECT_EQ(toFile.catalogueFile, "out.json");
    // An empty file name is what tells an export to standard output from one to a file. The option
    // after the subcommand must not be taken for that name.
    const auto toStandardOutput = ParseCommandLine({ "export", "--db", "s.db" });
    EXPECT_EQ(toStandardOutput.catalogueFile, "");
    EXPECT_EQ(toStandardOutput.service.databasePath, "s.db");
    const auto push = ParseCommandLine({ "push", "tok", "Hola", "--service", "https://h:1/wapi", "--ca-file",
        "ca.pem", "--push-key-file", "k", "--app-data", "d", "--sender", "ops", "--title", "T" });
    EXPECT_EQ(push.kind, CommandKind::Push);
    EXPECT_EQ(push.push.token, "tok");
    EXPECT_EQ(push.push.text, "Hola");
    EXPECT_EQ(push.push.serviceUrl, "https://h:1/wapi");
    EXPECT_EQ(push.push.caFile, "ca.pem");
    EXPECT_EQ(push.push.keyFile, "k");
    EXPECT_EQ(push.push.appDataDir, "d");
    EXPECT_EQ(push.push.sender, "ops");
    EXPECT_EQ(push.push.title, "T");
    // Without the push subcommand the same option describes the server's own key and lands in a
    // different field from push.keyFile above.
    EXPECT_EQ(ParseCommandLine({ "--push-key-file", "k" }).pushKeyFile, "k");

    EXPECT_EQ(ParseCommandLine({ "--generate-cert", "dir" }).certificateDirectory, "dir");
    EXPECT_EQ(ParseCommandLine({ "--tls-dir", "tls", "--demo" }).tlsDirectory, "tls");
    EXPECT_EQ(ParseCommandLine({ "--help" }).kind, CommandKind::Help);
    EXPECT_NE(UsageText().find("render-audio"), std::string::npos);
}

TEST(CommandLine, RefusesWhatMakesNoSense)
{
    // The lists cover a listen address without a host, a port above 65535, options without their
    // value, a certificate without its key, a TLS folder together with single TLS files, missing
    // or surplus operands, an empty push text and a negative start. The last one shows that a dash
    // before a number is read as a value and then refused for its range. No list is empty, as the
    // failure message reads the first argument.
    for (const auto& arguments : std::vector<std::vector<std::string>> { { "--listen", "8766" },
             { "--listen", "h:99999" }, { "--listen" }, { "--db" }, { "--bogus" }, { "--tls-cert", "c.pem" },
             { "--tls-dir", "tls", "--tls-cert", "c.pem", "--tls-key", "k.pem" }, { "--session-hours", "x" },
             { "ingest", "abc" }, { "import" }, { "import", "--db", "s.db" },
             { "export", "a.json", "b.json" }, { "render-audio", "abc", "--seconds", "5" },
             { "render-audio", "abc", "--out", "o.wav" }, { "push" }, { "push", "tok" },
             { "push", "tok", "" }, { "push", "tok", "x", "--bogus" }, { "push", "tok", "x", "--service" },
             { "render-audio", "abc", "--from", "-1", "--seconds", "1", "--out", "o.wav" } })
        EXPECT_THROW(ParseCommandLine(arguments), std::invalid_argument) << arguments.front();
}

} // namespace
} // namespace service
