#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <cstdint>

namespace quorin {

// The in-app log console: the latest lines of the developer log over the
// screens, for testers at the higher unlock level. It only shows; taps go
// through to the screen below.
class LogConsoleView final : public engine::Component {
public:
    static constexpr std::size_t visibleLines = 8;
    // A line longer than this is cut: the console shows the gist, the log
    // file has the whole line.
    static constexpr std::size_t lineCharacters = 90;

    engine::Handle<engine::Text> lines;

protected:
    void Update() override;

private:
    std::uint64_t m_shownCount { 0 };
};

} // namespace quorin
