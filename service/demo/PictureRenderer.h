#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace service::demo {

// Demo pictures are drawn from a short recipe kept in the database:
// "<shape>:<hue 0-359>:<label>", shape one of poster (256x384), banner
// (512x288), product (256x256) or logo (256x128). The same recipe always gives
// the same PNG bytes.
std::string PictureRecipe(std::string_view shape, int hue, std::string_view label);

// Nothing for a recipe it cannot read.
std::optional<std::string> RenderPicturePng(std::string_view recipe);

} // namespace service::demo
