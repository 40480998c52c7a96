#include "app/base/MaskedSecret.h"

namespace quorin {
namespace {

// Characters shown at the end; what is left hidden must stay far longer
// than anything one could guess.
constexpr std::size_t shownCharacters = 4;
constexpr std::size_t shortestPartlyShown = 16;

} // namespace

std::string MaskedSecret(std::string_view secret)
{
    if (secret.empty())
        return {};
    if (secret.size() < shortestPartlyShown)
        return "****";
    return "****" + std::string(secret.substr(secret.size() - shownCharacters));
}

} // namespace quorin
