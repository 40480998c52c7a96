#pragma once

#include <string>

namespace service::testing {

// Every row of every table as text, to compare a database before and after.
std::string DatabaseSnapshot(const std::string& path);

} // namespace service::testing
