/*
 * Fetches picture bytes by id: from the memory cache, else through the catalogue record, where an
 * empty file name means the picture is drawn from its recipe. Drawn pictures are also kept as PNG
 * files, so a later process can read them instead of drawing. An unknown id, a refused name or a
 * recipe that gives no picture comes back as an empty optional.
 */
#include "service/pictures/PictureLibrary.h"

#include "service/api/RandomId.h"
#include "service/api/Sha.h"
#include "service/demo/PictureRenderer.h"

#include <fstream>
#include <sstream>

namespace service {

namespace {

// A plain file name inside the folder: no separators, no climbing out, no hidden files.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Goes by the extension alone, in any letter case: "Cover.JPG" gives image/jpeg.
std::optional<std::string> ContentTypeFor(const std::filesystem::path& path)
{
    auto extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg" || extension == ".jpeg")
        return "image/jpeg";
    return std::nullopt;
}

std::optional<std::string> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

PictureLibrary::PictureLibrary(CatalogueStore& catalogue, std::filesystem::path directory)
    : _catalogue(catalogue)
    , _directory(std::move(directory))
{
}

// The mutex guards only the cache, so a slow read or drawing does not hold up other callers. Two
// threads may thus load the same id at once, and emplace keeps the first copy. Nothing is evicted:
// once 512 pictures are cached, others are loaded on each call.
std::optional<PictureBytes> PictureLibrary::Load(const std::string& id)
{
    {
        std::lock_guard lock(_mutex);
        const auto cached = _cache.find(id);
        if (cached != _cache.end())
            return cached->second;
    }
    const auto picture = _catalogue.FindPicture(id);
    if (!picture)
        return std::nullopt;
    auto bytes = picture->fileName.empty() ? LoadGenerated(*picture) : LoadFile(picture->fileName);
    if (bytes) {
        std::lock_guard lock(_mutex);
        if (_cache.size() < maxCachedPictures)
            _cache.emplace(id, *bytes);
    }
    return bytes;
}

std::optional<PictureBytes> PictureLibrary::LoadFile(const std::string& fileName) const
{
    // Must come before the join, as an absolute name on the right of / would replace the folder.
    if (!IsPlainFileName(fileName))
        return std::nullopt;
    const auto path = _directory / fileName;
    const auto type = ContentTypeFor(path);
    if (!type)
        return std::nullopt;
    auto bytes = ReadAll(path);
    if (!bytes)
        return std::nullopt;
    return PictureBytes { *type, std::move(*bytes) };
}

std::optional<PictureBytes> PictureLibrary::LoadGenerated(const PictureRecord& picture) const
{
    // Named by a digest of the recipe, so an edited recipe is drawn afresh.
    const auto path = _directory / "generated" / (Sha256Hex(picture.recipe).substr(0, 32) + ".png");
    if (auto bytes = ReadAll(path))
        return PictureBytes { "image/png", std::move(*bytes) };
    auto png = demo::RenderPicturePng(picture.recipe);
    if (!png)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Keeping the file is optional: if the folder cannot be made, the drawn bytes are still
    // returned.
    if (!error) {
        // The random part keeps two writers of one recipe out of each other's partial file.
        const auto partial = path.string() + "." + RandomHex(4) + ".part";
        {
            // The inner scope closes the stream, and so flushes it, before the rename.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(png->data(), static_cast<std::streamsize>(png->size()));
        }
        // Losing the race to another worker or failing to write costs only a redraw later.
        std::filesystem::rename(partial, path, error);
        if (error)
            std::filesystem::remove(partial, error);
    }
    return PictureBytes { "image/png", std::move(*png) };
}

} // namespace service
