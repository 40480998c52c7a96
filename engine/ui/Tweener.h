#pragma once

#include "engine/Component.h"
#include "engine/ui/Ease.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Runs the tweens of one node, in its Update, on the scaled frame time:
// they pause with the node and go with it. Tween adds one when needed.
class Tweener : public Component {
public:
    // Receives the eased progress, 0 to 1.
    using Apply = std::function<void(float progress)>;

    std::uint64_t Add(double seconds, Ease ease, Apply apply, std::function<void()> onComplete);
    void Kill(std::uint64_t id);
    void KillAll();
    bool IsRunning(std::uint64_t id) const;
    std::size_t runningCount() const;

protected:
    void Update() override;

private:
    struct Running {
        std::uint64_t id { 0 };
        double elapsed { 0 };
        double seconds { 0 };
        Ease ease { Ease::Linear };
        Apply apply;
        std::function<void()> onComplete;
        bool killed { false };
    };

    std::vector<Running> m_running;
    std::uint64_t m_lastId { 0 };
};

} // namespace engine
