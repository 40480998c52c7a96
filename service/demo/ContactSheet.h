#pragma once

#include "service/demo/Canvas.h"
#include "service/store/Records.h"

namespace service::demo {

// Every picture of a catalogue on one sheet, grouped by kind under headings,
// at half their size: how the demo looks at a glance.
Canvas RenderContactSheet(const Catalogue& catalogue);

} // namespace service::demo
