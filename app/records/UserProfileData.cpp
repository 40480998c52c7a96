/*
 * Joins a profile's fields into one readable line, with absent texts shown as empty. The
 * allow_comms flag is not part of the line.
 */
#include "app/records/UserProfileData.h"

namespace quorin::DataSchemes {

std::string UserProfileData::ToString() const
{
    return "Birhtday " + birthday.value_or("") + " || countrucode " + std::to_string(country_code)
        + " || email " + email.value_or("") + " || gender " + gender.value_or("") + " || guid "
        + guid.value_or("") + " || name " + name.value_or("") + " || surname " + surname.value_or("");
}

} // namespace quorin::DataSchemes
