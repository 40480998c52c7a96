/*
 * Draws the demo's pictures from their recipes, decodes the PNG bytes with a separate library and
 * checks sizes, lettering and shapes on the pixels. The recipes come from the generated catalogue
 * or are built by hand for edge cases such as very long titles and accents. Where the place of the
 * text matters, the renderer also reports the box its lettering covers, and the tests compare that
 * box with the picture's edges or with the pixels that changed. Silhouettes and fonts are checked
 * on their own, and the last test upgrades a database that holds recipes of the older form.
 */
#include "service/demo/PictureRenderer.h"
#include "service/demo/DemoCatalogue.h"
#include "service/demo/DemoSeeder.h"
#include "service/demo/PosterArt.h"
#include "service/demo/ProductArt.h"
#include "service/demo/Typeface.h"
#include "service/store/SqliteStore.h"
#include "service/support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace service::demo {
namespace {

// Three bytes per pixel, row after row from the top, without padding.
struct Decoded {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> rgb;
};

// The final argument 3 makes the library deliver RGB whatever the file holds, so the size computed
// below is right even if channels reports another number. The pixels are copied before the
// library's buffer is freed. Data that cannot be decoded gives nullopt.
std::optional<Decoded> Decode(const std::string& png)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
        static_cast<int>(png.size()), &width, &height, &channels, 3);
    if (!pixels)
        return std::nullopt;
    Decoded decoded { width, height, std::vector<std::uint8_t>(pixels, pixels + width * height * 3) };
    stbi_image_free(pixels);
    return decoded;
}

// The box around every pixel where two pictures of one size differ by more than a trace.
InkBox Difference(const Decoded& a, const Decoded& b)
{
    // Starts inside out, so the first differing pixel sets all four sides. The right and bottom
    // edges lie one past the pixel: a single difference at x 10, y 20 gives the box 10, 20, 11,
    // 21. Both pictures must have the same size, since b is read at positions computed from a.
    InkBox box { 1e9f, 1e9f, -1e9f, -1e9f };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const auto i = static_cast<std::size_t>((y * a.width + x) * 3 + c);
                // The bytes are promoted to int before the subtraction, so 10 minus 40 is -30 and
                // does not wrap around.
                if (std::abs(a.rgb[i] - b.rgb[i]) > 24) {
                    box = { std::min(box.x0, static_cast<float>(x)), std::min(box.y0, static_cast<float>(y)),
                        std::max(box.x1, static_cast<float>(x + 1)),
                        std::max(box.y1, static_cast<float>(y + 1)) };
                }
            }
    // If nothing differed the box is still inside out, and an empty one is returned for the caller
    // to test.
    return box.x1 < box.x0 ? InkBox {} : box;
}

TEST(DemoPictures, EveryPictureOfTheCatalogueDecodesAtTheSizeOfItsShape)
{
    for (const std::uint64_t seed : { 1u, 2u }) {
        const auto catalogue = BuildDemoCatalogue({ seed, 1'000'000, 60 });
        std::set<std::string> shapes;
        for (const auto& picture : catalogue.pictures) {
            const auto design = ReadPictureRecipe(picture.recipe);
            ASSERT_TRUE(design) << picture.recipe;
            shapes.insert(design->shape);
            const auto png = RenderPicturePng(picture.recipe);
            ASSERT_TRUE(png) << picture.recipe;
            const auto decoded = Decode(*png);
            ASSERT_TRUE(decoded) << picture.recipe;
            const auto size = SizeOfShape(design->shape);
            EXPECT_EQ(decoded->width, size->width) << picture.recipe;
            EXPECT_EQ(decoded->height, size->height) << picture.recipe;
        }
        // A set is sorted and free of duplicates, so this holds only if each seed's catalogue uses
        // exactly these four shapes.
        EXPECT_EQ(shapes, (std::set<std::string> { "banner", "logo", "poster", "product" }));
    }
    // Cross-multiplying checks the proportions without rounding. A poster is 2 to 3: 200 by 300
    // would give 600 on both sides. A banner is 16 to 9.
    EXPECT_EQ(SizeOfShape("poster")->width * 3, SizeOfShape("poster")->height * 2);
    EXPECT_EQ(SizeOfShape("banner")->width * 9, SizeOfShape("banner")->height * 16);
}

