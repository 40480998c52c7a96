#include "app/screens/PlaceholderScreen.h"

#include "app/screens/Theme.h"

namespace quorin {

void BuildPlaceholderScreen(engine::Node& root)
{
    engine::Node& background = root.AddChild("background");
    background.rect().size = { theme::canvasWidth, theme::canvasHeight };
}

} // namespace quorin
