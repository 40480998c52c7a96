/*
 * Gathers the device identifier and locale values into one plain struct.
 */
#include "platform/DeviceInfo.h"

#include "platform/DeviceIdentifier.h"
#include "platform/SystemLocale.h"

namespace platform {

DeviceInfo DeviceInfo::Read(const DataDirectory& dataDirectory, const EnvironmentLookup& environment)
{
    DeviceInfo info;
    // Naming only dataDirectory leaves the default list of machine id files in force.
    info.deviceUniqueIdentifier = DeviceIdentifier({ .dataDirectory = dataDirectory });
    info.systemLanguage = SystemLanguageName(environment);
    info.decimalSeparator = DecimalSeparator(environment);
    return info;
}

} // namespace platform
