/*
 * Joins the editable profile fields into one line of text. Absent and empty texts look the same in
 * it.
 */
#include "app/records/UserProfileUpdateParams.h"

namespace quorin::DataSchemes {

std::string UserProfileUpdateParams::ToString() const
{
    return "allowcomms: " + std::string(allow_comms ? "true" : "false") + " || Birhtday: "
        + birthday.value_or("") + " || countrucode: " + std::to_string(country_code) + " || gender "
        + gender.value_or("") + " || name " + name.value_or("") + " || surname " + surname.value_or("");
}

} // namespace quorin::DataSchemes