TEST(DemoPictures, TheSameRecipeGivesTheSameBytesAndTheSeedChangesTheComposition)
{
    PictureDesign design { "poster", 200, 17, "harbour", "Puerto Claro", "", "2011", "" };
    const auto first = RenderPicturePng(PictureRecipe(design));
    ASSERT_TRUE(first);
    EXPECT_EQ(RenderPicturePng(PictureRecipe(design)), first);
    // Nothing but the seed changes, so a difference in the bytes can come only from the
    // composition drawn from it.
    design.seed = 18;
    EXPECT_NE(RenderPicturePng(PictureRecipe(design)), first);
}

TEST(DemoPictures, RecipesReadBackAndBadOnesAreRefused)
{
    // The seed is larger than a signed 32-bit integer can hold (2,147,483,647), so reading it back
    // through one would change it.
    const PictureDesign design { "product", 40, 4'000'000'000u, "coffee maker", "Cafetera Nova", "", "",
        "#C0603A" };
    const auto read = ReadPictureRecipe(PictureRecipe(design));
    ASSERT_TRUE(read);
    EXPECT_EQ(std::tie(read->shape, read->hue, read->seed, read->motif, read->title, read->colour),
        std::tie(design.shape, design.hue, design.seed, design.motif, design.title, design.colour));
    // The older three-part recipes of earlier databases still draw.
    const auto older = ReadPictureRecipe("banner:120:Marea alta");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->title, "Marea alta");
    EXPECT_TRUE(RenderPicturePng("banner:120:Marea alta"));
    // Covers broken and empty JSON, an unknown shape, a hue and a seed out of range, a hue of the
    // wrong type, JSON that is not an object, and the older form with a hue that is not a number.
    // Each must give no picture and must not throw.
    for (const char* bad : { "{", "{}", R"({"shape":"circle"})", R"({"shape":"poster","hue":400})",
             R"({"shape":"poster","seed":-1})", R"({"shape":"poster","hue":"red"})", "[1,2]",
             "poster:x:label" })
        EXPECT_FALSE(RenderPicturePng(bad)) << bad;
}

// Each accented letter against its plain spelling: the pictures differ only in
// a glyph-sized spot, inside the title.
TEST(DemoPictures, AnAccentChangesThePictureWhereTheAccentSits)
{
    // The two spellings of a pair differ in a single letter. Other accents, as in "azúcar", stay
    // in both and so cancel out.
    const std::vector<std::pair<std::string, std::string>> pairs { { "El último verano", "El ultimo verano" },
        { "Años de azúcar", "Anos de azúcar" }, { "La plaça", "La placa" },
        { "El cartero de Sóller", "El cartero de Soller" }, { "Índigo", "Indigo" },
        { "Canción de otoño", "Canción de otono" }, { "Lámpara", "Lampara" } };
    for (const auto& shape : { "poster", "banner" }) {
        for (const auto& [accented, plain] : pairs) {
            const PictureDesign base { shape, 30, 5, "waves", accented, "", "2004", "" };
            PictureDesign other = base;
            other.title = plain;
            InkBox ink;
            const auto a = RenderPicture(PictureRecipe(base), &ink);
            const auto b = RenderPicture(PictureRecipe(other));
            ASSERT_TRUE(a && b);
            const auto da = Decode(a->EncodePng());
            const auto db = Decode(b->EncodePng());
            const InkBox diff = Difference(*da, *db);
            ASSERT_FALSE(diff.empty()) << accented << " draws like " << plain;
            EXPECT_GE(diff.x0, ink.x0) << accented;
            EXPECT_LE(diff.x1, ink.x1) << accented;
            EXPECT_GE(diff.y0, ink.y0) << accented;
            EXPECT_LE(diff.y1, ink.y1) << accented;
            // A fifth of the picture's height is the limit in both directions, which is 60 pixels
            // for a picture 300 high. If the accent changed the letter's width or the line breaks,
            // the rest of the title would move and the box would grow past it.
            const float glyph = static_cast<float>(a->height()) * 0.2f;
            EXPECT_LT(diff.x1 - diff.x0, glyph) << accented << ": more than the accented letter changed";
            EXPECT_LT(diff.y1 - diff.y0, glyph) << accented << ": more than the accented letter changed";
        }
    }
}

