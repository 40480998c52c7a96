#pragma once

#include "service/demo/Canvas.h"
#include "service/demo/Typeface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service::demo {

// What a demo picture shows. The database keeps it as the picture's recipe, a
// small JSON object, and the same recipe always gives the same PNG bytes.
struct PictureDesign {
    std::string shape; // poster (256x384), banner (512x288), product (256x256) or logo (256x128)
    int hue { 0 }; // 0-359, the picture's colour
    std::uint32_t seed { 0 }; // the composition's free choices
    // poster, banner: the scene (SceneNames()); product: the silhouette
    // (SilhouetteNames()); logo: "brand" or "retailer".
    std::string motif;
    std::string title; // poster, banner: the title; logo: the name
    std::string kicker; // poster, banner: a line above the title, such as an episode's series
    std::string caption; // poster, banner: a line below, such as the year or the season and episode
    std::string colour; // product: the product's colour as #RRGGBB, instead of the hue
};

struct PictureSize {
    int width { 0 };
    int height { 0 };
};

std::optional<PictureSize> SizeOfShape(std::string_view shape);

std::string PictureRecipe(const PictureDesign& design);
// Also reads the recipes of older databases, "<shape>:<hue>:<label>", which
// draw with a scene picked from the label. Nothing for a recipe it cannot read.
std::optional<PictureDesign> ReadPictureRecipe(std::string_view recipe);
// A recipe of the older form's three parts.
std::string PictureRecipe(std::string_view shape, int hue, std::string_view label);

// Where the letters went, when asked: they must stay inside the picture.
std::optional<Canvas> RenderPicture(std::string_view recipe, InkBox* textInk = nullptr);
std::optional<std::string> RenderPicturePng(std::string_view recipe);

} // namespace service::demo
