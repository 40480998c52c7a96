#pragma once

#include "app/api/records/TVSeriesData.h"
#include "app/core/Context.h"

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
