#pragma once

#include "app/records/BaseMediaData.h"
#include "app/records/ProductData.h"

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/RoutineRef.h"
#include "engine/Task.h"
#include "engine/ui/ListData.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RecyclingListParams.h"
#include "engine/ui/ViewsHolder.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorin {

class CatalogueHeader;

struct CatalogueParams : engine::RecyclingListParams {
    // Products asked for per page.
    int preFetchedItemsCount { 20 };
    int totalCapacity { 0 };
    std::string media_guid;
    // 0 film, -1 series.
    int media_type { 0 };
    std::string title;
    std::string bg_img;
};

// One row: the guids of its two products; the right one may be missing.
struct CatalogueItemModel {
    std::string product_guid_left;
    std::string product_guid_right;

    // The row's products, left first, fetched anew each time.
    engine::Task<std::vector<DataSchemes::ProductData>> GetData() const;
};

// A holder whose root carries a CatalogueRow.
struct CatalogueViewsHolder : engine::ViewsHolder { };

// Every product of one film or whole series, two a row, paged in from the
// service while the user scrolls: the next page is asked for when the last
// row on screen comes within a page of the end, one page at a time. A
// media without any product leads to the no-products page. The scroll
// position is kept in the catalogue's context between visits.
class IncrementalCatalogue final : public engine::RecyclingList<CatalogueParams, CatalogueViewsHolder> {
public:
    // Rows from products in order, two a row; a lone last product makes a
    // row of its own, and a row whose right guid is empty is dropped.
    static std::vector<CatalogueItemModel> AddToList(const std::vector<DataSchemes::ProductData>& products);
    static void SetCanClean(bool canClean);

    void SetMediaGUID();
    void Initialize();
    void Clean();
    void StartPreFetching(int additionalItems);
    void OnPreFetchingFinished(std::optional<std::vector<CatalogueItemModel>> rows);
    void UpdateCapacity(int newCapacity);
    int CurrentIndex() const { return currentIndex; }
    int NextIndex() const { return currentIndex + 2; }

    bool fetching() const { return _Fetching; }
    bool loadedAll() const { return _LoadedAll; }
    int page() const { return _page; }
    int rowCount() const { return Data ? Data->Count() : 0; }
    const DataSchemes::BaseMediaData& media() const { return media_data; }

    std::unique_ptr<engine::ListData<CatalogueItemModel>> Data;
    engine::Handle<CatalogueHeader> header;
    // Shown until the first page is in.
    engine::Handle<engine::Node> loading;
    // The last row on screen: the fetch rule follows it.
    int currentIndex { 0 };
    bool isDraggingFromTop { true };
    bool canClean { true };

    engine::Event<> StartedFetching;
    engine::Event<> EndedFetching;
    // The screen design binds these to the header's size.
    engine::Event<> OnDragFromStart;
    engine::Event<> OnDragToStart;

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    std::unique_ptr<CatalogueViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(CatalogueViewsHolder& holder) override;

private:
    static engine::Task<void> ReadMedia(engine::Handle<IncrementalCatalogue> list);
    static engine::Task<void> FetchItemModelsFromServer(engine::Handle<IncrementalCatalogue> list);
    static engine::Task<std::optional<std::vector<CatalogueItemModel>>> GetProductsModelsFromServer(
        engine::Handle<IncrementalCatalogue> list, int productsByPage);
    static engine::Task<void> FillRow(
        engine::Handle<IncrementalCatalogue> list, engine::Handle<engine::Node> root, int itemIndex);
    void UseMedia(const DataSchemes::BaseMediaData& media);
    void OpenNoProductsPage();
    engine::Routine InitializeOnEnable();
    engine::Routine InitializeList();
    void FollowVisibleRows();
    void RestorePosition();
    void SavePosition();

    DataSchemes::BaseMediaData media_data {};
    int _page { 0 };
    bool _Fetching { false };
    bool _LoadedAll { false };
    bool _started { false };
    // Where to go back to once as many rows as then are in again.
    std::optional<double> m_restorePosition;
    int m_restoreRows { 0 };
    // Counts the cleanings, so that a page answered after one is dropped.
    int m_generation { 0 };
    engine::RoutineRef m_initializeRoutine;
    std::unordered_map<const engine::Node*, int> m_shownItem;
};

} // namespace quorin
