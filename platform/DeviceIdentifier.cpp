/*
 * Derives a device identifier by hashing a prefixed machine id. The listed files are tried first,
 * then an id kept in the data directory, and only then is a new random one made and stored. The
 * same reader checks both kinds of file, so a damaged kept id is replaced.
 */
#include "platform/DeviceIdentifier.h"

#include "platform/Digest.h"

#include "engine/Log.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

namespace platform {
namespace {

// A machine id is 32 hexadecimal digits on one line. systemd writes
// "uninitialized" there early in boot; that and anything else is no id.
std::optional<std::string> readMachineId(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    if (line.size() != 32
        || !std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    // Lower-casing makes the hash independent of the letter case in the file.
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    return line;
}

std::string randomId()
{
    // Sixteen bytes give 32 hex digits, the form readMachineId accepts on the next start.
    std::array<std::uint8_t, 16> bytes {};
    // RAND_bytes returns 1 on success; otherwise each byte is the low eight bits of one
    // random_device draw.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(device());
    }
    return ToHex(bytes);
}

void keepGeneratedId(const DataDirectory& directory, const std::string& id)
{
    const std::filesystem::path path = directory.PathOf(generatedIdFileName);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    directory.Ensure();
    {
        // The id goes to a temporary file first, and the block closes it before the rename, so the
        // final name does not hold a half-written id.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

std::string generatedId(const DataDirectory& directory)
{
    if (auto kept = readMachineId(directory.PathOf(generatedIdFileName)))
        return *kept;
    std::string id = randomId();
    try {
        keepGeneratedId(directory, id);
        engine::LogInfo("device: no machine id found; made a device id of our own");
    } catch (const std::exception& error) {
        // Failing to store the id is not fatal: the new one still serves this run.
        engine::LogWarning(std::string("device: cannot keep the generated device id (") + error.what()
            + "); it will change on the next start");
    }
    return id;
}

} // namespace

std::string DeviceIdentifier(const DeviceIdentifierSources& sources)
{
    std::optional<std::string> id;
    for (const auto& file : sources.machineIdFiles) {
        if ((id = readMachineId(file)))
            break;
    }
    if (!id)
        id = generatedId(sources.dataDirectory);
    // The prefix and the id's 32 digits are joined with nothing between them; changing either
    // changes the identifier of every device.
    return Sha256Hex(std::string(deviceIdentifierPrefix) + *id);
}

} // namespace platform
