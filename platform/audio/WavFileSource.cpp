/*
 * Opens a WAV file and serves it as a finite source, with silence before its start and after its
 * end.
 */
#include "platform/audio/WavFileSource.h"

#include <algorithm>
#include <fstream>

namespace platform {

namespace {

std::unique_ptr<std::istream> OpenFile(const std::filesystem::path& path)
{
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file)
        throw std::runtime_error(path.string() + ": cannot be opened");
    return file;
}

} // namespace

WavFileSource::WavFileSource(const std::filesystem::path& path)
    : m_reader(OpenFile(path), path.string())
{
}

bool WavFileSource::Read(std::int64_t first, std::span<float> out)
{
    // ReadMono leaves what lies past the end untouched, so the silence goes in first.
    std::fill(out.begin(), out.end(), 0.0f);
    // A stretch of 10 frames from -3 keeps 3 zeros and reads frames 0 to 6 into the rest.
    if (first < 0) {
        const auto skipped
            = static_cast<std::size_t>(std::min<std::int64_t>(-first, static_cast<std::int64_t>(out.size())));
        out = out.subspan(skipped);
        first = 0;
    }
    m_reader.ReadMono(first, out);
    return true;
}

} // namespace platform
