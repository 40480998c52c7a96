/*
 * Holds one text in one language, with its JSON mapping.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// One localised text.
struct TextL10N {
    int id { 0 }; // text number
    Text locale;
    Text text;

    // Absent and empty both come back as "", so a caller that must tell them apart has to look at
    // the member itself.
    std::string getText() const { return text.value_or(""); }
};

template <> struct RecordSchema<TextL10N> {
    static constexpr std::string_view name = "TextL10N";
    static constexpr std::tuple fields {
        Field { "id", &TextL10N::id },
        Field { "locale", &TextL10N::locale },
        Field { "text", &TextL10N::text },
    };
};

} // namespace quorin::DataSchemes
