/*
 * Holds the process's one settings object, filled from the build on first use and handed out by
 * reference, so later callers see a change made through it.
 */
#include "app/dev/DevSettings.h"

#include "app/api/ServiceUrls.h"
#include "app/base/ProcessReset.h"

#include "quorin/BuildSettings.h"

namespace quorin {
namespace {

DevSettings& Installed()
{
    static DevSettings settings = DevSettings::FromBuild();
    return settings;
}

// The reset assigns into the same object, so references taken earlier stay valid.
const ProcessReset forgetSettings("DevSettings", [] { Installed() = DevSettings::FromBuild(); });

} // namespace

DevSettings DevSettings::FromBuild()
{
    return { std::string(ServiceUrls::production), std::string(ServiceUrls::preProduction),
        std::string(build::devLevel1Code), std::string(build::devLevel2Code),
        std::string(build::devTokenCode), std::string(build::devMessagingLink) };
}

DevSettings& DevSettings::Current()
{
    return Installed();
}

} // namespace quorin
