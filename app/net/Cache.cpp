#include "app/net/Cache.h"

#include "engine/Log.h"
#include "platform/Digest.h"
#include "platform/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Preference keys are made from these: an entry's key plus a suffix, or the ring prefix plus a
// number, as in imageInCache-7. Changing one loses touch with what earlier runs stored.
constexpr std::string_view kSaveDateSuffix = "-saveDate";
constexpr std::string_view kImageSavedSuffix = "-imageSaved";
constexpr std::string_view kImageRingEntryPrefix = "imageInCache-";
constexpr std::string_view kImageCountKey = "currentImageRequestCount";
constexpr std::string_view kImageStartKey = "currentImageRequestStartAt";
constexpr std::string_view kEnvironmentKey = "envSettings";
constexpr std::string_view kTutorialKey = "TutorialSeen";
constexpr std::string_view kImageKeySuffix = ".jpg";
// An entry is written here first and renamed into place once complete.
constexpr std::string_view kPartialWriteSuffix = ".partial";

std::unique_ptr<Cache>& InstalledCache()
{
    static std::unique_ptr<Cache> cache;
    return cache;
}

std::chrono::year_month_day LocalToday()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so March 2021 arrives as 121 and 2.
    return std::chrono::year { local.tm_year + 1900 }
    / std::chrono::month { static_cast<unsigned>(local.tm_mon + 1) }
    / std::chrono::day { static_cast<unsigned>(local.tm_mday) };
}

// "2021/03/09"
std::string FormatDate(std::chrono::year_month_day date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::chrono::year_month_day> ParseDate(const std::string& text)
{
    int year = 0;
    unsigned month = 0, day = 0;
    char end = 0;
    // The extra %c catches trailing text: 2021/03/09 converts three fields and passes, 2021/03/09x
    // converts four and is refused.
    if (std::sscanf(text.c_str(), "%d/%u/%u%c", &year, &month, &day, &end) != 3)
        return std::nullopt;
    std::chrono::year_month_day date { std::chrono::year { year }, std::chrono::month { month },
        std::chrono::day { day } };
    // The fields may be numbers and still no date, such as 2021/02/30.
    if (!date.ok())
        return std::nullopt;
    return date;
}

bool IsImageKey(std::string_view key)
{
    // Only the very end counts, and case matters: a.jpg is an image, while a.JPG and a.jpg_en are
    // ordinary entries that age.
    return key.ends_with(kImageKeySuffix);
}

bool IsExcluded(std::string_view key)
{
    for (const auto& excluded : Cache::EXCLUDED_WRONG_REQUESTS)
        if (key == excluded)
            return true;
    return false;
}

// Each character becomes one byte: itself when it is ASCII, "?" otherwise.
// Characters beyond the 16-bit range count twice (as two UTF-16 halves), and
// a byte that is not valid UTF-8 counts as one unknown character.
std::string AsciiForm(std::string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length: 0xC3 shifted by 5 is 0x6, so
        // two bytes, and 0xF0 shifted by 3 is 0x1E, so four. A stray continuation byte matches
        // none and gets 0.
        std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6         ? 2
            : (lead >> 4) == 0xE         ? 3
            : (lead >> 3) == 0x1E        ? 4
                                         : 0;
        // The length is checked first, so a sequence cut off by the end of the text is refused
        // before the loop reads past it.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            ascii += '?';
            // Only one byte is skipped, so the next is tried as a new start: 0xE2 0x82 at the end
            // of the text gives two question marks.
            ++i;
            continue;
        }
        if (length == 1)
            ascii += static_cast<char>(lead);
        else
            ascii.append(length == 4 ? 2 : 1, '?');
        i += length;
    }
    return ascii;
}

std::optional<Cache::Bytes> ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Cache::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// The entry appears under its name complete or not at all: written beside it,
// flushed, then renamed over it.
// Runs in the background: it touches nothing but its file.
bool WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> data)
{
    fs::path partial = path;
    partial += kPartialWriteSuffix;
    auto fail = [&](const char* step) {
        engine::LogWarning(std::string("cache: cannot ") + step + " " + partial.string() + ": "
            + std::error_code(errno, std::generic_category()).message());
        std::error_code ignored;
        fs::remove(partial, ignored);
        return false;
    };
    int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail("create");
    std::size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return fail("write");
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("flush");
    }
    if (::close(fd) != 0)
        return fail("close");
    if (::rename(partial.c_str(), path.c_str()) != 0)
        return fail("rename");
    return true;
}

