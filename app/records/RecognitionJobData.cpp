/*
 * Formats a recognition job as one line of rich text, with the status number wrapped in a colour
 * tag chosen from its value; an absent guid prints as empty.
 */
#include "app/records/RecognitionJobData.h"

namespace quorin::DataSchemes {
namespace {

// Codes without a case of their own, 11 (the exact match) among them, come out green.
std::string_view StatusColour(int status)
{
    switch (status) {
    case 0:
        return "red";
    case 1:
        return "orange";
    case 10:
        return "yellow";
    default:
        return "green";
    }
}

} // namespace

std::string RecognitionJobData::ToString() const
{
    return "RECOGNITION JOB DATA: " + guid.value_or("") + " status <b><color="
        + std::string(StatusColour(status)) + ">" + std::to_string(status) + "</color></b>";
}

} // namespace quorin::DataSchemes
