/*
 * Fills the whole canvas with the theme's background colour, so a scene without its own builder
 * still loads and shows something.
 */
#include "app/screens/PlaceholderScreen.h"

#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"

#include "engine/ui/Image.h"

namespace quorin {

void BuildPlaceholderScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;
}

} // namespace quorin
