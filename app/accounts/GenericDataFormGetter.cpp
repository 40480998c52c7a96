#include "app/accounts/GenericDataFormGetter.h"

#include "app/accounts/AccountsHost.h"
#include "app/api/NetworkController.h"
#include "app/net/RequestFailed.h"

#include "engine/NextFrame.h"
#include "engine/WaitSeconds.h"

namespace quorin {
namespace {

constexpr double handOverSeconds = 0.2;

} // namespace

void GenericDataFormGetter::Start()
{
    if (GenericFormList* list = startList.getIfAlive())
        list->Start(*this);
}

engine::Task<void> GenericDataFormGetter::LoadData(GenericFormList& list)
{
    _genericList = list;
    list.Params.itemTemplate = itemTemplate;
    list.Params.profileInfo = profileInfo;
    list.OnChangeCurrentManually.RemoveAllListeners();
    const engine::Handle<GenericDataFormGetter> self(*this);
    list.OnChangeCurrentSimple.Add([self](const std::string& text) {
        if (GenericDataFormGetter* getter = self.getIfAlive())
            if (engine::Text* label = getter->textToUpdate.getIfAlive())
                label->text = text;
    });
    co_return;
}

void GenericDataFormGetter::GetData()
{
    StartRoutine(DataRoutine(static_cast<int>(data.size())));
}

engine::Routine GenericDataFormGetter::DataRoutine(int maxCount)
{
    co_await engine::WaitSeconds { handOverSeconds };
    if (_allLoaded)
        co_await engine::NextFrame {};
    std::vector<GenericModel> models;
    for (int i = 0; i < maxCount && i < static_cast<int>(data.size()); ++i) {
        const auto at = static_cast<std::size_t>(i);
        models.push_back({ data[at], at < values.size() ? values[at] : std::string() });
    }
    OnDataLoadFinished(std::move(models));
}

void GenericDataFormGetter::OnDataLoadFinished(std::vector<GenericModel> models)
{
    if (!models.empty())
        if (GenericFormList* list = _genericList.getIfAlive())
            list->Data.InsertItemsAtEnd(std::move(models));
    _allLoaded = true;
}

// The getters' operations outlive their screen when it closes while a text
// or a page is on its way: after every wait they reach themselves and the
// list through handles, which end the operation once either is gone.
engine::Task<void> GenderDataGetter::GetDropdownTexts()
{
    const engine::Handle<GenderDataGetter> self(*this);
    AccountsHost& host = AccountsHost::Current();
    std::string male = co_await host.GetText(maleTextId);
    std::string female = co_await host.GetText(femaleTextId);
    std::string other = co_await host.GetText(otherTextId);
    GenderDataGetter& getter = self.get();
    getter.maleText = std::move(male);
    getter.femaleText = std::move(female);
    getter.otherText = std::move(other);
}

engine::Task<void> GenderDataGetter::LoadData(GenericFormList& list)
{
    const engine::Handle<GenderDataGetter> self(*this);
    const engine::Handle<GenericFormList> target(list);
    co_await GetDropdownTexts();
    GenderDataGetter& getter = self.get();
    co_await getter.GenericDataFormGetter::LoadData(target.get());
    getter.data = { getter.maleText, getter.femaleText, getter.otherText };
    // The profile controller reads the Spanish words; the labels are in the
    // user's language.
    getter.values = { "Hombre", "Mujer", "Otro" };
}

std::string CountriesDataGetter::GetDefault() const
{
    for (const DataSchemes::CountryCode& country : countryCodes)
        if (country.code == defaultCode)
            return country.name.value_or("");
    return defaultName;
}

engine::Task<void> CountriesDataGetter::LoadData(GenericFormList& list)
{
    const engine::Handle<CountriesDataGetter> self(*this);
    co_await GenericDataFormGetter::LoadData(list);
    NetworkController& network = AccountsHost::Current().network();
    std::vector<DataSchemes::CountryCode> countries;
    // Every page: one page alone would leave out the countries that sort
    // after its end.
    try {
        for (int page = 0; page < maxPages; ++page) {
            auto received = co_await network.GetCountryCodes(page, pageSize);
            if (!received)
                break;
            countries.insert(countries.end(), received->begin(), received->end());
            if (static_cast<int>(received->size()) < pageSize)
                break;
        }
    } catch (const RequestFailed&) {
        // The pipeline has shown why; the countries read so far are offered.
    }
    CountriesDataGetter& getter = self.get();
    getter.countryCodes = std::move(countries);
    getter.data.clear();
    getter.values.clear();
    for (const DataSchemes::CountryCode& country : getter.countryCodes) {
        getter.data.push_back(country.name.value_or(""));
        getter.values.push_back(std::to_string(country.code));
    }
}

} // namespace quorin
