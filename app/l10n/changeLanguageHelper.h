#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace quorin {

// The language selector of the settings screen: switches the locale, gets a
// recognition session in the new language and refills the visible labels.
// The engine has no drop-down control yet; the screen calls setNewLocale
// with the chosen locale ID, and shownLocaleID is what the selector shows.
class changeLanguageHelper : public engine::Component {
public:
    // 0 Spanish, 1 Catalan, 2 English, as localesAvailable orders them.
    void setNewLocale(int newLocale);
    int shownLocaleID() const { return m_shownLocaleID; }

    // A new session, then the visible labels refilled; started by
    // setNewLocale and not awaited.
    static engine::Task<void> getNewRS();

protected:
    void OnEnable() override;

private:
    int m_shownLocaleID { 0 };
};

} // namespace quorin
