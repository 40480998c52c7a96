/*
 * Builds the what() text as "record: problem" and keeps copies of both parts for separate reading.
 */
#include "app/records/RecordFormatError.h"

namespace quorin::DataSchemes {

RecordFormatError::RecordFormatError(std::string_view record, std::string_view problem)
    : std::runtime_error(std::string(record) + ": " + std::string(problem))
    , m_record(record)
    , m_problem(problem)
{
}

} // namespace quorin::DataSchemes
