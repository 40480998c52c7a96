#pragma once

#include "app/base/Context.h"
#include "app/records/TVSeriesData.h"

namespace quorin {

class SelectSeason final : public Context {
public:
    SelectSeason()
        : Context("UI/SelectSeason")
    {
    }

    // The series whose seasons are listed.
    DataSchemes::TVSeriesData tvSerieData {};
};

} // namespace quorin
