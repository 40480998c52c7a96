#pragma once

#include "app/browse/ProductCardList.h"
#include "app/records/BaseMediaData.h"
#include "app/records/MediaData.h"
#include "app/records/ProductData.h"
#include "app/search/MediaCardList.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace quorin {

// The home screen: three sections (recently added, the user's most seen,
// everybody's most seen), each a row of media and under it the most seen
// products of its first media. Each section appears as soon as its data
// has arrived, its skeleton standing in until then; a section that fails
// or has no media is left out and the others still show.
class DescubreAccess final : public engine::Component {
public:
    enum class SectionKind { AddedRecently, LastSeen, MostSeen };
    static constexpr std::size_t sectionCount = 3;
    // Media and products per list.
    static constexpr int pageSize = 8;

    // One section as the design builds it.
    struct Section {
        engine::Handle<engine::Node> body;
        engine::Handle<engine::Node> skeleton;
        engine::Handle<MediaCardList> mediaList;
        engine::Handle<ProductCardList> productList;
    };

    // What a section's queries brought back.
    struct SectionData {
        std::vector<DataSchemes::MediaData> media;
        DataSchemes::BaseMediaData firstMedia {};
        std::vector<DataSchemes::ProductData> products;
    };

    void Start() override;

    // Started, not awaited: every section in order, one request after
    // another.
    void Load();
    void LoadUserName();

    // The section's media, the full record of its first media and that
    // media's most seen products; throws when a request fails, and gives no
    // media for an empty section.
    static engine::Task<SectionData> FetchSection(SectionKind kind);
    void FillSection(SectionKind kind, SectionData data);
    // Hides a section that has nothing to show.
    void SkipSection(SectionKind kind);

    // Set by the screen design.
    engine::Handle<engine::Text> userName;
    engine::Handle<engine::Node> logInButton;
    std::array<Section, sectionCount> sections;

    // Sections finished, shown or skipped.
    std::size_t sectionsDone() const { return _sectionsDone; }
    const SectionData& sectionData(SectionKind kind) const { return _data[static_cast<std::size_t>(kind)]; }

private:
    static engine::Task<void> LoadSections(engine::Handle<DescubreAccess> self);
    void SectionDone();

    std::array<SectionData, sectionCount> _data;
    std::size_t _sectionsDone { 0 };
    double _openedAt { 0 };
    bool _firstRowShown { false };
};

} // namespace quorin
