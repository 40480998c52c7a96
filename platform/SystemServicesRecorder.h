#pragma once

#include "platform/SystemServices.h"

#include <vector>

namespace platform {

// Keeps what the app asked of the system, for tests. It applies the same
// address rule as the real backend: refused addresses are kept apart.
class SystemServicesRecorder final : public SystemServices {
public:
    void OpenURL(std::string_view url) override;
    void Share(const ShareRequest& request) override;
    void SetClipboardText(std::string_view text) override { m_clipboardText = std::string(text); }
    const std::string& clipboardText() const { return m_clipboardText; }
    void Quit() override { ++m_quitCount; }
    bool quitRequested() const override { return m_quitCount > 0; }
    void SetKeepScreenAwake(bool keepAwake) override { m_keepScreenAwake = keepAwake; }

    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
    const std::vector<std::string>& refusedUrls() const { return m_refusedUrls; }
    const std::vector<ShareRequest>& shares() const { return m_shares; }
    int quitCount() const { return m_quitCount; }
    bool keepScreenAwake() const { return m_keepScreenAwake; }

private:
    std::string m_clipboardText;
    std::vector<std::string> m_openedUrls;
    std::vector<std::string> m_refusedUrls;
    std::vector<ShareRequest> m_shares;
    int m_quitCount { 0 };
    bool m_keepScreenAwake { false };
};

} // namespace platform
