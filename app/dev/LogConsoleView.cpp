#include "app/dev/LogConsoleView.h"

#include "app/base/Services.h"

#include "platform/DevLogMarkup.h"

#include <algorithm>

namespace quorin {
namespace {

// Cut at a character boundary of UTF-8, never inside one.
std::string Shortened(std::string text, std::size_t characters)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        if (count++ == characters) {
            text.resize(at);
            return text + "…";
        }
    }
    return text;
}

} // namespace

void LogConsoleView::Update()
{
    PlatformServices* services = Services::TryCurrent();
    engine::Text* label = lines.getIfAlive();
    if (!services || !services->console || !label)
        return;
    const std::uint64_t written = services->console->writtenCount();
    if (written == m_shownCount)
        return;
    m_shownCount = written;
    const std::vector<platform::DevLogLine> all = services->console->Lines();
    const std::size_t first = all.size() > visibleLines ? all.size() - visibleLines : 0;
    std::string text;
    for (std::size_t at = first; at < all.size(); ++at) {
        // One line a line: a message's own line breaks would push the
        // others out of sight.
        std::string line = platform::StripMarkup(all[at].text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        text += (text.empty() ? "" : "\n") + Shortened(std::move(line), lineCharacters);
    }
    label->text = text;
}

} // namespace quorin
