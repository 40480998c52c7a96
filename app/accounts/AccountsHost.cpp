/*
 * Keeps one process-wide pointer to the accounts host without owning it. Installing null clears
 * it, after which Current throws and TryCurrent returns null.
 */
#include "app/accounts/AccountsHost.h"

#include <stdexcept>

namespace quorin {
namespace {
AccountsHost* installed = nullptr;
}

AccountsHost& AccountsHost::Current()
{
    if (!installed)
        throw std::logic_error("no accounts host is installed");
    return *installed;
}

AccountsHost* AccountsHost::TryCurrent()
{
    return installed;
}

void AccountsHost::Install(AccountsHost* host)
{
    installed = host;
}

} // namespace quorin
