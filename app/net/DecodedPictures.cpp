/*
 * Pairs a recency-ordered list with a map of iterators into it, so neither a lookup nor an
 * eviction has to search the list. List, map and byte total must change together, or the bound no
 * longer holds.
 */
#include "app/net/DecodedPictures.h"

namespace quorin {

DecodedPictures::DecodedPictures(std::size_t maxBytes)
    : m_maxBytes(maxBytes)
{
}

DecodedPictures::Picture DecodedPictures::Find(const std::string& url)
{
    auto found = m_byUrl.find(url);
    if (found == m_byUrl.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator stored in the map stays valid.
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    return found->second->picture;
}

void DecodedPictures::Keep(const std::string& url, Picture picture)
{
    // An older picture under this URL goes first, even when the new one is then refused.
    if (auto found = m_byUrl.find(url); found != m_byUrl.end())
        Forget(found->second);
    if (!picture || SizeOf(*picture) > m_maxBytes)
        return;
    m_bytes += SizeOf(*picture);
    m_recent.push_front({ url, std::move(picture) });
    m_byUrl.emplace(url, m_recent.begin());
    // With a bound of 100 and 60 + 30 kept, adding 40 gives 130; dropping the oldest, 60, leaves
    // 70.
    while (m_bytes > m_maxBytes)
        Forget(std::prev(m_recent.end()));
}

void DecodedPictures::Clear()
{
    m_recent.clear();
    m_byUrl.clear();
    m_bytes = 0;
}

void DecodedPictures::Forget(std::list<Entry>::iterator entry)
{
    // The entry is erased last because the two lines before it still read its picture and URL.
    m_bytes -= SizeOf(*entry->picture);
    m_byUrl.erase(entry->url);
    m_recent.erase(entry);
}

} // namespace quorin