TEST(DemoPictures, TheLettersStayInsideThePictureForTheLongestTitles)
{
    std::vector<std::string> titles { "Supercalifragilisticoespialidosamente",
        "Vecinos de la calle Mayor y otras historias de una ciudad que nunca duerme" };
    std::string longestName;
    for (const std::uint64_t seed : { 1u, 2u, 3u }) {
        const auto catalogue = BuildDemoCatalogue({ seed, 1'000'000, 60 });
        for (const auto& media : catalogue.media)
            titles.push_back(media.title);
        for (const auto& brand : catalogue.brands)
            longestName = brand.name.size() > longestName.size() ? brand.name : longestName;
        for (const auto& retailer : catalogue.retailers)
            longestName = retailer.name.size() > longestName.size() ? retailer.name : longestName;
    }
    // Sorts by length in bytes, where an accented letter counts as two. The cut that follows keeps
    // what its comment says only as long as both made-up titles are longer than those of the
    // catalogue.
    std::sort(titles.begin(), titles.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    titles.resize(4); // the two made-up ones and the catalogue's two longest
    for (const auto& shape : { "poster", "banner" })
        for (const auto& title : titles) {
            InkBox ink;
            // The line above the title and the caption are filled in too, so a long title has to
            // share the space with them.
            const auto picture = RenderPicture(
                PictureRecipe({ shape, 0, 1, "rooftops", title, "Hotel Mirador", "T3 · E12", "" }), &ink);
            ASSERT_TRUE(picture);
            EXPECT_FALSE(ink.empty());
            // One free pixel is required on each side, because lettering cut off by the edge would
            // reach the border itself.
            EXPECT_GE(ink.x0, 1) << shape << " " << title;
            EXPECT_GE(ink.y0, 1) << shape << " " << title;
            EXPECT_LE(ink.x1, picture->width() - 1) << shape << " " << title;
            EXPECT_LE(ink.y1, picture->height() - 1) << shape << " " << title;
        }
    // Logos are tried with names instead of titles: the longest brand or retailer of the three
    // catalogues and a made-up one.
    for (const auto& name : { longestName, std::string("Almacenes Generales del Puerto de Barcelona") }) {
        InkBox ink;
        const auto picture
            = RenderPicture(PictureRecipe({ "logo", 0, 1, "retailer", name, "", "", "" }), &ink);
        ASSERT_TRUE(picture);
        EXPECT_GE(ink.x0, 1) << name;
        EXPECT_LE(ink.x1, picture->width() - 1) << name;
        EXPECT_GE(ink.y0, 1) << name;
        EXPECT_LE(ink.y1, picture->height() - 1) << name;
    }
}

TEST(DemoPictures, TheFontsHaveEveryLetterTheCatalogueSets)
{
    std::set<char32_t> letters;
    for (const std::uint64_t seed : { 1u, 2u, 3u, 4u, 5u })
        for (const auto& picture : BuildDemoCatalogue({ seed, 1'000'000, 60 }).pictures) {
            const auto design = ReadPictureRecipe(picture.recipe);
            // Upper-case forms are collected as well, because a font can have a small letter and
            // lack its capital.
            for (const auto& text : { design->title, design->kicker, design->caption,
                     UpperCase(design->kicker), UpperCase(design->title) })
                for (const char32_t c : DecodeUtf8(text))
                    letters.insert(c);
        }
    for (const char32_t c : U"áéíóúàèòïüñçÁÉÍÓÚÑÇ·") // the Spanish and Catalan letters beyond the catalogue's
        letters.insert(c);
    // Looping over the string literal above also visits its terminating zero, which is no letter
    // and would otherwise be looked up in the fonts.
    letters.erase(U'\0');
    for (const auto weight : { Weight::Regular, Weight::Bold })
        for (const char32_t c : letters)
            EXPECT_TRUE(Typeface::Get(weight).HasGlyph(c))
                << "U+" << std::hex << static_cast<std::uint32_t>(c);
    EXPECT_TRUE(letters.count(U'ú') && letters.count(U'ñ'))
        << "the catalogue's accents are not read as letters";
}

TEST(DemoPictures, TextThatFitsNowhereIsCutInsideItsWidth)
{
    const auto& face = Typeface::Get(Weight::Bold);
    // The three texts go through the possible results in turn: one that fits at the largest size,
    // one that has to wrap, and one that is still too long on two lines and gets cut.
    const TextFit fit { 30, 12, 200, 2 };
    const auto fitting = face.Set("La boda", fit);
    EXPECT_FALSE(fitting.cut);
    EXPECT_EQ(fitting.size, 30);
    EXPECT_EQ(fitting.lines.size(), 1u);
    // Two words that fit one line only at a smaller size take two lines at the largest.
    const auto wrapped = face.Set("Mentiras piadosas", fit);
    EXPECT_FALSE(wrapped.cut);
    EXPECT_EQ(wrapped.lines.size(), 2u);
    const auto cut = face.Set("Supercalifragilisticoespialidoso y mucho más todavía", fit);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.lines.size(), 2u);
    // Cutting must really shorten the text: setting the flag while a line still runs past the
    // width would fail here.
    for (const auto& line : cut.lines)
        EXPECT_LE(line.width, fit.maxWidth);
}

