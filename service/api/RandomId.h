#pragma once

#include <cstddef>
#include <string>

namespace service {

// Unguessable identifiers (sessions, user keys, jobs, profiles, reset tokens)
// from the system's cryptographic generator, as lower-case hex.
std::string RandomHex(std::size_t bytes = 16);

} // namespace service
