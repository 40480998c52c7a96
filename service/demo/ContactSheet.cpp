/*
 * Renders the pictures of a catalogue, reduced in size, onto one sheet grouped under headings.
 * Sections turns the catalogue into lists of recipe strings, and RenderContactSheet draws those in
 * two passes: the first renders and measures, the second sets the headings and places the
 * pictures. The canvas can't grow, so its height must be known beforehand, and both passes have to
 * add up the same spaces and wrap rows at the same point.
 */
#include "service/demo/ContactSheet.h"

#include "service/demo/DemoCatalogue.h"
#include "service/demo/PictureRenderer.h"
#include "service/demo/PosterArt.h"
#include "service/demo/Typeface.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace service::demo {

namespace {

// Pixels of the sheet.
struct SheetLayout {
    int width { 1440 };
    int margin { 40 };
    int gap { 14 };
    int heading { 22 }; // type size of the headings
    int headingSpace { 46 }; // from a heading's top to its pictures
    int sectionSpace { 40 };
    int shrink { 2 }; // pictures at one half of their size
};

constexpr SheetLayout layout {};

const Rgb background { 0x0F / 255.0f, 0x11 / 255.0f, 0x15 / 255.0f };
const Rgb headingColour { 0xF2 / 255.0f, 0xF4 / 255.0f, 0xF8 / 255.0f };
const Rgb noteColour { 0xA4 / 255.0f, 0xAA / 255.0f, 0xB8 / 255.0f };

// Averages each block of factor by factor pixels into one. Integer division drops what doesn't
// fill a block: a width of 5 at factor 2 gives 2, and the last column is ignored.
Canvas Shrunk(const Canvas& picture, int factor)
{
    Canvas out(picture.width() / factor, picture.height() / factor);
    // Each pixel's weight in the average, a quarter at factor 2, so the weighted sum needs no
    // division afterwards.
    const float share = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            Rgb sum;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgb p = picture.At(x * factor + dx, y * factor + dy);
                    sum = { sum.r + p.r * share, sum.g + p.g * share, sum.b + p.b * share };
                }
            out.Set(x, y, sum);
        }
    return out;
}

// The recipes are what RenderPicture takes; the note is drawn beside the heading in a quieter
// colour.
struct Section {
    std::string heading;
    std::string note;
    std::vector<std::string> recipes;
};

// One catalogue shows a few of the scenes; the catalogues of the next seeds show the others.
Section EveryScene(const Catalogue& catalogue)
{
    // Limits the search, so a scene that doesn't turn up in these catalogues can't keep it
    // running.
    constexpr std::uint64_t seedsToSearch = 64;
    Section section { "Every scene", "the first poster of each, from this and the next catalogues", {} };
    std::set<std::string> seen;
    auto collect = [&](const Catalogue& from) {
        for (const auto& picture : from.pictures) {
            const auto design = ReadPictureRecipe(picture.recipe);
            // The insert comes last on purpose: a motif counts as seen only once a plain poster of
            // it passed the other tests. Its second member is false for a repeat, so the first
            // poster wins.
            if (design && design->shape == "poster" && design->kicker.empty()
                && seen.insert(design->motif).second)
                section.recipes.push_back(picture.recipe);
        }
    };
    collect(catalogue);
    const auto& scenes = SceneNames();
    // Stops as soon as as many motifs are seen as there are scenes, since each further seed means
    // building a whole catalogue.
    for (std::uint64_t seed = 1; seed <= seedsToSearch && seen.size() < scenes.size(); ++seed)
        collect(BuildDemoCatalogue({ seed, 0, 0 }));
    // In the order the renderer lists them.
    std::map<std::string, std::string> byScene;
    // Reading the recipe again needs no check, because collect kept just those that could be read.
    for (const auto& recipe : section.recipes)
        byScene[ReadPictureRecipe(recipe)->motif] = recipe;
    section.recipes.clear();
    // Scenes without a poster are left out, and so are motifs that SceneNames doesn't list.
    for (const auto scene : scenes)
        if (const auto found = byScene.find(std::string(scene)); found != byScene.end())
            section.recipes.push_back(found->second);
    return section;
}