// Shares of a silhouette's square where two silhouettes disagree, for every pair.
TEST(DemoPictures, EverySilhouetteDiffersFromEveryOther)
{
    constexpr int size = 128;
    constexpr double minimumShare = 0.04;
    const auto& names = SilhouetteNames();
    std::vector<std::vector<bool>> masks;
    for (const auto name : names) {
        const Canvas mask = SilhouetteMask(name, size);
        std::vector<bool> covered;
        // Turns the mask into one yes or no per pixel, row by row, so two silhouettes can be
        // compared position by position. Partly covered edge pixels count from above one half.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                covered.push_back(mask.At(x, y).r > 0.5f);
        // With a side of 128 there are 16,384 pixels, and integer division by 20 gives 819. A
        // silhouette has to cover more than that.
        EXPECT_GT(std::count(covered.begin(), covered.end(), true), size * size / 20)
            << name << " is nearly empty";
        masks.push_back(std::move(covered));
    }
    std::ostringstream table;
    double smallest = 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        table << names[i] << ":";
        for (std::size_t j = 0; j < names.size(); ++j) {
            std::size_t differing = 0;
            for (std::size_t p = 0; p < masks[i].size(); ++p)
                differing += masks[i][p] != masks[j][p];
            // The minimum share of 0.04 comes to 655.36 of the 16,384 pixels, so two silhouettes
            // must differ in at least 656.
            const double share = static_cast<double>(differing) / static_cast<double>(masks[i].size());
            table << " " << static_cast<int>(share * 100);
            // A silhouette compared with itself differs by 0 and would always be the smallest. The
            // full table is printed all the same, to make a failing pair easy to find.
            if (i != j)
                smallest = std::min(smallest, share);
        }
        table << "\n";
    }
    EXPECT_GE(smallest, minimumShare) << "per cent of pixels that differ:\n" << table.str();
    std::cout << "closest silhouettes differ in " << smallest * 100 << "% of their pixels\n";
}

