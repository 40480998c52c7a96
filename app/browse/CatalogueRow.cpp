/*
 * Spreads up to two products over a row's cards, reached through handles so that a missing card is
 * skipped; an empty list leaves the row as it was.
 */
#include "app/browse/CatalogueRow.h"

namespace quorin {

void CatalogueRow::Fill(const std::vector<DataSchemes::ProductData>& products)
{
    if (products.empty())
        return;
    FillLeft(products.front());
    ProductCard* right = rightCard.getIfAlive();
    if (!right)
        return;
    if (products.size() < 2) {
        right->node().SetActive(false);
        return;
    }
    FillRight(products[1]);
}

void CatalogueRow::FillLeft(const DataSchemes::ProductData& product)
{
    if (ProductCard* card = leftCard.getIfAlive())
        card->Fill(product, {}, -1);
}

void CatalogueRow::FillRight(const DataSchemes::ProductData& product)
{
    ProductCard* card = rightCard.getIfAlive();
    if (!card)
        return;
    // An earlier Fill with one product may have hidden this card, so a reused row has to show it
    // again.
    if (!card->node().activeSelf())
        card->node().SetActive(true);
    card->Fill(product, {}, -1);
}

} // namespace quorin
