/*
 * Turns the words after the program name into one Command, or throws std::invalid_argument with a
 * text for the user. The first word decides the path: a subcommand takes its fixed words and then
 * its options, and anything else is read as options for serving. The parsers share one cursor, and
 * whoever recognises an option also takes its value from it. Checks that involve several options
 * wait until the words are used up, so options may come in any order.
 */
#include "service/cli/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace service {

namespace {

// A cursor over the argument list that moves forward only. It keeps a reference to the caller's
// vector, so that vector must outlive it and stay unchanged; Take() and Peek() return references
// into it.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& items)
        : _items(items)
    {
    }
    bool Done() const { return _next >= _items.size(); }
    // Does not check for the end: callers test Done() first, because reading past the last item is
    // undefined behaviour.
    const std::string& Take() { return _items[_next++]; }
    const std::string& Peek() const { return _items[_next]; }
    // The next word is taken whatever it looks like, which lets --snr -5 work: -5 is the value,
    // not an option. An empty word passes too.
    std::string Value(const std::string& option)
    {
        if (Done())
            throw std::invalid_argument(option + " needs a value");
        return Take();
    }

private:
    const std::vector<std::string>& _items;
    std::size_t _next { 0 };
};

// T is named by the caller and sets the range. For an unsigned T such as std::size_t,
// std::from_chars takes no minus sign, so -1 is refused instead of wrapping to a huge number.
template <class T> T Number(const std::string& option, const std::string& text)
{
    T value {};
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up. For 10s the conversion succeeds with 10, but last points
    // at the s, so the option is refused. A value too large for T sets error.
    if (text.empty() || error != std::errc() || last != text.data() + text.size())
        throw std::invalid_argument(option + " needs a number, not '" + text + "'");
    return value;
}

// Splits at the last colon, since an IPv6 address has colons of its own: [::1]:8766 gives the host
// [::1] and the port text 8766. The server config is written after all checks have passed.
void ParseListen(const std::string& text, HttpServerConfig& server)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::invalid_argument("--listen needs HOST:PORT, not '" + text + "'");
    std::string host = text.substr(0, colon);
    // The brackets belong to the notation, not to the address: [::1] is stored as ::1. The length
    // test leaves a bare [] as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // Nothing after the colon gives an empty text, which Number refuses. Reading an int lets
    // values such as 70000 or -1 get the port message below instead of the one about numbers.
    const int port = Number<int>("--listen", text.substr(colon + 1));
    if (port < 0 || port > 65535)
        throw std::invalid_argument("--listen needs a port from 0 to 65535");
    server.host = host;
    server.port = port;
}

// Options shared by serving, ingest, import and export. An unknown name returns false with the
// cursor unmoved, so the caller can name its own command in the error; a known name with a missing
// or malformed value throws.
bool ParseServiceOption(const std::string& option, Arguments& args, Command& command)
{
    auto& service = command.service;
    auto& server = command.server;
    if (option == "--listen")
        ParseListen(args.Value(option), server);
    else if (option == "--db")
        service.databasePath = args.Value(option);
    else if (option == "--redis")
        service.jobsUrl = args.Value(option);
    else if (option == "--trusted-proxy")
        server.trustedProxies.push_back(args.Value(option));
    else if (option == "--data-dir")
        service.dataDirectory = args.Value(option);
    else if (option == "--public-url")
        service.publicBaseUrl = args.Value(option);
    else if (option == "--min-app-version")
        service.minAppVersion = args.Value(option);
    else if (option == "--session-hours")
        service.sessionHours = Number<double>(option, args.Value(option));
    else if (option == "--demo")
        service.demo = true;
    else if (option == "--demo-seed")
        service.demoSeed = Number<std::uint64_t>(option, args.Value(option));
    else if (option == "--soundtrack-seconds")
        service.demoSoundtrackSeconds = Number<double>(option, args.Value(option));
    else if (option == "--max-json-bytes")
        service.maxJsonBodyBytes = Number<std::size_t>(option, args.Value(option));
    else if (option == "--max-chunk-bytes")
        service.maxAudioChunkBytes = Number<std::size_t>(option, args.Value(option));
    else if (option == "--push-key-file")
        command.pushKeyFile = args.Value(option);
    else if (option == "--tls-cert")
        server.tlsCertificateFile = args.Value(option);
    else if (option == "--tls-key")
        server.tlsPrivateKeyFile = args.Value(option);
    else if (option == "--workers")
        server.workerThreads = Number<std::size_t>(option, args.Value(option));
    else if (option == "--event-threads")
        server.eventThreads = Number<std::size_t>(option, args.Value(option));
    else if (option == "--timeout")
        server.headTimeout = server.writeTimeout
            = std::chrono::seconds(Number<int>(option, args.Value(option)));
    else if (option == "--keep-alive")
        server.keepAliveTimeout = std::chrono::seconds(Number<int>(option, args.Value(option)));
    else if (option == "--min-body-rate")
        server.minBodyBytesPerSecond = Number<std::size_t>(option, args.Value(option));
    else if (option == "--max-connections")
        server.maxConnections = Number<std::size_t>(option, args.Value(option));
    else if (option == "--max-connections-per-address")
        server.maxConnectionsPerAddress = Number<std::size_t>(option, args.Value(option));
    else
        return false;
    return true;
}

