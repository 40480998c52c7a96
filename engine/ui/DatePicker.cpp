/*
 * Changes of the year or month wheel recompute the month's length and pass it to the day wheel.
 */
#include "engine/ui/DatePicker.h"

#include <string>

namespace engine {

int DatePicker::DaysInMonth(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Also guards the table index below.
    if (month < 1 || month > 12)
        return 31;
    // So 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

void DatePicker::Awake()
{
    const Handle<DatePicker> self(*this);
    // Wheels must be assigned before Awake to be listened to.
    for (const Handle<DateWheel>& wheel : { year, month })
        if (DateWheel* changing = wheel.getIfAlive())
            changing->onValueChanged.Add([self](const std::string&) { self->Refresh(); });
    Refresh();
}

void DatePicker::Refresh()
{
    DateWheel* days = day.getIfAlive();
    if (!days)
        return;
    const DateWheel* years = year.getIfAlive();
    const DateWheel* months = month.getIfAlive();
    // Without a year wheel, February gets 29 days, as 2000 is a leap year.
    const int shownYear = years ? years->firstYear + years->index() : 2000;
    const int shownMonth = months ? months->index() + 1 : 1;
    days->SetDayCount(DaysInMonth(shownYear, shownMonth));
}

} // namespace engine
