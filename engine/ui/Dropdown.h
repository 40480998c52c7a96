#pragma once

#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/Texture.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A drop-down selector. A click opens the list of options over the screen
// (below the control, or above it when there is no room below); choosing one
// sets the value and closes it, and so does a press anywhere else.
// `captionText` shows the chosen option.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Texture> image;
    };

    std::vector<OptionData> options;
    Handle<Text> captionText;
    DesignEvent<int> onValueChanged;
    // One option row: a node with a Text somewhere below it. The default
    // row is a plain label on a raised surface.
    Template itemTemplate;
    float itemHeight { 48 };
    Color listColor { 0x1A / 255.0f, 0x1D / 255.0f, 0x24 / 255.0f, 1 };
    Color textColor { 0xF2 / 255.0f, 0xF4 / 255.0f, 0xF8 / 255.0f, 1 };

    int value() const { return m_value; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int value) { Select(value, true); }
    void SetValueWithoutNotify(int value) { Select(value, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return m_list.alive(); }
    // The open list's rows, in option order (empty while closed).
    std::vector<Node*> rows() const;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

private:
    void Select(int value, bool notify);
    void BuildRow(Node& row, int option);

    int m_value { 0 };
    Handle<Node> m_list;
    Handle<Node> m_blocker;
};

} // namespace engine
