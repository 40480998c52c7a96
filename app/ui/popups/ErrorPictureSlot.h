#pragma once

#include "app/ui/popups/ErrorsAnalyzer.h"

#include "engine/Component.h"

#include <optional>

namespace quorin {

// The place of an error pop-up's picture: the design draws every picture
// into it as a child named after it (ErrorPictureName), and the slot shows
// one at a time.
class ErrorPictureSlot final : public engine::Component {
public:
    void Show(ErrorPicture picture);
    // None until the first Show.
    std::optional<ErrorPicture> shown() const { return m_shown; }

private:
    std::optional<ErrorPicture> m_shown;
};

} // namespace quorin
