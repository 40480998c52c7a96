#include "app/screens/AccountScreens.h"

#include "app/accounts/SettingsAccess.h"
#include "app/screens/AccountForm.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;

constexpr int termsText = 76;
constexpr int versionText = 616;
// The terms, a paragraph each.
constexpr int paragraphs[] = { 621, 622, 623, 624 };

} // namespace

void BuildTermsAndConditionsScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& access = root.AddComponent<TermsAndConditionsAccess>();

    Element terms = Column().name("terms").fillWidth().spacing(theme::Units(2));
    for (const int paragraph : paragraphs)
        terms.add(accountform::Sentence(paragraph, theme::text::body));

    // clang-format off
    Build(root, Column().name("conditions").fill().padding(accountform::barlessPadding).align(Align::Top)
            .spacing(theme::Units(2))(
        // Opened from the settings and from a new account's first step: back is where it came from.
        accountform::TopBar(termsText, ""),
        terms,
        Spacer(),
        Row().name("version_row").spacing(theme::Units(1)).align(Align::Center)(
            Text(versionText, theme::text::captionSecondary),
            Text("", theme::text::captionSecondary).name("version").bind(access.version))));
    // clang-format on
}

} // namespace quorin
