/*
 * Logs what would have been opened or shared and tells the listener, without starting a program.
 */
#include "platform/SystemServicesHeadless.h"

#include "engine/Log.h"

namespace platform {

void SystemServicesHeadless::OpenURL(std::string_view url)
{
    // A refused address returns here, so the listener hears only of addresses that pass the check.
    if (!IsWebAddress(url)) {
        engine::LogWarning(
            "not opening \"" + std::string(url) + "\": only http and https addresses are opened");
        return;
    }
    engine::LogInfo("headless: not opening " + std::string(url));
    if (m_listener.openedUrl)
        m_listener.openedUrl(url);
}

void SystemServicesHeadless::Share(const ShareRequest& request)
{
    engine::LogInfo("headless: not sharing \"" + request.subject + "\"");
    if (m_listener.shared)
        m_listener.shared(request);
}

} // namespace platform
