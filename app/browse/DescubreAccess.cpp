/*
 * Fills the home screen one section after another. Start notes the time and calls Load, which
 * shows the login state and spawns LoadSections; that awaits FetchSection for each kind and hands
 * the result to FillSection or SkipSection. A kind's number is the index into both sections and
 * _data, so the enum, sectionCount and the order of the design's sections have to agree. Both
 * outcomes end in SectionDone, which counts the section as finished.
 */
#include "app/browse/DescubreAccess.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/browse/BrowseHost.h"
#include "app/records/MediaType.h"

#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/Time.h"

#include <exception>
#include <utility>

namespace quorin {
namespace {

using DataSchemes::MediaData;
using DataSchemes::ProductData;

void SetShown(const engine::Handle<engine::Node>& node, bool shown)
{
    if (engine::Node* target = node.getIfAlive())
        target->SetActive(shown);
}

// The kind picks the query; each one asks for page 0 with pageSize entries, as a section does not
// page further. The answer may hold no list, so the caller checks it before reading.
engine::Task<NetworkController::List<MediaData>> AskMedia(NetworkController& network, DescubreAccess::SectionKind kind)
{
    NetworkController::List<MediaData> media;
    switch (kind) {
    case DescubreAccess::SectionKind::AddedRecently:
        media = co_await network.GetMostRecentlyAddedMedia(0, DescubreAccess::pageSize);
        break;
    case DescubreAccess::SectionKind::LastSeen:
        media = co_await network.GetUsersMostSeenMedia(0, DescubreAccess::pageSize);
        break;
    case DescubreAccess::SectionKind::MostSeen:
        media = co_await network.GetMostSeenMedia(0, DescubreAccess::pageSize);
        break;
    }
    co_return media;
}

const char* SectionName(DescubreAccess::SectionKind kind)
{
    switch (kind) {
    case DescubreAccess::SectionKind::AddedRecently:
        return "recently added";
    case DescubreAccess::SectionKind::LastSeen:
        return "your most seen";
    case DescubreAccess::SectionKind::MostSeen:
        break;
    }
    return "most seen";
}

} // namespace

void DescubreAccess::Start()
{
    // Taken before the loading starts, since FillSection measures the first row against it.
    _openedAt = engine::Time::Current().realtimeSinceStartup();
    Load();
}

void DescubreAccess::Load()
{
    LoadUserName();
    // Spawned with a handle rather than a plain pointer, as the screen may be destroyed while a
    // request is under way.
    engine::Spawn(LoadSections(this));
}

void DescubreAccess::LoadUserName()
{
    const bool loggedIn = EnvironmentDataManager::isUserLoggedIn();
    if (engine::Text* label = userName.getIfAlive()) {
        label->node().SetActive(loggedIn);
        // The profile may still be on its way after a restart: the name
        // shows once it is there.
        if (loggedIn)
            AccountsHost::Current().profile().setUsernameInText(*label);
    }
    // The button is the label's opposite: a guest sees the button, a logged-in user the name.
    SetShown(logInButton, !loggedIn);
}

// Up to three requests in turn, each built on the one before: the media list, the full record of
// its first entry, then that entry's products. The results gather in a local SectionData and no
// screen member is touched, so an error halfway leaves no half-filled section behind.
engine::Task<DescubreAccess::SectionData> DescubreAccess::FetchSection(SectionKind kind)
{
    NetworkController& network = BrowseHost::Current().network();
    SectionData data;
    auto media = co_await AskMedia(network, kind);
    // No list and an empty list count the same; returning here also keeps front() below off an
    // empty vector.
    if (!media || media->empty())
        co_return data;
    data.media = std::move(*media);
    data.firstMedia = co_await network.GetMedia(data.media.front());
    const MediaData& first = data.media.front();
    const std::string guid = first.guid.value_or("");
    // A series' products are those of all its episodes.
    NetworkController::List<ProductData> products;
    if (first.media_type == DataSchemes::MediaType::TV_SERIES)
        products = co_await network.GetMostTVSerieSeenProducts(guid, 0, pageSize);
    else
        products = co_await network.GetMostSeenProducts(guid, 0, pageSize);
    // Without a product list the section still shows its media, with products left empty.
    if (products)
        data.products = std::move(*products);
    co_return data;
}

// One section after another, as the screen reads top-down; a section that
// fails is logged and left out, so one empty history never hides the rest.
engine::Task<void> DescubreAccess::LoadSections(engine::Handle<DescubreAccess> self)
{
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const auto kind = static_cast<SectionKind>(i);
        SectionData data;
        bool failed = false;
        try {
            data = co_await FetchSection(kind);
        } catch (const engine::DestroyedObject&) {
            // Unlike a failed request, this ends the whole run instead of moving on to the next
            // kind.
            throw;
        } catch (const std::exception& error) {
            engine::LogWarning(std::string("discover: the ") + SectionName(kind) + " section failed: " + error.what());
            failed = true;
        }
        if (failed || data.media.empty())
            self->SkipSection(kind);
        else
            self->FillSection(kind, std::move(data));
    }
}

void DescubreAccess::FillSection(SectionKind kind, SectionData data)
{
    const std::size_t index = static_cast<std::size_t>(kind);
    _data[index] = std::move(data);
    // The lists are filled from the stored copy, because data has been moved from by now.
    const SectionData& shown = _data[index];
    Section& section = sections[index];
    if (MediaCardList* list = section.mediaList.getIfAlive())
        list->Fill(shown.media, std::nullopt);
    if (ProductCardList* list = section.productList.getIfAlive())
        list->Fill(shown.products, shown.firstMedia, {});
    SetShown(section.skeleton, false);
    SetShown(section.body, true);
    // The first section to be filled logs the time; skipped ones do not count. After 1.2345
    // seconds the cast cuts 1234.5 down to 1234 ms.
    if (!_firstRowShown) {
        // The figure the start-up is judged by: how long the user looks at
        // skeletons.
        _firstRowShown = true;
        const double seconds = engine::Time::Current().realtimeSinceStartup() - _openedAt;
        engine::LogInfo("discover: first row shown " + std::to_string(static_cast<int>(seconds * 1000))
            + " ms after the screen opened");
    }
    SectionDone();
}

void DescubreAccess::SkipSection(SectionKind kind)
{
    Section& section = sections[static_cast<std::size_t>(kind)];
    // The skeleton has to go too, or an empty section would look as if it were still loading.
    SetShown(section.skeleton, false);
    SetShown(section.body, false);
    SectionDone();
}

void DescubreAccess::SectionDone()
{
    ++_sectionsDone;
}

} // namespace quorin
