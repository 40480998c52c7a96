#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/Task.h"
#include "engine/ui/Dropdown.h"

namespace quorin {

// The language selector of the settings screen: switches the locale, gets a
// recognition session in the new language and refills the visible labels.
class changeLanguageHelper : public engine::Component {
public:
    // Options in locale-ID order: Spanish, Catalan, English. Set in the
    // screen design.
    engine::Handle<engine::Dropdown> languageSelectorDropdown;

    // 0 Spanish, 1 Catalan, 2 English, as localesAvailable orders them.
    void setNewLocale(int newLocale);

    // A new session, then the visible labels refilled; started by
    // setNewLocale and not awaited.
    static engine::Task<void> getNewRS();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription m_selection {};
};

} // namespace quorin
