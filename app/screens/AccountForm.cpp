#include "app/screens/AccountForm.h"

#include "app/accounts/AccountsHost.h"

namespace quorin::accountform {

using namespace layout;

Element Field(int placeholder, std::size_t cap, std::function<void(const std::string&)> changed,
    engine::InputField::ContentType type)
{
    return Input(placeholder).fillWidth().height(theme::inputHeight).inputType(type).with(
        [cap, changed = std::move(changed)](engine::Node& node) {
            auto& field = *node.GetComponent<engine::InputField>();
            field.characterLimit = cap;
            field.onValueChanged.AddDesignListener(changed);
        });
}

Element ErrorLine(int textId)
{
    return Text(textId, theme::text::error).fillWidth().hidden();
}

Element TopBar(int title, std::string screen)
{
    // clang-format off
    return Row().name("top_bar").fillWidth().height(theme::iconButtonSize).spacing(theme::Units(1)).align(Align::Left)(
        IconButton(icons::Back).name("back_button")
            .onClick([screen = std::move(screen)] { AccountsHost::Current().ChangeContext(screen); }),
        Text(title, theme::text::title).name("title"));
    // clang-format on
}

} // namespace quorin::accountform
