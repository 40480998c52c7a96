#pragma once

#include "service/store/Database.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace apptest {

// Replaces the timeline of the demo film that has a soundtrack (so that a
// resync can hear it) with `products` appearances of products of its own,
// evenly over its running time. Each product takes the picture and brand
// of a demo product in turn, so that the cards keep loading pictures; every
// seventh is a similar product. Written through the service's own store,
// into the database of a running in-process service.
inline service::MediaRecord AddLongTimeline(const std::filesystem::path& serviceDatabase, int products)
{
    const auto opened = service::Database::Open(serviceDatabase.string(), 1);
    service::CatalogueStore& store = opened->Domains().catalogue;
    std::optional<service::MediaRecord> film;
    for (const service::SoundtrackRecord& soundtrack : store.Soundtracks())
        if (auto media = store.FindMedia(soundtrack.mediaGuid);
            media && media->type == service::MediaType::Film)
            film = media;
    if (!film)
        throw std::runtime_error("the demo catalogue has no film with a soundtrack");
    const std::vector<service::ProductRecord> demoProducts = store.ExportCatalogue().products;
    if (demoProducts.empty())
        throw std::runtime_error("the demo catalogue has no products");

    service::Catalogue added;
    added.media.push_back(*film);
    const double spacing = static_cast<double>(film->duration) / products;
    for (int i = 0; i < products; ++i) {
        const service::ProductRecord& like = demoProducts[static_cast<std::size_t>(i) % demoProducts.size()];
        const std::string guid = "long-timeline-product-" + std::to_string(i);
        added.products.push_back(
            { guid, "Producto " + std::to_string(i), like.description, like.brandGuid, like.iconPicture, 0 });
        added.timeline.push_back({ film->guid, guid, i * spacing, i % 7 == 0 ? 0 : 1, 0 });
    }
    store.ImportCatalogue(added);
    return *film;
}

} // namespace apptest
