/*
 * Holds the built-in country names in Spanish, Catalan and English and flattens them into one
 * record per country and language. The table keeps the three names of a country side by side, and
 * BuiltInCountries adds the locale tags. The country code serves as the record's ID, so the three
 * records of a country share it and only the locale tells them apart.
 */
#include "service/demo/ReferenceData.h"

#include <array>

namespace service::demo {

namespace {

// One row of the table. The names are all plain character pointers filled by position, so two of
// them swapped in a row would still compile and show up under the wrong language.
struct Country {
    // Kept as a number, so leading zeros are gone: Andorra, 020 in the standard, is 20 here.
    int code; // ISO 3166-1 numeric
    const char* es;
    const char* ca;
    const char* en;
};

// Sorted by code, not by name; a list shown in alphabetical order has to be sorted per language,
// since Germany is "Alemania" in Spanish. Each code stands here once, and a new country needs its
// standard code, not the next free number.
constexpr std::array countries {
    Country { 20, "Andorra", "Andorra", "Andorra" },
    Country { 32, "Argentina", "Argentina", "Argentina" },
    Country { 36, "Australia", "Austràlia", "Australia" },
    Country { 40, "Austria", "Àustria", "Austria" },
    Country { 56, "Bélgica", "Bèlgica", "Belgium" },
    Country { 68, "Bolivia", "Bolívia", "Bolivia" },
    Country { 76, "Brasil", "Brasil", "Brazil" },
    Country { 100, "Bulgaria", "Bulgària", "Bulgaria" },
    Country { 124, "Canadá", "Canadà", "Canada" },
    Country { 152, "Chile", "Xile", "Chile" },
    Country { 156, "China", "Xina", "China" },
    Country { 170, "Colombia", "Colòmbia", "Colombia" },
    Country { 188, "Costa Rica", "Costa Rica", "Costa Rica" },
    Country { 191, "Croacia", "Croàcia", "Croatia" },
    Country { 192, "Cuba", "Cuba", "Cuba" },
    Country { 196, "Chipre", "Xipre", "Cyprus" },
    Country { 203, "Chequia", "Txèquia", "Czechia" },
    Country { 208, "Dinamarca", "Dinamarca", "Denmark" },
    Country { 214, "República Dominicana", "República Dominicana", "Dominican Republic" },
    Country { 218, "Ecuador", "Equador", "Ecuador" },
    Country { 222, "El Salvador", "El Salvador", "El Salvador" },
    Country { 226, "Guinea Ecuatorial", "Guinea Equatorial", "Equatorial Guinea" },
    Country { 233, "Estonia", "Estònia", "Estonia" },
    Country { 246, "Finlandia", "Finlàndia", "Finland" },
    Country { 250, "Francia", "França", "France" },
    Country { 276, "Alemania", "Alemanya", "Germany" },
    Country { 300, "Grecia", "Grècia", "Greece" },
    Country { 320, "Guatemala", "Guatemala", "Guatemala" },
    Country { 340, "Honduras", "Hondures", "Honduras" },
    Country { 348, "Hungría", "Hongria", "Hungary" },
    Country { 352, "Islandia", "Islàndia", "Iceland" },
    Country { 356, "India", "Índia", "India" },
    Country { 372, "Irlanda", "Irlanda", "Ireland" },
    Country { 380, "Italia", "Itàlia", "Italy" },
    Country { 392, "Japón", "Japó", "Japan" },
    Country { 428, "Letonia", "Letònia", "Latvia" },
    Country { 440, "Lituania", "Lituània", "Lithuania" },
    Country { 442, "Luxemburgo", "Luxemburg", "Luxembourg" },
    Country { 470, "Malta", "Malta", "Malta" },
    Country { 484, "México", "Mèxic", "Mexico" },
    Country { 492, "Mónaco", "Mònaco", "Monaco" },
    Country { 504, "Marruecos", "Marroc", "Morocco" },
    Country { 528, "Países Bajos", "Països Baixos", "Netherlands" },
    Country { 554, "Nueva Zelanda", "Nova Zelanda", "New Zealand" },
    Country { 558, "Nicaragua", "Nicaragua", "Nicaragua" },
    Country { 578, "Noruega", "Noruega", "Norway" },
    Country { 591, "Panamá", "Panamà", "Panama" },
    Country { 600, "Paraguay", "Paraguai", "Paraguay" },
    Country { 604, "Perú", "Perú", "Peru" },
    Country { 616, "Polonia", "Polònia", "Poland" },
    Country { 620, "Portugal", "Portugal", "Portugal" },
    Country { 630, "Puerto Rico", "Puerto Rico", "Puerto Rico" },
    Country { 642, "Rumanía", "Romania", "Romania" },
    Country { 703, "Eslovaquia", "Eslovàquia", "Slovakia" },
    Country { 705, "Eslovenia", "Eslovènia", "Slovenia" },
    Country { 710, "Sudáfrica", "Sud-àfrica", "South Africa" },
    Country { 724, "España", "Espanya", "Spain" },
    Country { 752, "Suecia", "Suècia", "Sweden" },
    Country { 756, "Suiza", "Suïssa", "Switzerland" },
    Country { 826, "Reino Unido", "Regne Unit", "United Kingdom" },
    Country { 840, "Estados Unidos", "Estats Units", "United States" },
    Country { 858, "Uruguay", "Uruguai", "Uruguay" },
    Country { 862, "Venezuela", "Veneçuela", "Venezuela" },
};

} // namespace

// Returns the 63 countries as 189 records in table order, Spanish, Catalan and English for each.
std::vector<LocalisedText> BuiltInCountries()
{
    std::vector<LocalisedText> out;
    for (const auto& c : countries) {
        // The only place that ties a column to its locale. Spain becomes { 724, "es_ES", "España"
        // }, { 724, "ca_ES", "Espanya" } and { 724, "en_US", "Spain" }.
        out.push_back({ c.code, "es_ES", c.es });
        out.push_back({ c.code, "ca_ES", c.ca });
        out.push_back({ c.code, "en_US", c.en });
    }
    return out;
}

} // namespace service::demo
