/*
 * Holds the one measurer that text sizes come from, with a fixed-ratio estimate in its place while
 * none is installed. Each install raises a counter that callers compare to drop sizes they cached.
 */
#include "engine/ui/TextMeasurer.h"

#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

std::shared_ptr<const TextMeasurer>& InstalledMeasurer()
{
    static std::shared_ptr<const TextMeasurer> installed;
    return installed;
}

std::uint64_t& InstallCount()
{
    static std::uint64_t count = 0;
    return count;
}

// Counts code points, not bytes, so accented text is not measured wider.
std::size_t CodePoints(std::string_view text)
{
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: é, stored as C3 A9, counts
    // once.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

const TextMeasurer& TextMeasurer::Current()
{
    static const EstimatedTextMeasurer estimate;
    const auto& installed = InstalledMeasurer();
    // The reference does not keep an installed measurer alive, and a later Install may destroy it;
    // Installed() shares ownership.
    return installed ? *installed : estimate;
}

void TextMeasurer::Install(std::shared_ptr<const TextMeasurer> measurer)
{
    InstalledMeasurer() = std::move(measurer);
    ++InstallCount();
}

std::uint64_t TextMeasurer::generation()
{
    return InstallCount();
}

std::shared_ptr<const TextMeasurer> TextMeasurer::Installed()
{
    return InstalledMeasurer();
}

Vec2 EstimatedTextMeasurer::Measure(
    const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing) const
{
    const TextLayout::Metrics metrics {
        [this](std::string_view text, const TextStyle& style) {
            // With the default config, four characters at size 20 are 4 x 0.55 x 20 = 44 wide.
            return static_cast<float>(CodePoints(text)) * m_config.averageAdvance
                * static_cast<float>(style.size);
        },
        [this](const TextStyle& style) { return m_config.lineHeight * static_cast<float>(style.size); },
    };
    return TextLayout::Lay(runs, wrapWidth, lineSpacing, metrics).size;
}

} // namespace engine
