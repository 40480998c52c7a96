/*
 * Converts sign-up data between its quick and full forms. Going to the quick form drops birthday,
 * gender, name and surname, so converting back yields the placeholders and not the values once
 * entered.
 */
#include "app/records/UserProfileCreationParams.h"

namespace quorin::DataSchemes {

UserProfileCreationParams UserProfileCreationParams::From(const UserProfileCreationParamsMinimal& minimal)
{
    UserProfileCreationParams full;
    full.allow_comms = minimal.allow_comms;
    full.birthday = "1900-01-01";
    full.country_code = minimal.country_code;
    full.email = minimal.email;
    full.gender = "1";
    full.hpassword = minimal.hpassword;
    // Set to empty and not left unset, because an unset Text would be written as null.
    full.name = "";
    full.surname = "";
    return full;
}

UserProfileCreationParamsMinimal UserProfileCreationParamsMinimal::From(const UserProfileCreationParams& full)
{
    UserProfileCreationParamsMinimal minimal;
    minimal.allow_comms = full.allow_comms;
    minimal.country_code = full.country_code;
    minimal.email = full.email;
    minimal.hpassword = full.hpassword;
    return minimal;
}

} // namespace quorin::DataSchemes
