#pragma once

#include "app/base/ChangeContextSubject.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Template.h"

namespace quorin {

class QuorinManager;

// The manager's companion in the app's first scene. Its first frame starts
// the app: the response cache, the developer console, the link to the
// manager, the foreground scene, the context broadcast, the start-up
// routine that opens the first screen, a microphone recording started and
// ended at once, and the screen kept awake. Every frame it turns the back
// key into a Back.
class QuorinManagerAccess final : public engine::Component {
public:
    // Raised by the manager after every change of the current screen.
    engine::Event<> onChangeContext;

    // Set in the screen design.
    engine::Handle<ChangeContextSubject> changeContextSubject;
    engine::Handle<engine::Node> debugConsole;
    // The media card that the result lists instantiate.
    engine::Template mediaCardTemplate;

    // Waits for a recognition session, opens the first screen, waits for
    // the bottom bar and then routes network errors to the pop-up hub.
    engine::Routine initializeMenus();
    // True once initializeMenus has opened the first screen and settled the
    // bottom bar; what drives the app from outside waits for it.
    bool startUpDone() const { return _startUpDone; }

    // Seconds between two looks for a recognition session at start-up.
    static constexpr double sessionPollSeconds = 0.5;
    // Seconds between two looks for the bottom bar.
    static constexpr double bottomBarPollSeconds = 0.01;
    // The unlock level of the developer tools that shows the log console
    // from start-up.
    static constexpr int consoleUnlockLevel = 2;

protected:
    void Start() override;
    void Update() override;

private:
    // Opens the microphone once, so that the system asks for its use at
    // start-up and not in the middle of the first search.
    static void PrimeMicrophone();

    QuorinManager* _manager { nullptr };
    bool _startUpDone { false };
};

} // namespace quorin
