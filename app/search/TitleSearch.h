#pragma once

#include "app/search/aSearch.h"

#include <string>

namespace quorin {

// A search by title through the timing machine. It sends nothing: each
// message only takes note of the text typed since the last one.
class TitleSearch final : public aSearch {
public:
    // The normal set from the arguments with no extra asking time; the
    // resync set all zero.
    TitleSearch(float firstTime, float sendingInterval, float maxSearchingType);

    aSearch& StartSearch() override;
    aSearch& StopSearch() override;
    aSearch& CompleteSearch() override;
    aSearch& NotFound() override { return *this; }

    std::string prevTextToSearch;
    std::string currentTextToSearch;

protected:
    void SendQueryToAPI() override;
    void Tick() override { }
};

} // namespace quorin
