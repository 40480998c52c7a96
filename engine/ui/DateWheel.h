#pragma once

#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {

// One wheel of a date picker: years ("1990"), months ("01".."12") or days
// ("01".."31", as many as the month has). Dragging it up by `itemHeight`
// moves to the next value, down to the previous one; `label` shows the
// value and the optional neighbours the values around it. Every change of
// value raises onValueChanged with the value as text.
class DateWheel : public Selectable, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class Kind { Year, Month, Day };

    Kind kind { Kind::Day };
    int firstYear { 1900 };
    int lastYear { 2100 };
    // Canvas units of drag per value.
    float itemHeight { 40 };
    Handle<Text> label;
    Handle<Text> previousLabel;
    Handle<Text> nextLabel;
    DesignEvent<const std::string&> onValueChanged;

    std::vector<std::string> values() const;
    int index() const { return m_index; }
    std::string value() const;
    void SetIndex(int index) { Select(index, true); }
    void SetIndexWithoutNotify(int index) { Select(index, false); }
    // False (and no change) for text that is not one of the values.
    bool SetValue(const std::string& text);
    // For a day wheel: how many days the month has; a later day moves back
    // to the last one.
    void SetDayCount(int days);
    int dayCount() const { return m_dayCount; }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override { RefreshLabels(); }

private:
    int count() const;
    std::string ValueAt(int index) const;
    void Select(int index, bool notify);
    void RefreshLabels();

    int m_index { 0 };
    int m_dayCount { 31 };
    float m_dragged { 0 };
};

} // namespace engine
