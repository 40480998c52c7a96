/*
 * Holds the profile screen's phrases in three languages and turns them into records numbered by
 * their place in the table. Unlike the other texts, a phrase has no ID of its own in its row.
 */
#include "service/demo/ReferenceData.h"

#include <array>

namespace service::demo {

namespace {

// Filled by position in the order Spanish, Catalan, English.
struct Trilingual {
    const char* es;
    const char* ca;
    const char* en;
};

// The profile screen's phrase of the day. A backslash followed by "n" is how
// the app expects a line break inside a phrase.
constexpr std::array phrases {
    Trilingual { "Cada escena esconde algo.\\n¡Descúbrelo!",
        "Cada escena amaga alguna cosa.\\nDescobreix-la!", "Every scene hides something.\\nFind it!" },
    Trilingual {
        "Lo que ves, lo puedes tener.", "El que veus, ho pots tenir.", "What you see, you can have." },
    Trilingual { "Palomitas listas.\\nQuorin también.", "Crispetes a punt.\\nQuorin també.",
        "Popcorn ready.\\nSo is Quorin." },
    Trilingual { "Esa chaqueta de la escena final… ya sabes dónde está.",
        "Aquella jaqueta de l'escena final… ja saps on és.",
        "That jacket in the final scene… you know where it is." },
    Trilingual { "Hoy es un buen día para un maratón de series.",
        "Avui és un bon dia per a una marató de sèries.", "Today is a good day for a series marathon." },
    Trilingual { "Escucha, descubre, guarda.", "Escolta, descobreix, desa.", "Listen, discover, keep." },
    Trilingual { "Tu segunda pantalla\\nsabe lo que pasa en la primera.",
        "La teva segona pantalla\\nsap què passa a la primera.",
        "Your second screen\\nknows what happens on the first." },
    Trilingual { "Un buen plano merece un buen vistazo.", "Un bon pla es mereix una bona ullada.",
        "A good shot deserves a good look." },
};

} // namespace

std::vector<LocalisedText> BuiltInPhrases()
{
    std::vector<LocalisedText> out;
    // Counts from 1, once per phrase and not per record, so the translations of a phrase share an
    // ID: 8 phrases give IDs 1 to 8 and 24 records. A phrase inserted in the middle renumbers
    // those after it; one added at the end leaves them alone.
    int id = 1;
    for (const auto& p : phrases) {
        out.push_back({ id, "es_ES", p.es });
        out.push_back({ id, "ca_ES", p.ca });
        out.push_back({ id, "en_US", p.en });
        ++id;
    }
    return out;
}

} // namespace service::demo
