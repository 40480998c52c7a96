#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace platform {

// The app's two typefaces, opened once per pixel size. Every font resource
// name of the screens ("Fonts/Montserrat/Montserrat-Bold") maps to DejaVu
// Sans: bold when asked for bold, regular otherwise.
class FontLibrary {
public:
    explicit FontLibrary(std::string fontDirectory);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Throws std::runtime_error when the font file cannot be opened.
    TTF_Font& Get(bool bold, int pixelSize);

    static std::string FileFor(bool bold);

private:
    std::string m_directory;
    std::map<std::pair<bool, int>, TTF_Font*> m_fonts;
};

} // namespace platform
