#pragma once

#include "app/base/ContextData.h"
#include "app/base/iState.h"

#include <string>
#include <string_view>

namespace quorin {

// A screen: the scene that draws it and the data that one screen leaves for
// the next (the media to show, the scroll position to restore). Contexts
// are made once and live for the whole run; the screen's scene comes and
// goes with each visit.
class Context : public iState {
public:
    ~Context() override = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const std::string& getContextName() const { return _contextData.sceneName; }
    const ContextData& contextData() const { return _contextData; }

    // Starts loading the screen's scene next to those already loaded.
    void Enter() override;
    // Starts unloading the screen's scene.
    void Exit() override;
    // Contexts move between each other only through Enter and Exit; this
    // throws std::logic_error.
    void Transition() override;

    // The context's class name, as messages name it ("Descubre").
    std::string ToString() const;

protected:
    explicit Context(std::string_view screenDataPath);

    ContextData _contextData;
};

} // namespace quorin
