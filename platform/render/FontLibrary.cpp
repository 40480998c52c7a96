/*
 * Opens fonts on first use and keeps them, keyed by weight and pixel size, until the library is
 * destroyed.
 */
#include "platform/render/FontLibrary.h"

#include <stdexcept>

namespace platform {

FontLibrary::FontLibrary(std::string fontDirectory)
    : m_directory(std::move(fontDirectory))
{
    // TTF_Init counts, so each library holds one reference.
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the font engine: ") + TTF_GetError());
}

FontLibrary::~FontLibrary()
{
    // Fonts have to be closed before the engine stops, and references returned by Get end here
    // too.
    for (auto& [key, font] : m_fonts)
        TTF_CloseFont(font);
    TTF_Quit();
}

std::string FontLibrary::FileFor(bool bold)
{
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

TTF_Font& FontLibrary::Get(bool bold, int pixelSize)
{
    // Sizes of zero or less share the 1-pixel entry.
    if (pixelSize < 1)
        pixelSize = 1;
    const auto key = std::make_pair(bold, pixelSize);
    if (auto found = m_fonts.find(key); found != m_fonts.end())
        return *found->second;
    const std::string path = m_directory + "/" + FileFor(bold);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
        throw std::runtime_error("cannot open the font " + path + ": " + TTF_GetError());
    // Stored only after a successful open, so a failed one is tried again next time.
    m_fonts.emplace(key, font);
    return *font;
}

} // namespace platform
