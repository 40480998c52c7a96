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

std::optional<PictureSpec> ReadOlderRecipe(std::string_view recipe)
{
    const auto first = recipe.find(':');
    const auto second = first == std::string_view::npos ? first : recipe.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    PictureSpec spec;
    spec.shape = std::string(recipe.substr(0, first));
    const auto hue = recipe.substr(first + 1, second - first - 1);
    if (hue.empty() || !std::all_of(hue.begin(), hue.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : hue)
        value = (value * 10 + (c - '0')) % 360;
    spec.hue = value;
    spec.title = std::string(recipe.substr(second + 1));
    spec.seed = SeedOf(recipe);
    return spec;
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

std::string PictureRecipe(const PictureSpec& spec)
{
    nlohmann::ordered_json json;
    json["shape"] = spec.shape;
    json["hue"] = ((spec.hue % 360) + 360) % 360;
    json["seed"] = spec.seed;
    const std::pair<const char*, const std::string*> texts[] { { "motif", &spec.motif },
        { "title", &spec.title }, { "kicker", &spec.kicker }, { "caption", &spec.caption },
        { "colour", &spec.colour } };
    for (const auto& [key, value] : texts)
        if (!value->empty())
            json[key] = *value;
    return json.dump();
}

std::string PictureRecipe(std::string_view shape, int hue, std::string_view label)
{
    return std::string(shape) + ":" + std::to_string(((hue % 360) + 360) % 360) + ":" + std::string(label);
}

std::optional<PictureSpec> ReadPictureRecipe(std::string_view recipe)
{
    std::optional<PictureSpec> spec;
    if (!recipe.starts_with('{')) {
        spec = ReadOlderRecipe(recipe);
    } else {
        const auto json = nlohmann::json::parse(recipe, nullptr, false);
        if (!json.is_object() || !json.contains("shape") || !json["shape"].is_string())
            return std::nullopt;
        spec = PictureSpec {};
        spec->shape = json["shape"].get<std::string>();
        auto text = [&](const char* key) {
            const auto found = json.find(key);
            return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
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
        spec->hue = static_cast<int>(*hue);
        spec->seed = static_cast<std::uint32_t>(*seed);
        spec->motif = text("motif");
        spec->title = text("title");
        spec->kicker = text("kicker");
        spec->caption = text("caption");
        spec->colour = text("colour");
    }
    if (!spec || !SizeOfShape(spec->shape))
        return std::nullopt;
    return spec;
}

std::optional<Canvas> RenderPicture(std::string_view recipe, InkBox* textInk)
{
    const auto spec = ReadPictureRecipe(recipe);
    if (!spec)
        return std::nullopt;
    const auto size = *SizeOfShape(spec->shape);
    Canvas canvas(size.width, size.height);
    InkBox ink;
    if (spec->shape == "product")
        PaintProduct(canvas, *spec);
    else if (spec->shape == "logo")
        ink = PaintMark(canvas, *spec);
    else
        ink = PaintPoster(canvas, *spec);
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
