#pragma once

#include <string>
#include <string_view>

namespace service {

// Lower-case hex digests (OpenSSL EVP).
std::string Sha1Hex(std::string_view data);
std::string Sha256Hex(std::string_view data);

} // namespace service