// Throws for an unknown name by itself, as render-audio has no other option table to fall back on.
// Without --snr, snrDb stays empty, which RenderAudio takes as no noise. Ranges are checked by the
// caller after the last option.
void ParseRenderOption(const std::string& option, Arguments& args, RenderAudioOptions& render)
{
    if (option == "--from")
        render.from = Number<double>(option, args.Value(option));
    else if (option == "--seconds")
        render.seconds = Number<double>(option, args.Value(option));
    else if (option == "--out")
        render.out = args.Value(option);
    else if (option == "--snr")
        render.snrDb = Number<double>(option, args.Value(option));
    else if (option == "--rate")
        render.sampleRate = Number<int>(option, args.Value(option));
    else
        throw std::invalid_argument("unknown option for render-audio: " + option);
}

// Reads what follows the word push: TOKEN and TEXT by position, then options. The first two are
// taken even if they begin with dashes, so a message text may do so.
Command ParsePush(Arguments& args)
{
    Command command;
    command.kind = CommandKind::Push;
    PushOptions& push = command.push;
    if (args.Done())
        throw std::invalid_argument("push needs a TOKEN");
    push.token = args.Take();
    if (args.Done())
        throw std::invalid_argument("push needs a TEXT after the TOKEN");
    push.text = args.Take();
    // push has its own options instead of the service table: here --push-key-file names the key to
    // send with and goes to push.keyFile, while for serving the same option sets
    // command.pushKeyFile.
    while (!args.Done()) {
        const std::string option = args.Take();
        if (option == "--service")
            push.serviceUrl = args.Value(option);
        else if (option == "--ca-file")
            push.caFile = args.Value(option);
        else if (option == "--push-key-file")
            push.keyFile = args.Value(option);
        else if (option == "--app-data")
            push.appDataDir = args.Value(option);
        else if (option == "--sender")
            push.sender = args.Value(option);
        else if (option == "--title")
            push.title = args.Value(option);
        else
            throw std::invalid_argument("unknown option for push: " + option);
    }
    // An empty word still counts as an argument, so push TOKEN "" gets past the Done() test above
    // and is caught here.
    if (push.text.empty())
        throw std::invalid_argument("push needs a TEXT that is not empty");
    return command;
}

} // namespace

