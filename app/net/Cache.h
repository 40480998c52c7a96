#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
class Preferences;
}

namespace quorin {

// The on-disk store of service replies and pictures, keyed by a string (for a
// request: its URL with the query, "_" and the locale code). One file per
// entry under <data directory>/cache/, named by the upper-case MD5 of the key;
// save dates and the ring of picture entries live in the preferences store.
// Everything read or saved during a run is also kept in memory, which is
// what answers while the files are still being written in the background.
class Cache {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr int MAXIMUM_IMAGES_CACHED = 200;
    // Age in whole calendar days at which a request entry is no longer used.
    static constexpr int REQUEST_EXPIRE_DAYS = 5;
    static inline const std::vector<std::string> EXCLUDED_WRONG_REQUESTS { "firstTime", " ", "" };
    static constexpr std::string_view VERSION_CLEANUP_KEY = "hasUpdatedToVersion.06.33";

    struct Options {
        // The key of the cached user-key reply, which a soft clear keeps; it
        // depends on the service address and the locale, which the app knows.
        std::function<std::string()> keptReplyKey;
        // Today's local calendar date; the system clock unless a test sets it.
        std::function<std::chrono::year_month_day()> today;
        // Where entry files are written and deleted: off the main thread,
        // the jobs in the order given, none dropped. Unset: at once.
        std::function<void(std::function<void()>)> inBackground;
    };

    Cache(
        platform::Preferences& preferences, const std::filesystem::path& dataDirectory, Options options = {});

    // Start-up housekeeping: the one-time soft clear of this version, the
    // picture ring's counters and its trimming to MAXIMUM_IMAGES_CACHED, and
    // the dropping of request entries that can no longer answer (expired, or
    // a save date without its file) so the preferences store stops growing.
    void Initialize();

    std::optional<Bytes> Get(std::string_view url);
    void Save(std::string_view url, std::span<const std::uint8_t> data);
    void Save(std::string_view url, std::string_view text);
    void Erase(std::string_view url);

    // Deletes every entry file and then the folder itself.
    void Clear();
    // Deletes every entry file except those of the keys in `avoid`.
    void Clear(const std::vector<std::string>& avoid);

    // Wipes the preferences and the entries, keeping the persisted
    // environment, the tutorial flag and the cached user-key reply.
    void ClearSoft();

    // When false, Get answers nothing; saving still works.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    int currentImageRequestCount() const { return m_currentImageRequestCount; }
    int currentImageRequestStartAt() const { return m_currentImageRequestStartAt; }
    const std::filesystem::path& filePath() const { return m_filePath; }
    std::filesystem::path EntryPath(std::string_view url) const { return m_filePath / CreateMD5(url); }

    // The file name of a key: the MD5 of its ASCII form (every character
    // outside ASCII counts as "?"), 32 upper-case hexadecimal digits.
    static std::string CreateMD5(std::string_view input);

    // The process-wide cache the app installs at start-up; Instance() throws
    // std::logic_error when none is installed.
    static void Install(std::unique_ptr<Cache> cache);
    static Cache& Instance();

private:
    bool IsExpired(const std::string& key);
    bool IsTooOld(std::chrono::year_month_day saved) const;
    void RecordImageEntry(const std::string& key);
    void WriteSaveDate(const std::string& key);
    void InBackground(std::function<void()> job);
    // Whether a file found for `key` is not about to go with a clear handed
    // over to the background.
    bool SurvivesClears(std::string_view key) const;
    void TrimImageRing();
    void DropDeadRequestEntries();
    void RemoveInterruptedWrites();

    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };

    platform::Preferences& m_preferences;
    std::filesystem::path m_filePath;
    Options m_options;
    std::unordered_map<std::string, Bytes, TransparentHash, std::equal_to<>> m_requestsAlreadyLoaded;
    // Keys whose file was handed to the background this run and not erased
    // since: on disk, or about to be.
    std::unordered_set<std::string, TransparentHash, std::equal_to<>> m_written;
    // After a clear this run: the keys whose files it keeps.
    std::optional<std::vector<std::string>> m_clearedExceptFor;
    bool m_enabled { true };
    int m_currentImageRequestCount { 0 };
    int m_currentImageRequestStartAt { 0 };
};

} // namespace quorin
