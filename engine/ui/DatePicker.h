#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/DateWheel.h"

namespace engine {

// Keeps a day wheel to the days of the month the other two wheels show
// (28 to 31, leap years included).
class DatePicker : public Component {
public:
    Handle<DateWheel> year;
    Handle<DateWheel> month;
    Handle<DateWheel> day;

    static int DaysInMonth(int year, int month);
    // Applies the year and month shown now to the day wheel.
    void Refresh();

protected:
    void Awake() override;
};

} // namespace engine
