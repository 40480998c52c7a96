#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorin::DataSchemes {

// A service reply that is not JSON of the shape a record expects.
class RecordFormatError : public std::runtime_error {
public:
    RecordFormatError(std::string_view record, std::string_view problem);

    const std::string& record() const { return m_record; }
    const std::string& problem() const { return m_problem; }

private:
    std::string m_record;
    std::string m_problem;
};

} // namespace quorin::DataSchemes