// Subcommand words are recognised in first place only: with --db x import, the word import reaches
// the option loop at the end and is refused as unknown. No arguments at all leave the defaults,
// which means serving.
Command ParseCommandLine(const std::vector<std::string>& arguments)
{
    Command command;
    Arguments args(arguments);
    if (!args.Done() && (arguments.front() == "ingest" || arguments.front() == "render-audio")) {
        const std::string verb = args.Take();
        if (args.Done())
            throw std::invalid_argument(verb + " needs a MEDIA_GUID");
        if (verb == "ingest") {
            command.kind = CommandKind::Ingest;
            command.ingestMediaGuid = args.Take();
            if (args.Done())
                throw std::invalid_argument("ingest needs an audio file after the MEDIA_GUID");
            command.ingestFile = args.Take();
            while (!args.Done()) {
                const std::string option = args.Take();
                if (!ParseServiceOption(option, args, command))
                    throw std::invalid_argument("unknown option for ingest: " + option);
            }
            return command;
        }
        command.kind = CommandKind::RenderAudio;
        command.render.mediaGuid = args.Take();
        while (!args.Done())
            ParseRenderOption(args.Take(), args, command.render);
        // seconds starts at 0 and out starts empty, so a missing option and a value such as
        // --seconds 0 fail the same test.
        if (command.render.out.empty() || command.render.seconds <= 0)
            throw std::invalid_argument("render-audio needs --seconds N (above 0) and --out FILE.wav");
        if (command.render.from < 0)
            throw std::invalid_argument("--from must be 0 or more");
        return command;
    }
    if (!args.Done() && (arguments.front() == "import" || arguments.front() == "export")) {
        const std::string verb = args.Take();
        command.kind = verb == "import" ? CommandKind::Import : CommandKind::Export;
        // The file name counts only directly after the verb. export --db x keeps catalogueFile
        // empty, which later means standard output; a file name after the options would go to the
        // option table and be refused.
        if (!args.Done() && !args.Peek().starts_with("--"))
            command.catalogueFile = args.Take();
        if (command.kind == CommandKind::Import && command.catalogueFile.empty())
            throw std::invalid_argument("import needs a catalogue FILE.json");
        while (!args.Done()) {
            const std::string option = args.Take();
            if (!ParseServiceOption(option, args, command))
                throw std::invalid_argument("unknown option for " + verb + ": " + option);
        }
        return command;
    }
    if (!args.Done() && arguments.front() == "push") {
        args.Take();
        return ParsePush(args);
    }
    if (!args.Done() && arguments.front() == "demo-pictures") {
        args.Take();
        command.kind = CommandKind::DemoPictures;
        // demo-pictures knows two options and does not use the service table, so --db, for
        // example, is refused here.
        while (!args.Done()) {
            const std::string option = args.Take();
            if (option == "--out")
                command.demoPicturesOut = args.Value(option);
            else if (option == "--demo-seed")
                command.service.demoSeed = Number<std::uint64_t>(option, args.Value(option));
            else
                throw std::invalid_argument("unknown option for demo-pictures: " + option);
        }
        if (command.demoPicturesOut.empty())
            throw std::invalid_argument("demo-pictures needs --out FILE.png");
        return command;
    }
    while (!args.Done()) {
        const std::string option = args.Take();
        // Returns at once, so the words after it are not looked at and the TLS checks below are
        // skipped; a bad word before it has already thrown.
        if (option == "--help" || option == "-h") {
            command.kind = CommandKind::Help;
            return command;
        }
        // Changes the kind but reads on, so --cert-host may stand before or after it.
        if (option == "--generate-cert") {
            command.kind = CommandKind::GenerateCertificate;
            command.certificateDirectory = args.Value(option);
        } else if (option == "--cert-host") {
            command.certificateHost = args.Value(option);
        } else if (option == "--tls-dir") {
            command.tlsDirectory = args.Value(option);
        } else if (!ParseServiceOption(option, args, command)) {
            throw std::invalid_argument("unknown option: " + option + " (see --help)");
        }
    }
    // True when exactly one of the two is empty: a certificate without its key, or the reverse.
    // Both or neither pass.
    if (command.server.tlsCertificateFile.empty() != command.server.tlsPrivateKeyFile.empty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    // Serve fills in both paths from the folder and would overwrite a pair named by hand. Testing
    // the certificate is enough, as the check above has made sure the key is given or left out
    // with it.
    if (!command.tlsDirectory.empty() && !command.server.tlsCertificateFile.empty())
        throw std::invalid_argument("--tls-dir makes its own pair: leave out --tls-cert and --tls-key");
    return command;
}

// The defaults in this text are typed by hand, not read from the config structs, so a changed
// default has to be changed here too, and a new option in the parsers above needs its own entry.
std::string UsageText()
{
    return R"(usage:
  quorin-service [options]                 serve the API (HTTP, or HTTPS with --tls-cert/--tls-key)
  quorin-service --generate-cert DIR [--cert-host NAME]
                                           write a self-signed quorin-service.crt/.key pair into DIR
  quorin-service import FILE.json [--db PATH|URL] [--data-dir DIR]
                                           load a catalogue file (docs/catalogue-format.md), all or nothing
  quorin-service export [FILE.json] [--db PATH|URL] [--data-dir DIR]
                                           write the catalogue in the same format (standard output without FILE)
  quorin-service ingest MEDIA_GUID AUDIO_FILE [--db PATH|URL]
                                           fingerprint the soundtrack of a catalogue media (WAV, FLAC, Ogg, MP3...)
  quorin-service render-audio MEDIA_GUID --from S --seconds N --out F.wav [--snr DB] [--rate HZ]
                                           write a stretch of a demo soundtrack, optionally with pink noise
  quorin-service demo-pictures --out F.png [--demo-seed N]
                                           draw every picture of the demo catalogue on one contact sheet
  quorin-service push TOKEN TEXT [--service URL] [--ca-file F] [--push-key-file F] [--app-data DIR]
                 [--title T] [--sender NAME]
                                           send a push message to the installation of a registration token;
                                           --app-data DIR: through the embedded service of the app whose
                                           data directory is DIR (its port, certificate and push key)
  quorin-service --help                    this text

options:
  --listen HOST:PORT        address to serve on (default 127.0.0.1:8766; port 0 picks a free one)
  --db PATH|URL             SQLite database file (default quorin-service.db), or a PostgreSQL
                            server that several service processes share, as
                            postgresql://USER@HOST:PORT/DATABASE (password from ~/.pgpass or
                            PGPASSWORD, never on the command line)
  --redis URL               keep recognition jobs in Redis (redis://HOST:PORT or unix:/PATH),
                            so that several processes on one PostgreSQL database can take any
                            request of any job; Redis forgets a job an hour after its last chunk
  --trusted-proxy ADDRESS   a balancer in front whose X-Forwarded-For names the client
                            (repeat for several; from any other peer the header is ignored)
  --data-dir DIR            pictures and the mail outbox (default quorin-service-data)
  --public-url URL          absolute base of picture links, e.g. https://example.org:8766/wapi
  --tls-cert FILE           PEM certificate for HTTPS
  --tls-key FILE            PEM private key for HTTPS
  --tls-dir DIR             HTTPS with DIR/quorin-service.crt and .key, a self-signed pair made
                            on the first start (valid for localhost and --cert-host NAME)
  --push-key-file FILE      the key senders of push messages present (or $QUORIN_PUSH_KEY);
                            without one the service sends no push messages
  --min-app-version V       app versions below V get must_upgrade (default 0)
  --session-hours H         session lifetime (default 12)
  --demo                    seed the demo catalogue and its soundtracks at first start
  --demo-seed N             seed of the demo catalogue (default 1)
  --soundtrack-seconds S    length of each demo soundtrack (default 180)
  --workers N               threads that run requests (default 8)
  --event-threads N         threads that read requests and write replies (default 2)
  --timeout S               whole request head, and each reply, within S (default 10)
  --keep-alive S            idle time allowed between two requests (default 5)
  --min-body-rate N         bytes a second a body must keep up after 10 s (default 4096)
  --max-connections N       connections at once; beyond, 503 with Retry-After (default 10000)
  --max-connections-per-address N
                            the same per client address (default 256)
  --max-json-bytes N        cap of JSON bodies (default 65536)
  --max-chunk-bytes N       cap of audio chunks (default 4194304)

SIGINT or SIGTERM stops the server after the requests in flight.
)";
}

} // namespace service
