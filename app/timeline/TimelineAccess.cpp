/*
 * Switches the header's animator between two opposite flags and stops a running audio search,
 * doing nothing when the animator, the search engine or the search is absent.
 */
#include "app/timeline/TimelineAccess.h"

#include "app/search/SearchEngine.h"
#include "app/timeline/TimelineHost.h"

namespace quorin {

void TimelineAccess::SetAnimBoolToLarge(bool value)
{
    if (engine::Animator* animator = anim.getIfAlive()) {
        animator->SetBool("ToLarge", value);
        animator->SetBool("ToSmall", !value);
    }
}

void TimelineAccess::AbortResyncSearch()
{
    SearchEngine* searchEngine = TimelineHost::Current().searchEngine();
    if (searchEngine && searchEngine->audioSearch)
        searchEngine->StopSearch();
}

} // namespace quorin
