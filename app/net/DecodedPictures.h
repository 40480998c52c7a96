#pragma once

#include "engine/Texture.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace quorin {

// The pictures decoded lately, by URL, kept up to a number of bytes of
// pixels and dropped least recently used first. A card that scrolls back
// into view, or a poster shown on several screens, is shown again without
// being decoded again; sharing one texture also lets the renderer upload
// it once.
class DecodedPictures {
public:
    using Picture = std::shared_ptr<const engine::Texture>;

    explicit DecodedPictures(std::size_t maxBytes);

    // The picture, now the most recently used; nullptr when it is not kept.
    Picture Find(const std::string& url);
    // A picture larger than the whole bound is not kept.
    void Keep(const std::string& url, Picture picture);
    void Clear();

    std::size_t bytes() const { return m_bytes; }
    std::size_t size() const { return m_byUrl.size(); }

    static std::size_t SizeOf(const engine::Texture& picture) { return picture.rgba.size(); }

private:
    struct Entry {
        std::string url;
        Picture picture;
    };

    void Forget(std::list<Entry>::iterator entry);

    std::size_t m_maxBytes;
    std::size_t m_bytes { 0 };
    std::list<Entry> m_recent; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_byUrl;
};

} // namespace quorin