std::vector<Section> Sections(const Catalogue& catalogue)
{
    // Catalogue entries name their pictures by id, so this map leads from the id to the recipe.
    // Looking up an unknown id with [] yields an empty recipe.
    std::map<std::string, std::string> recipeOf;
    for (const auto& picture : catalogue.pictures)
        recipeOf[picture.id] = picture.recipe;
    Section posters { "Posters", "2:3, films, series and episodes", {} };
    Section banners { "Backdrops", "16:9", {} };
    for (const auto& media : catalogue.media) {
        posters.recipes.push_back(recipeOf[media.iconPicture]);
        banners.recipes.push_back(recipeOf[media.backgroundPicture]);
    }
    // Products of one kind side by side: they share a silhouette in their own colours.
    Section products { "Products", "one silhouette per kind, a colour per product", {} };
    std::vector<std::pair<std::string, std::string>> byKind;
    for (const auto& product : catalogue.products) {
        const auto design = ReadPictureRecipe(recipeOf[product.iconPicture]);
        // A recipe that can't be read gets an empty kind, which sorts ahead of the others.
        byKind.emplace_back(design ? design->motif : std::string(), recipeOf[product.iconPicture]);
    }
    // Stable, so products of one kind keep their catalogue order.
    std::stable_sort(
        byKind.begin(), byKind.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : byKind)
        products.recipes.push_back(entry.second);
    Section marks { "Brands and retailers", "typographic marks", {} };
    for (const auto& brand : catalogue.brands)
        marks.recipes.push_back(recipeOf[brand.iconPicture]);
    for (const auto& retailer : catalogue.retailers)
        marks.recipes.push_back(recipeOf[retailer.imagePicture]);
    // The order here is the order on the sheet.
    return { posters, banners, products, marks, EveryScene(catalogue) };
}

} // namespace

Canvas RenderContactSheet(const Catalogue& catalogue)
{
    const auto sections = Sections(catalogue);
    // First every picture, to know the sheet's height.
    std::vector<std::vector<Canvas>> pictures;
    int height = layout.margin;
    const int inner = layout.width - 2 * layout.margin;
    for (const auto& section : sections) {
        std::vector<Canvas> row;
        // Recipes that yield no picture are skipped and take up no space. Pictures are shrunk at
        // once, so the full-size ones needn't be kept.
        for (const auto& recipe : section.recipes)
            if (auto picture = RenderPicture(recipe))
                row.push_back(Shrunk(*picture, layout.shrink));
        height += layout.headingSpace;
        if (!row.empty()) {
            // A row of n pictures has n - 1 gaps, hence the extra gap on the inner width. For
            // pictures 200 wide, (1360 + 14) / 214 gives 6. The first picture's size stands for
            // its whole section, so a section's pictures should be equally large.
            const int perRow = std::max(1, (inner + layout.gap) / (row.front().width() + layout.gap));
            // Rounds up: 13 pictures at 6 a row need 3 rows.
            const int rows = (static_cast<int>(row.size()) + perRow - 1) / perRow;
            // The last row has no gap below it.
            height += rows * (row.front().height() + layout.gap) - layout.gap;
        }
        height += layout.sectionSpace;
        pictures.push_back(std::move(row));
    }
    // The loop left a section space after the last section; the bottom margin takes its place.
    height += layout.margin - layout.sectionSpace;

    Canvas sheet(layout.width, height, background);
    const auto& bold = Typeface::Get(Weight::Bold);
    const auto& regular = Typeface::Get(Weight::Regular);
    int top = layout.margin;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto heading = bold.Set(
            sections[s].heading, { static_cast<float>(layout.heading), 10, static_cast<float>(inner), 1 });
        bold.Draw(sheet, heading, static_cast<float>(layout.margin), static_cast<float>(top),
            static_cast<float>(inner), Align::Left, headingColour);
        const auto note = regular.Set(sections[s].note, { 15, 10, static_cast<float>(inner), 1 });
        // The note starts 16 pixels after the heading. Moving it down by the difference of the
        // ascents puts both texts on one baseline, though their sizes differ.
        regular.Draw(sheet, note, static_cast<float>(layout.margin) + heading.Width() + 16,
            static_cast<float>(top) + heading.ascent - note.ascent, static_cast<float>(inner), Align::Left,
            noteColour);
        top += layout.headingSpace;
        const auto& row = pictures[s];
        int x = layout.margin;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Wraps once a picture would cross the right margin. For equal widths this gives the
            // same rows as perRow above; if either changes, the other must follow or the height no
            // longer fits.
            if (x + row[i].width() > layout.width - layout.margin) {
                x = layout.margin;
                top += row[i].height() + layout.gap;
            }
            sheet.Place(row[i], x, top);
            x += row[i].width() + layout.gap;
        }
        // Until here top marks the last row's upper edge, so its height is still to be added. An
        // empty section takes just its heading and the space after it, as in the first pass.
        if (!row.empty())
            top += row.back().height();
        top += layout.sectionSpace;
    }
    return sheet;
}

} // namespace service::demo