void RemoveEntryFile(const fs::path& path)
{
    std::error_code error;
    fs::remove(path, error);
    if (error)
        engine::LogWarning("cache: cannot delete " + path.string() + ": " + error.message());
}

// Sub-folders are emptied the same way; `removeFolders` also deletes them.
// Runs in the background, like the writes it must follow.
void DeleteEntryFiles(const fs::path& folder, const std::vector<fs::path>& kept, bool removeFolders)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const fs::path& path = entry.path();
        if (entry.is_directory(error)) {
            DeleteEntryFiles(path, kept, removeFolders);
            if (removeFolders)
                fs::remove(path, error);
            continue;
        }
        engine::LogInfo("Cache Register Deleted");
        if (std::find(kept.begin(), kept.end(), path) != kept.end())
            continue;
        // A read-only entry would otherwise survive the clear.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
        RemoveEntryFile(path);
    }
}

} // namespace

Cache::Cache(platform::Preferences& preferences, const fs::path& dataDirectory, Options options)
    : m_preferences(preferences)
    , m_filePath(dataDirectory / "cache")
    , m_options(std::move(options))
{
    // Later code calls m_options.today without checking it, so it has to be set from here on.
    if (!m_options.today)
        m_options.today = LocalToday;
}

void Cache::Install(std::unique_ptr<Cache> cache)
{
    // Replaces and destroys any earlier cache, so references obtained from Instance before this
    // call become invalid.
    InstalledCache() = std::move(cache);
}

Cache& Cache::Instance()
{
    if (!InstalledCache())
        throw std::logic_error("Cache is used before it was installed");
    return *InstalledCache();
}

std::string Cache::CreateMD5(std::string_view input)
{
    // Hashes the ASCII form, not the raw UTF-8, so a two-byte accented letter enters the digest as
    // a single question mark.
    return platform::Md5Hex(AsciiForm(input), platform::HexCase::Upper);
}

void Cache::Initialize()
{
    RemoveInterruptedWrites();
    if (!m_preferences.HasKey(VERSION_CLEANUP_KEY)) {
        ClearSoft();
        m_preferences.SetInt(VERSION_CLEANUP_KEY, 1);
        m_preferences.Save();
    }
    if (!m_preferences.HasKey(kImageCountKey)) {
        m_preferences.SetInt(kImageCountKey, 0);
        m_preferences.SetInt(kImageStartKey, 0);
    }
    m_currentImageRequestCount = m_preferences.GetInt(kImageCountKey);
    m_currentImageRequestStartAt = m_preferences.GetInt(kImageStartKey);
    TrimImageRing();
    DropDeadRequestEntries();
}

std::optional<Cache::Bytes> Cache::Get(std::string_view url)
{
    if (!m_enabled || IsExcluded(url))
        return std::nullopt;
    if (auto it = m_requestsAlreadyLoaded.find(url); it != m_requestsAlreadyLoaded.end())
        return it->second;
    std::error_code error;
    const std::string key(url);
    if (!SurvivesClears(key) || !fs::is_directory(m_filePath, error) || IsExpired(key))
        return std::nullopt;
    const fs::path path = EntryPath(key);
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes) {
        engine::LogWarning("cache: cannot read " + path.string());
        return std::nullopt;
    }
    m_requestsAlreadyLoaded.emplace(key, *bytes);
    return bytes;
}

