#include "app/search/TitleSearch.h"

namespace quorin {

TitleSearch::TitleSearch(float firstTime, float sendingInterval, float maxSearchingType)
    : aSearch(firstTime, sendingInterval, maxSearchingType, 0, 0, 0, 0, 0)
{
}

// The clocks start with the search, so the elapsed time it reports is the
// search's own and not the app's.
aSearch& TitleSearch::StartSearch()
{
    RestartClocks();
    m_isSearching = true;
    return *this;
}

aSearch& TitleSearch::StopSearch()
{
    m_isSearching = false;
    return *this;
}

aSearch& TitleSearch::CompleteSearch()
{
    m_isSearching = false;
    RaiseCompleted();
    return *this;
}

void TitleSearch::SendQueryToAPI()
{
    if (prevTextToSearch != currentTextToSearch)
        prevTextToSearch = currentTextToSearch;
}

} // namespace quorin
