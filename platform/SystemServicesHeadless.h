#pragma once

#include "platform/SystemServices.h"

namespace platform {

// The system services of a run without a window: nothing is handed to
// another program (no browser, no mail composer), the listener hears what
// would have been, so whoever drives the run can see it. Addresses follow
// the same rule as on the desktop.
class SystemServicesHeadless final : public SystemServices {
public:
    explicit SystemServicesHeadless(SystemServicesListener listener = {})
        : m_listener(std::move(listener))
    {
    }

    void OpenURL(std::string_view url) override;
    void Share(const ShareRequest& request) override;
    void SetClipboardText(std::string_view text) override { m_clipboardText = std::string(text); }
    const std::string& clipboardText() const { return m_clipboardText; }
    void Quit() override { m_quitRequested = true; }
    bool quitRequested() const override { return m_quitRequested; }
    void SetKeepScreenAwake(bool keepAwake) override { m_keepScreenAwake = keepAwake; }

    bool keepScreenAwake() const { return m_keepScreenAwake; }

private:
    std::string m_clipboardText;
    SystemServicesListener m_listener;
    bool m_quitRequested { false };
    bool m_keepScreenAwake { false };
};

} // namespace platform