void Cache::Save(std::string_view url, std::string_view text)
{
    Save(url, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Cache::Save(std::string_view url, std::span<const std::uint8_t> data)
{
    const std::string key(url);
    m_requestsAlreadyLoaded.try_emplace(key, data.begin(), data.end());

    std::error_code error;
    if (!fs::is_directory(m_filePath, error)) {
        fs::create_directories(m_filePath, error);
        if (error) {
            engine::LogWarning("cache: cannot create " + m_filePath.string() + ": " + error.message());
            return;
        }
        // Deliberately not opened in the system's file manager: a window
        // popping up on the first reply is of no use to anyone.
        engine::LogInfo("cache folder created: " + m_filePath.string());
    }
    const fs::path path = EntryPath(key);
    if (m_written.contains(key) || (SurvivesClears(key) && fs::exists(path, error)))
        return;
    m_written.insert(key);
    // Recorded before the file is there: an entry whose write then fails is
    // only a record without a file, which Get and the ring's trimming pass by.
    if (IsImageKey(key))
        RecordImageEntry(key);
    else
        WriteSaveDate(key);
    InBackground([path, bytes = Bytes(data.begin(), data.end())] {
        // A clear handed over before may have taken the folder with it.
        std::error_code ignored;
        fs::create_directories(path.parent_path(), ignored);
        WriteFileAtomically(path, bytes);
    });
}

bool Cache::SurvivesClears(std::string_view key) const
{
    return !m_clearedExceptFor
        || std::find(m_clearedExceptFor->begin(), m_clearedExceptFor->end(), key)
        != m_clearedExceptFor->end();
}

void Cache::InBackground(std::function<void()> job)
{
    if (m_options.inBackground)
        m_options.inBackground(std::move(job));
    else
        job();
}

void Cache::Erase(std::string_view url)
{
    std::error_code error;
    const std::string key(url);
    const fs::path path = EntryPath(key);
    // A file still being written is removed once it is: the jobs keep their order.
    const bool written = m_written.erase(key) > 0;
    if (!written && (!fs::is_directory(m_filePath, error) || !fs::exists(path, error)))
        return;
    const std::string dateKey = key + std::string(kSaveDateSuffix);
    if (m_preferences.HasKey(dateKey))
        m_preferences.DeleteKey(dateKey);
    InBackground([path] { RemoveEntryFile(path); });
}

void Cache::Clear()
{
    std::error_code error;
    if (!fs::is_directory(m_filePath, error))
        return;
    m_written.clear();
    m_clearedExceptFor.emplace();
    InBackground([folder = m_filePath] {
        DeleteEntryFiles(folder, {}, true);
        std::error_code ignored;
        fs::remove(folder, ignored);
    });
}

void Cache::Clear(const std::vector<std::string>& avoid)
{
    std::error_code error;
    if (!fs::is_directory(m_filePath, error))
        return;
    std::vector<fs::path> kept;
    for (const auto& key : avoid)
        kept.push_back(EntryPath(key));
    auto cleared
        = [&](const std::string& key) { return std::find(avoid.begin(), avoid.end(), key) == avoid.end(); };
    std::erase_if(m_written, cleared);
    if (m_clearedExceptFor)
        std::erase_if(*m_clearedExceptFor, cleared);
    else
        m_clearedExceptFor = avoid;
    InBackground([folder = m_filePath, kept = std::move(kept)] { DeleteEntryFiles(folder, kept, false); });
}

void Cache::ClearSoft()
{
    // Optionals keep absent apart from zero or empty: a setting that was not there before the wipe
    // is not created after it.
    std::optional<std::string> environment;
    std::optional<int> tutorialSeen;
    if (m_preferences.HasKey(kEnvironmentKey))
        environment = m_preferences.GetString(kEnvironmentKey);
    if (m_preferences.HasKey(kTutorialKey))
        tutorialSeen = m_preferences.GetInt(kTutorialKey);

    // Asked before the wipe: the key names the current locale, which the
    // wipe removes.
    std::vector<std::string> kept;
    if (m_options.keptReplyKey)
        kept.push_back(m_options.keptReplyKey());
    // This empties the whole preference store, not just the cache's keys, so any other setting
    // that must survive has to be read above and written back below. A kept reply loses its save
    // date here and counts as new when next looked up.
    m_preferences.DeleteAll();
    Clear(kept);

    if (environment)
        m_preferences.SetString(kEnvironmentKey, *environment);
    if (tutorialSeen)
        m_preferences.SetInt(kTutorialKey, *tutorialSeen);
}

bool Cache::IsExpired(const std::string& key)
{
    if (IsImageKey(key)) {
        if (!m_preferences.HasKey(key + std::string(kImageSavedSuffix)))
            RecordImageEntry(key);
        return false;
    }
    const std::string dateKey = key + std::string(kSaveDateSuffix);
    std::optional<std::chrono::year_month_day> saved;
    if (m_preferences.HasKey(dateKey))
        saved = ParseDate(m_preferences.GetString(dateKey));
    // An entry found without a readable date starts its life today.
    if (!saved) {
        WriteSaveDate(key);
        return false;
    }
    return IsTooOld(*saved);
}

bool Cache::IsTooOld(std::chrono::year_month_day saved) const
{
    auto age = std::chrono::sys_days(m_options.today()) - std::chrono::sys_days(saved);
    return age.count() >= REQUEST_EXPIRE_DAYS;
}

void Cache::RecordImageEntry(const std::string& key)
{
    // The counter is the next free number, so the entry is stored under it before it goes up. Live
    // entries run from the start number up to, but not including, the count.
    m_preferences.SetString(
        std::string(kImageRingEntryPrefix) + std::to_string(m_currentImageRequestCount), key);
    m_preferences.SetInt(key + std::string(kImageSavedSuffix), 1);
    ++m_currentImageRequestCount;
    m_preferences.SetInt(kImageCountKey, m_currentImageRequestCount);
}

void Cache::WriteSaveDate(const std::string& key)
{
    m_preferences.SetString(key + std::string(kSaveDateSuffix), FormatDate(m_options.today()));
}

void Cache::TrimImageRing()
{
    // With a count of 130, a maximum of 100 and a start of 10, firstKept is 30: numbers 10 to 29
    // are dropped and the start becomes 30. A count below the maximum gives a negative number and
    // nothing happens.
    const int firstKept = m_currentImageRequestCount - MAXIMUM_IMAGES_CACHED;
    if (firstKept <= m_currentImageRequestStartAt)
        return;
    for (int n = m_currentImageRequestStartAt; n < firstKept; ++n) {
        const std::string ringKey = std::string(kImageRingEntryPrefix) + std::to_string(n);
        // Read before the ring entry is deleted, as it is the only link from the number to the
        // file and its marker.
        const std::string key = m_preferences.GetString(ringKey);
        m_preferences.DeleteKey(ringKey);
        m_preferences.DeleteKey(key + std::string(kImageSavedSuffix));
        Erase(key);
    }
    m_currentImageRequestStartAt = firstKept;
    m_preferences.SetInt(kImageStartKey, m_currentImageRequestStartAt);
}

// Every base URL the app ever talked to (a demo service on another port, a
// former service) leaves its keys behind, and a miss writes a date before any
// reply is saved. Such a date is only worth keeping while Get would use its
// file: an expired entry is never answered again, and a date whose file is
// gone answers nothing. Unreadable dates stay: Get gives them a fresh life.
void Cache::DropDeadRequestEntries()
{
    std::vector<std::string> deadDates;
    std::error_code error;
    for (const std::string& dateKey : m_preferences.Keys()) {
        if (!dateKey.ends_with(kSaveDateSuffix))
            continue;
        const std::string key = dateKey.substr(0, dateKey.size() - kSaveDateSuffix.size());
        const fs::path path = EntryPath(key);
        const bool present = fs::exists(path, error);
        if (error)
            continue;
        if (!present) {
            deadDates.push_back(dateKey);
            continue;
        }
        std::optional<std::chrono::year_month_day> saved = ParseDate(m_preferences.GetString(dateKey));
        if (!saved || !IsTooOld(*saved))
            continue;
        fs::remove(path, error);
        if (error) {
            // The date stays with the file it describes, or Get would take
            // the stale file for a fresh one.
            engine::LogWarning("cache: cannot delete " + path.string() + ": " + error.message());
            continue;
        }
        deadDates.push_back(dateKey);
    }
    m_preferences.DeleteKeys(deadDates);
    engine::LogInfo("cache: dropped " + std::to_string(deadDates.size()) + " dead request entries at start");
}

void Cache::RemoveInterruptedWrites()
{
    // A failed write removes its own partial file, so leftovers come from a run that ended midway.
    // They have to go before anything new is written, and a missing folder simply gives no
    // entries.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_filePath, error))
        if (entry.path().extension() == kPartialWriteSuffix)
            fs::remove(entry.path(), error);
}

} // namespace quorin
