#include "app/ProcessScope.h"

#include "app/api/QuorinEndPoints.h"
#include "app/base/ProcessReset.h"
#include "app/base/Services.h"
#include "app/l10n/TranslationManager.h"
#include "app/net/Cache.h"
#include "app/net/ServiceConnection.h"

#include "platform/http/HttpTransport.h"

namespace quorin {

ProcessScope::ProcessScope(PlatformServices& services)
{
    ProcessReset::RunAll();
    Services::Install(&services);
    Cache::Options options;
    // The user-key reply survives a soft clear; the next start needs it to
    // know it is not the first one.
    options.keptReplyKey
        = [] { return QuorinEndPoints::API_URL() + "/user_keys_" + TranslationManager::getCurrentLocale(); };
    // Files written on the main thread cost a scrolling list its frames;
    // the transport's worker is the app's one other thread.
    options.inBackground = [](std::function<void()> job) {
        if (ServiceConnection* connection = ServiceConnection::Installed())
            connection->transport().RunInBackground(std::move(job));
        else
            job();
    };
    Cache::Install(std::make_unique<Cache>(*services.preferences, services.dataDirectory.root(), options));
}

ProcessScope::~ProcessScope()
{
    ProcessReset::RunAll();
    Cache::Install(nullptr);
    Services::Install(nullptr);
}

} // namespace quorin
