#pragma once

#include "app/accounts/GenericFormList.h"
#include "app/records/CountryCode.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace quorin {

// Fills a picker: the entries' texts (and the values a choice saves), the
// item template, the profile field, and the label that shows the choice.
class GenericDataFormGetter : public engine::Component {
public:
    // Set by the screen design.
    engine::Template itemTemplate;
    ProfileInfo profileInfo { ProfileInfo::None };
    engine::Handle<engine::Text> textToUpdate;
    bool loadDefault { false };
    // The list this getter fills on the screen's first frame, when the
    // design gives one.
    engine::Handle<GenericFormList> startList;
    // When set, the entry saving this value is chosen first instead (the
    // profile's own value on the edit screen).
    std::string defaultValue;

    // The entries in order, and beside each the value a choice saves ("" for
    // its text).
    std::vector<std::string> data;
    std::vector<std::string> values;

    // The text of the entry chosen when loadDefault is set.
    virtual std::string GetDefault() const { return ""; }

    // Takes the list over and gathers the entries; the getters add their own.
    virtual engine::Task<void> LoadData(GenericFormList& list);
    // Hands the entries to the list a moment later.
    void GetData();
    void OnDataLoadFinished(std::vector<GenericModel> models);

    bool allLoaded() const { return _allLoaded; }

protected:
    void Start() override;

    engine::Handle<GenericFormList> _genericList;

private:
    engine::Routine DataRoutine(int maxCount);

    bool _allLoaded { false };
};

// Male, female, other, in the current language; each saves the profile's
// own word for it, so a choice in any language keeps its meaning.
class GenderDataGetter final : public GenericDataFormGetter {
public:
    static constexpr int maleTextId = 73;
    static constexpr int femaleTextId = 129;
    static constexpr int otherTextId = 130;

    std::string maleText;
    std::string femaleText;
    std::string otherText;

    engine::Task<void> LoadData(GenericFormList& list) override;
    engine::Task<void> GetDropdownTexts();
};

// The service's countries, by name in the current language; each saves its
// code.
class CountriesDataGetter final : public GenericDataFormGetter {
public:
    // The service gives its countries in pages of this many.
    static constexpr int pageSize = 48;
    // Service pages read at most: a list that never ends is cut there.
    static constexpr int maxPages = 10;

    // The country chosen first, by code; defaultName when the service does
    // not list that code.
    int defaultCode { 2 };
    std::string defaultName;
    std::vector<DataSchemes::CountryCode> countryCodes;

    std::string GetDefault() const override;
    engine::Task<void> LoadData(GenericFormList& list) override;
};

} // namespace quorin
