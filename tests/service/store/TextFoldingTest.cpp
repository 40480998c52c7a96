/*
 * Checks the folding used for search: lower case, accents removed, ligatures spelt out, other
 * scripts left as they are, and malformed UTF-8 bytes dropped while their valid neighbours stay.
 */
#include "service/store/TextFolding.h"

#include <gtest/gtest.h>

namespace service {
namespace {

TEST(TextFolding, FoldsCaseAndLatinAccents)
{
    struct Case {
        const char* text;
        const char* folded;
    };
    for (const Case c :
        { Case { "El Último Verano", "el ultimo verano" }, Case { "CANCIÓN de otoño", "cancion de otono" },
            Case { "Àçèíïòúü ÑÇ", "aceiiouu nc" }, Case { "Col·lecció", "colleccio" },
            Case { "Straße Œuvre", "strasse oeuvre" }, Case { "Łódź", "lodz" },
            Case { "plain ascii 123", "plain ascii 123" }, Case { "日本", "日本" } })
        EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

TEST(TextFolding, DropsBrokenUtf8)
{
    // The literal is split because "\xC3b" would take the b as another hex digit.
    EXPECT_EQ(FoldForSearch(std::string("a\xC3") + "b"), "ab");
    EXPECT_EQ(FoldForSearch(std::string("x\xFF\xFEy")), "xy");
    EXPECT_EQ(FoldForSearch(std::string("end\xE2\x82")), "end");
}

} // namespace
} // namespace service
