#pragma once

#include "app/base/Controller.h"
#include "app/base/PopUpType.h"

#include "engine/Event.h"

#include <string>

namespace quorin {

// The pop-up hub: parts of the app raise these events to ask for a pop-up,
// the pop-up views subscribe to them when they are created. Raising an event
// nobody listens to shows nothing.
class PopUpsController final : public Controller {
public:
    explicit PopUpsController(Manager& manager);

    engine::Event<double, std::string> onError;
    // The texture code tells the view which picture goes with the message.
    engine::Event<std::string, std::string, int> onPopUpMessage;
    engine::Event<std::string, std::string> DisplayGenericPopUp;
    engine::Event<PopUpType> openPopUp;
    engine::Event<> HideCurrentPopUp;
};

} // namespace quorin
