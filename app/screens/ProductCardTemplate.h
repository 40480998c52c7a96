#pragma once

#include "app/screens/Theme.h"
#include "app/screens/layout/Element.h"

#include "engine/Node.h"
#include "engine/Template.h"

#include <functional>

namespace quorin {

class FavouriteButton;

// The product card's measures: a square picture, and under it (or beside
// it, in a timeline row) name, brand and price.
inline constexpr float productPictureSize = theme::Units(15);
inline constexpr float productCaptionsHeight = theme::Units(10);
// Three fit across the canvas inside its margins (the profile's newest).
inline constexpr float previewPictureSize = theme::Units(13);
// A timeline row: the picture on the left, the texts beside it.
inline constexpr float productRowPictureSize = theme::Units(13);
inline constexpr float productRowHeight = productRowPictureSize + theme::Units(2);

// The catalogue's two columns: a card a cell, the picture as wide as it.
inline constexpr float catalogueCardWidth
    = (theme::canvasWidth - 2 * theme::safeMargin - (theme::catalogueColumns - 1) * theme::listItemSpacing)
    / theme::catalogueColumns;
inline constexpr float catalogueRowHeight = catalogueCardWidth + productCaptionsHeight;
// The favourites screen's two columns are the catalogue's.
inline constexpr float favouritePictureSize = catalogueCardWidth;

// The favourite heart of a card or a page, its tap area `size` square: an
// outline always, filled while the product is a favourite, on a disc that
// keeps it readable over light pictures. Named favourite_button; `bound`
// receives its button.
layout::Element FavouriteHeart(float size, std::function<void(FavouriteButton&)> bound);

// The card of every product list: the picture with the heart in its
// top-right corner and the similar-product mark in its bottom-left, then
// name, brand and price; the whole card takes the tap. Named product_card,
// its heart favourite_button.
void BuildProductCard(engine::Node& root);
// The same card for favourites lists, as wide as a catalogue column.
void BuildProductCardFavourites(engine::Node& root);
// The same card, smaller: a row of three.
void BuildProductCardPreview(engine::Node& root);
// The card as a full-width row of a vertical list (the timeline), with the
// mark of the card playing now and the end-of-list content it can turn into.
void BuildProductCardRow(engine::Node& root);
// A row of the catalogue: two cards side by side (a CatalogueRow), the
// right one hidden when the row holds one product.
void BuildCatalogueRow(engine::Node& root);

} // namespace quorin
