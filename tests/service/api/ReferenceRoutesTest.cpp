/*
 * Checks the lookup data that depends on a session's locale: app texts, random phrases and country
 * names. No request names a language; each test opens sessions in different locales or in a chosen
 * one and compares what comes back. Some checks read the raw body, where field order can still be
 * seen.
 */
#include "service/support/ServiceFixture.h"

#include <set>

namespace service::testing {
namespace {

using nlohmann::json;

class ReferenceRoutes : public ServiceFixture { };

// Text IDs the app's own code asks for.
const std::vector<int> appTextIds { 3, 4, 5, 73, 91, 112, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138,
    143, 151, 153 };

TEST_F(ReferenceRoutes, EveryAppTextComesInTheSessionsLocale)
{
    std::map<std::string, std::map<int, std::string>> byLocale;
    for (const std::string locale : { "es_ES", "ca_ES", "en_US" }) {
        const std::string session = NewSession(locale);
        for (const int id : appTextIds) {
            const auto reply = Call("GET", "/wapi/l10n_str/" + std::to_string(id), "", session);
            ASSERT_EQ(reply.status, 200) << id << " " << locale;
            // The reply must begin with the id field, which only the unparsed text can show.
            EXPECT_EQ(reply.body.find("{\"id\":"), 0u);
            const auto text = Json(reply);
            EXPECT_EQ(text.at("id"), id);
            EXPECT_EQ(text.at("locale"), locale);
            EXPECT_FALSE(text.at("text").get<std::string>().empty());
            byLocale[locale][id] = text.at("text");
        }
    }
    // Besides being present, the texts must really differ between locales, so one language copied
    // into all three would fail here.
    EXPECT_EQ(byLocale["es_ES"][153], "Mira lo que he encontrado con Quorin");
    EXPECT_NE(byLocale["es_ES"][153], byLocale["en_US"][153]);
    EXPECT_NE(byLocale["ca_ES"][133], byLocale["es_ES"][133]);
    EXPECT_EQ(byLocale["en_US"][143], "Season");
    const auto missing = Call("GET", "/wapi/l10n_str/99999", "", NewSession());
    EXPECT_EQ(missing.status, 404);
}

TEST_F(ReferenceRoutes, RandomPhrasesComeFromTheLocalesList)
{
    const std::string session = NewSession("ca_ES");
    std::set<std::string> seen;
    // Phrases are drawn at random, so one or two calls prove little. With just two equally likely
    // phrases, 40 equal draws would have a chance of 1 in 2^39.
    for (int i = 0; i < 40; ++i) {
        const auto phrase = Json(Call("GET", "/wapi/random_phrases", "", session));
        EXPECT_TRUE(phrase.at("code").is_number_integer());
        seen.insert(phrase.at("message"));
    }
    EXPECT_GT(seen.size(), 1u);
    bool lineBreak = false;
    // Looks for a backslash followed by the letter n, two characters, not for a real line break;
    // at least one phrase seen must contain it.
    for (const auto& text : seen)
        lineBreak = lineBreak || text.find("\\n") != std::string::npos;
    EXPECT_TRUE(lineBreak);
}

TEST_F(ReferenceRoutes, CountryCodesPageThroughTheLocalisedList)
{
    const std::string spanish = NewSession("es_ES");
    // One large page serves as the full list against which the small pages are compared.
    const auto all = Json(Call("GET", "/wapi/country_codes?page=0&page_size=500", "", spanish));
    ASSERT_GT(all.size(), 40u);
    bool spain = false;
    // Code and name must match in the same entry; finding them in two different countries does not
    // count.
    for (const auto& country : all)
        spain = spain || (country.at("code") == 724 && country.at("name") == "España");
    EXPECT_TRUE(spain);
    const auto first = Json(Call("GET", "/wapi/country_codes?page=0&page_size=10", "", spanish));
    const auto second = Json(Call("GET", "/wapi/country_codes?page=1&page_size=10", "", spanish));
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[0], all[0]);
    // Pages count from 0, so page 1 with size 10 begins at index 10 of the full list.
    EXPECT_EQ(second[0], all[10]);

    const std::string english = NewSession("en_US");
    bool spainInEnglish = false;
    // The same code 724 must now carry the English name, which shows that only the name is
    // translated.
    for (const auto& country : Json(Call("GET", "/wapi/country_codes?page=0&page_size=500", "", english)))
        spainInEnglish = spainInEnglish || (country.at("code") == 724 && country.at("name") == "Spain");
    EXPECT_TRUE(spainInEnglish);
}

} // namespace
} // namespace service::testing
