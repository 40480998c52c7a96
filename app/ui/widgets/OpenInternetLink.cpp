/*
 * Passes links to the system services to open; the update button takes the same path with the
 * store page's address.
 */
#include "app/ui/widgets/OpenInternetLink.h"

#include "app/base/Services.h"
#include "app/base/StorePage.h"

namespace quorin {

void OpenInternetLink::OpenLink(const std::string& link)
{
    Services::Current().systemServices->OpenURL(link);
}

void OpenInternetLink::UpdateApp()
{
    OpenLink(std::string(StorePage::url));
}

} // namespace quorin
