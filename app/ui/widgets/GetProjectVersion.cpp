/*
 * Fills the label once, at start, from the current services' device info, or from a default-built
 * DeviceInfo when there are no services.
 */
#include "app/ui/widgets/GetProjectVersion.h"

#include "app/base/Services.h"

#include "platform/DeviceInfo.h"

namespace quorin {

void GetProjectVersion::Start()
{
    engine::Text* label = version.getIfAlive();
    if (!label)
        return;
    const PlatformServices* services = Services::TryCurrent();
    label->text = services ? services->deviceInfo.version : platform::DeviceInfo {}.version;
}

} // namespace quorin