TEST(DemoPictures, ProductsOfAKindShareTheirSilhouetteInDifferentColours)
{
    const auto catalogue = BuildDemoCatalogue({ 4, 1'000'000, 60 });
    std::map<std::string, std::string> recipes;
    // Products refer to their pictures by id, so the recipes are indexed by id before the products
    // are walked.
    for (const auto& picture : catalogue.pictures)
        recipes[picture.id] = picture.recipe;
    std::map<std::string, std::set<std::string>> coloursOfKind;
    std::map<std::string, int> productsOfKind;
    std::map<std::string, std::set<std::string>> namesOfKind;
    for (const auto& product : catalogue.products) {
        const auto design = ReadPictureRecipe(recipes[product.iconPicture]);
        ASSERT_TRUE(design);
        EXPECT_NE(std::find(SilhouetteNames().begin(), SilhouetteNames().end(), design->motif),
            SilhouetteNames().end())
            << product.name << " has no silhouette of its own";
        // The set drops repeated colours while the counter below does not. Comparing the two later
        // shows whether two products of a kind share a colour.
        coloursOfKind[design->motif].insert(design->colour);
        ++productsOfKind[design->motif];
        // The name's first words are the kind: everything but the model.
        namesOfKind[design->motif].insert(product.name.substr(0, product.name.rfind(' ')));
    }
    // Each motif was found among the silhouettes above, so equal counts mean that no silhouette is
    // left without a product.
    EXPECT_EQ(productsOfKind.size(), SilhouetteNames().size());
    for (const auto& [kind, count] : productsOfKind) {
        // As many colours as products means no colour repeats within a kind. With three products
        // and two colours, for example, this would fail.
        EXPECT_EQ(coloursOfKind[kind].size(), static_cast<std::size_t>(count)) << kind;
        EXPECT_EQ(namesOfKind[kind].size(), 1u) << kind << " is sold under several kinds of name";
    }
}

TEST(DemoPictures, ADatabaseWithTheOlderRecipesGetsTheDrawnPicturesOnce)
{
    testing::TempDirectory directory;
    SqliteStore database((directory.Path() / "demo.db").string(), 1);
    const Stores stores = database.Domains();
    recognition::Recognizer recognizer((directory.Path() / "index.db").string());
    auto catalogue = BuildDemoCatalogue({ 1, 1'000'000, 0 });
    // Overwrites the recipes with the older form before the import, so the store looks like one
    // filled before the drawn pictures existed.
    for (auto& picture : catalogue.pictures)
        picture.recipe = PictureRecipe("poster", 10, "older");
    stores.catalogue.ImportCatalogue(catalogue);
    // Marks seed 1 as already seeded, so the run below meets an existing catalogue and not a first
    // start.
    stores.settings.PutSetting("demo_catalogue_seed_1", "1000000");
    std::vector<std::string> lines;
    const DemoSeedConfig config { 1, 0, 1'000'000, [&](std::string_view line) { lines.emplace_back(line); } };
    SeedDemo(stores.catalogue, stores.settings, recognizer, config);
    const auto renewed = stores.catalogue.FindPicture(catalogue.pictures.front().id);
    ASSERT_TRUE(renewed);
    // New recipes are JSON objects and start with a brace, while the older form starts with the
    // name of the shape.
    EXPECT_EQ(renewed->recipe.front(), '{');
    EXPECT_EQ(stores.catalogue.FindMedia(catalogue.media.front().guid)->title, catalogue.media.front().title);
    // The renewal reports itself in one line. The second run must add none, which shows that
    // renewed recipes are recognised and left alone.
    ASSERT_EQ(lines.size(), 1u);
    SeedDemo(stores.catalogue, stores.settings, recognizer, config);
    EXPECT_EQ(lines.size(), 1u);
}

} // namespace
} // namespace service::demo
