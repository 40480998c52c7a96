/*
 * Moves a whole catalogue between a JSON file with its pictures and the store, in either
 * direction. Import checks the text first and returns early if there are issues, then copies
 * pictures and writes the store last. Export reads the store once and, when given a file, copies
 * the pictures before it writes the JSON. Files on disk are written under a temporary name and
 * then renamed.
 */
#include "service/catalogue/CatalogueTransfer.h"

#include "service/api/RandomId.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace service::catalogue {

namespace {

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside the target and renamed over it, so a reader never sees half a file.
void WriteAtomically(const std::filesystem::path& target, const std::function<void(std::ostream&)>& write)
{
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    // The partial file sits in the target's own folder, so the rename stays on one file system.
    // The random part keeps two writers of the same target apart.
    const auto partial = std::filesystem::path(target.string() + "." + RandomHex(4) + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        write(out);
        // Buffered bytes must go out before the check, or a full disk would go unnoticed until the
        // destructor. A failed open also ends up here, as the stream is then already in a failed
        // state.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("cannot write " + target.string());
        }
    }
    std::filesystem::rename(partial, target);
}

void CopyAtomically(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + source.string());
    WriteAtomically(target, [&](std::ostream& out) { out << in.rdbuf(); });
}

} // namespace

ImportOutcome ImportCatalogueFile(const std::filesystem::path& file, CatalogueStore& store,
    const std::filesystem::path& picturesDirectory, std::int64_t now, const Progress& progress)
{
    progress("Checking " + file.string());
    auto read = ReadCatalogue(ReadText(file), file.parent_path(), store, now);
    ImportOutcome outcome;
    if (!read.issues.empty()) {
        outcome.issues = std::move(read.issues);
        return outcome;
    }
    // Files first: a picture nobody names yet costs nothing, a name without its file shows a hole.
    const std::size_t count = read.pictureFiles.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& picture = read.pictureFiles[i];
        const auto target = picturesDirectory / picture.fileName;
        // Compared by name only, not by content. Since targets appear by rename, an import
        // repeated after an interruption copies just the missing ones.
        if (!std::filesystem::exists(target))
            CopyAtomically(picture.source, target);
        // With 250 pictures this reports at 100, 200 and 250.
        if ((i + 1) % 100 == 0 || i + 1 == count)
            progress("Copied picture " + std::to_string(i + 1) + "/" + std::to_string(count));
    }
    const auto& c = read.catalogue;
    progress("Writing " + std::to_string(c.media.size()) + " media, " + std::to_string(c.products.size())
        + " products, " + std::to_string(c.brands.size()) + " brands, " + std::to_string(c.retailers.size())
        + " retailers, " + std::to_string(c.purchaseLinks.size()) + " purchase links and "
        + std::to_string(c.timeline.size()) + " timeline entries in one transaction");
    store.ImportCatalogue(c);
    outcome.media = c.media.size();
    outcome.products = c.products.size();
    // Includes pictures that were already in place, unlike the export's count of copies made.
    outcome.pictureFiles = count;
    return outcome;
}

ExportOutcome ExportCatalogueFile(CatalogueStore& store, const std::filesystem::path& picturesDirectory,
    const std::optional<std::filesystem::path>& file, std::ostream& out)
{
    const Catalogue catalogue = store.ExportCatalogue();
    const auto document = WriteCatalogue(catalogue);
    ExportOutcome outcome { catalogue.media.size(), 0 };
    if (!file) {
        out << document.dump(2) << "\n";
        return outcome;
    }
    const auto folder = file->parent_path() / pictureFolder;
    for (const auto& picture : catalogue.pictures) {
        // The store's names are ours, but a name that could leave the folder is never followed.
        const std::filesystem::path name(picture.fileName);
        // "a/b.jpg" differs from its last part "b.jpg" and is skipped; ".." equals its own last
        // part, so the leading dot test catches it. The empty test must precede front().
        if (picture.fileName.empty() || name != name.filename() || picture.fileName.front() == '.')
            continue;
        CopyAtomically(picturesDirectory / picture.fileName, folder / picture.fileName);
        ++outcome.pictureFiles;
    }
    // If a picture copy throws, an earlier export's JSON is still intact.
    WriteAtomically(*file, [&](std::ostream& stream) { stream << document.dump(2) << "\n"; });
    return outcome;
}

} // namespace service::catalogue
