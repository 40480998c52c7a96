#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace quorin {

// A placeholder that removes its own node once content has arrived: when
// the watched node holds at least two children.
class BackgroundLoader : public engine::Component {
public:
    static constexpr double checkSeconds = 0.1;
    static constexpr std::size_t arrivedChildren = 2;

    engine::Handle<engine::Node> reference;

protected:
    void OnEnable() override;

private:
    engine::Routine WaitForContent();
};

} // namespace quorin
