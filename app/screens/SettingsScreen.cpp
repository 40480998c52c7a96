#include "app/screens/AccountScreens.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/SettingsAccess.h"
#include "app/l10n/changeLanguageHelper.h"
#include "app/screens/AccountForm.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

constexpr int settingsText = 90;
constexpr int languageText = 92;
constexpr int accountText = 619;
constexpr int commsText = 74;
constexpr int termsText = 76;

// Each language by its own name, in the order of the locales.
const std::vector<std::string> languageNames { "Español", "Català", "English" };

// The selector: the chosen language on a raised surface; a tap lists them.
Element LanguageSelector(changeLanguageHelper& helper)
{
    // clang-format off
    return Row().name("language_selector").fillWidth().height(theme::inputHeight).padding(theme::inputInset, 0)
            .align(Align::Left).background(theme::raisedSurface)(
        Text("", theme::text::body).name("caption").grow())
        .with([&helper](engine::Node& node) {
            auto& dropdown = node.AddComponent<engine::Dropdown>();
            dropdown.captionText = *node.Find("caption")->GetComponent<engine::Text>();
            dropdown.AddOptions(languageNames);
            helper.languageSelectorDropdown = dropdown;
        });
    // clang-format on
}

} // namespace

void BuildSettingsScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    // Enabled after the design has given it its selector.
    auto& helper = root.AddComponent<changeLanguageHelper>();
    helper.SetEnabled(false);
    auto& access = root.AddComponent<SettingsAccess>();
    const engine::Handle<SettingsAccess> settings(access);

    // clang-format off
    Build(root, Column().name("settings").fill().padding(accountform::viewPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        accountform::TopBar(settingsText, "Profile"),
        Spacer(theme::Units(2)),
        Text(languageText, theme::text::bodySecondary).name("language_label").fillWidth(),
        LanguageSelector(helper),
        Spacer(theme::Units(2)),
        Column().name("account").fillWidth().spacing(theme::Units(1.5f)).bind(access.accountSettings)(
            Text(accountText, theme::text::heading).fillWidth(),
            accountform::CheckBox(commsText, access.allowCommsToggle,
                    [settings](bool) { settings->SetCommuincations(); })
                .name("comms_toggle")),
        Spacer(theme::Units(2)),
        Divider(),
        TextButton(termsText).name("terms_button")
            .onClick([] { AccountsHost::Current().ChangeContext("TermsAndConditions"); }),
        Spacer()));
    // clang-format on
    helper.SetEnabled(true);
    access.languageSelector = helper.languageSelectorDropdown;
}

} // namespace quorin
