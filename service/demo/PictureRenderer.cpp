/*
 * Turns a stored recipe string into a painted canvas or PNG bytes, and writes such recipes from a
 * design. A recipe that starts with a brace is read as JSON, anything else as the older colon
 * form, and both end as the same PictureDesign. The shape then decides the canvas size and which
 * painter runs. Unreadable input travels up as an empty optional through every step.
 */
#include "service/demo/PictureRenderer.h"

#include "service/demo/ArtRandom.h"
#include "service/demo/MarkArt.h"
#include "service/demo/PosterArt.h"
#include "service/demo/ProductArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>

namespace service::demo {

namespace {

struct Shape {
    std::string_view name;
    PictureSize size;
};

// Posters 2:3 and backdrops 16:9, at twice the size the app shows them.
constexpr std::array shapes { Shape { "poster", { 256, 384 } }, Shape { "banner", { 512, 288 } },
    Shape { "product", { 256, 256 } }, Shape { "logo", { 256, 128 } } };

// Only the first two colons split the recipe, so "poster:200:Part 2: Home" keeps "Part 2: Home" as
// its title. The motif stays empty, which leaves the scene to be picked from the title, and the
// seed comes from the whole recipe text.
std::optional<PictureDesign> ReadOlderRecipe(std::string_view recipe)
{
    const auto first = recipe.find(':');
    const auto second = first == std::string_view::npos ? first : recipe.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    PictureDesign design;
    design.shape = std::string(recipe.substr(0, first));
    const auto hue = recipe.substr(first + 1, second - first - 1);
    if (hue.empty() || !std::all_of(hue.begin(), hue.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    // Reducing at each digit keeps the value small however long the number is: "725" goes 7, 72,
    // 725 % 360 = 5.
    for (const char c : hue)
        value = (value * 10 + (c - '0')) % 360;
    design.hue = value;
    design.title = std::string(recipe.substr(second + 1));
    design.seed = SeedOf(recipe);
    return design;
}

} // namespace

std::optional<PictureSize> SizeOfShape(std::string_view shape)
{
    const auto found
        = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.name == shape; });
    if (found == shapes.end())
        return std::nullopt;
    return found->size;
}

// Keys are written in a fixed order and empty texts are left out, so equal designs give equal
// recipe strings. The hue is wrapped into 0-359, as -30 becomes 330, because the reader refuses
// anything outside that range.
std::string PictureRecipe(const PictureDesign& design)
{
    nlohmann::ordered_json json;
    json["shape"] = design.shape;
    json["hue"] = ((design.hue % 360) + 360) % 360;
    json["seed"] = design.seed;
    const std::pair<const char*, const std::string*> texts[] { { "motif", &design.motif },
        { "title", &design.title }, { "kicker", &design.kicker }, { "caption", &design.caption },
        { "colour", &design.colour } };
    for (const auto& [key, value] : texts)
        if (!value->empty())
            json[key] = *value;
    return json.dump();
}

std::string PictureRecipe(std::string_view shape, int hue, std::string_view label)
{
    return std::string(shape) + ":" + std::to_string(((hue % 360) + 360) % 360) + ":" + std::string(label);
}

std::optional<PictureDesign> ReadPictureRecipe(std::string_view recipe)
{
    std::optional<PictureDesign> design;
    if (!recipe.starts_with('{')) {
        design = ReadOlderRecipe(recipe);
    } else {
        const auto json = nlohmann::json::parse(recipe, nullptr, false);
        if (!json.is_object() || !json.contains("shape") || !json["shape"].is_string())
            return std::nullopt;
        design = PictureDesign {};
        design->shape = json["shape"].get<std::string>();
        auto text = [&](const char* key) {
            const auto found = json.find(key);
            return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        // A missing number counts as 0, while one that is present but not an integer, such as 12.5
        // or "12", makes the whole recipe unreadable. Texts are more lenient: a wrong type reads
        // as empty.
        auto number = [&](const char* key) -> std::optional<std::int64_t> {
            const auto found = json.find(key);
            if (found == json.end())
                return 0;
            if (!found->is_number_integer())
                return std::nullopt;
            return found->get<std::int64_t>();
        };
        const auto hue = number("hue");
        const auto seed = number("seed");
        if (!hue || !seed || *hue < 0 || *hue > 359 || *seed < 0 || *seed > 0xFFFFFFFFll)
            return std::nullopt;
        design->hue = static_cast<int>(*hue);
        design->seed = static_cast<std::uint32_t>(*seed);
        design->motif = text("motif");
        design->title = text("title");
        design->kicker = text("kicker");
        design->caption = text("caption");
        design->colour = text("colour");
    }
    // Both forms pass this check on the shape, which is what lets RenderPicture dereference
    // SizeOfShape without testing it.
    if (!design || !SizeOfShape(design->shape))
        return std::nullopt;
    return design;
}

std::optional<Canvas> RenderPicture(std::string_view recipe, InkBox* textInk)
{
    const auto design = ReadPictureRecipe(recipe);
    if (!design)
        return std::nullopt;
    const auto size = *SizeOfShape(design->shape);
    Canvas canvas(size.width, size.height);
    // Stays as constructed for a product, whose painter reports no ink.
    InkBox ink;
    if (design->shape == "product")
        PaintProduct(canvas, *design);
    else if (design->shape == "logo")
        ink = PaintMark(canvas, *design);
    else
        ink = PaintPoster(canvas, *design);
    if (textInk)
        *textInk = ink;
    return canvas;
}

std::optional<std::string> RenderPicturePng(std::string_view recipe)
{
    auto canvas = RenderPicture(recipe);
    if (!canvas)
        return std::nullopt;
    return canvas->EncodePng();
}

} // namespace service::demo
