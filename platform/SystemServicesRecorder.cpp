/*
 * Sorts each address into the opened or refused list and appends each share, keeping call order
 * and duplicates.
 */
#include "platform/SystemServicesRecorder.h"

namespace platform {

void SystemServicesRecorder::OpenURL(std::string_view url)
{
    if (IsWebAddress(url))
        m_openedUrls.emplace_back(url);
    else
        m_refusedUrls.emplace_back(url);
}

void SystemServicesRecorder::Share(const ShareRequest& request)
{
    m_shares.push_back(request);
}

} // namespace platform
