/*
 * A wheel stores only an index; its texts are derived from the kind and the range on demand. Drags
 * turn distance into index steps, and Select limits the index, updates the labels and reports the
 * change.
 */
#include "engine/ui/DateWheel.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::string TwoDigits(int number)
{
    return (number < 10 ? "0" : "") + std::to_string(number);
}

} // namespace

int DateWheel::count() const
{
    switch (kind) {
    case Kind::Year:
        // Both ends count, so 1990 to 2024 gives 35; a reversed range gives 0.
        return std::max(0, lastYear - firstYear + 1);
    case Kind::Month:
        return 12;
    case Kind::Day:
        return m_dayCount;
    }
    return 0;
}

std::string DateWheel::ValueAt(int index) const
{
    // The empty text also blanks the neighbour labels at either end of the wheel.
    if (index < 0 || index >= count())
        return "";
    return kind == Kind::Year ? std::to_string(firstYear + index) : TwoDigits(index + 1);
}

std::vector<std::string> DateWheel::values() const
{
    std::vector<std::string> all;
    for (int i = 0; i < count(); ++i)
        all.push_back(ValueAt(i));
    return all;
}

std::string DateWheel::value() const
{
    return ValueAt(m_index);
}

bool DateWheel::SetValue(const std::string& text)
{
    for (int i = 0; i < count(); ++i) {
        if (ValueAt(i) == text) {
            SetIndex(i);
            return true;
        }
    }
    return false;
}

void DateWheel::SetDayCount(int days)
{
    m_dayCount = std::clamp(days, 1, 31);
    // Going from 31 to 28 days moves index 30 to 27 and notifies. Otherwise only the labels are
    // redone, as the next day may have appeared or gone.
    if (m_index >= m_dayCount)
        Select(m_dayCount - 1, true);
    else
        RefreshLabels();
}

void DateWheel::Select(int index, bool notify)
{
    // The inner max keeps the clamp bounds in order when the wheel is empty.
    index = std::clamp(index, 0, std::max(0, count() - 1));
    if (index == m_index)
        return;
    m_index = index;
    RefreshLabels();
    if (notify)
        onValueChanged.Invoke(value());
}

void DateWheel::RefreshLabels()
{
    if (Text* shown = label.getIfAlive())
        shown->text = value();
    if (Text* before = previousLabel.getIfAlive())
        before->text = ValueAt(m_index - 1);
    if (Text* after = nextLabel.getIfAlive())
        after->text = ValueAt(m_index + 1);
}

void DateWheel::OnBeginDrag(const PointerEvent&)
{
    m_dragged = 0;
}

void DateWheel::OnDrag(const PointerEvent& event)
{
    if (!IsInteractable() || itemHeight <= 0)
        return;
    m_dragged += event.delta.y;
    // The cast drops the fraction towards zero in both directions. With an item height of 40, a
    // drag of 90 gives 2 steps and keeps 10 for the next event, so slow drags add up.
    const auto steps = static_cast<int>(m_dragged / itemHeight);
    if (steps == 0)
        return;
    m_dragged -= static_cast<float>(steps) * itemHeight;
    SetIndex(m_index + steps);
}

void DateWheel::OnEndDrag(const PointerEvent&)
{
    m_dragged = 0;
}

} // namespace engine
