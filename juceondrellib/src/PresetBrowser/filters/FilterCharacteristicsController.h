#pragma once

#include "SmartFilledController.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The characteristics (styles, genres, ...), grouped by characteristic type:
// each list shows the names of one type; a preset with any selected
// characteristic passes, whatever its type.
class FilterCharacteristicsController : public SmartFilledController {
public:
    // Registers the list of a characteristic type (replacing an earlier list
    // of the same name for that type) and gives it that type's names.
    void AddTypeView(const std::string& typeName, SimpleFilledComponent* view);
    void ForgetViews() override;
    // Rows (characteristic name, type name) of the presets found.
    SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraColumns,
                                         const std::string& prefix) const override;
    // The items keep the query's order, each type's names are sorted, and
    // the selection is never pruned.
    void UpdateItems(const SqlStatement& query, bool pruneSelection) override;
    // Only the type lists are refreshed.
    void RefreshViews() override;
    void SetCurrentIndex(int index) override;
    // Over the names of the current type when it has some, else as every category.
    std::vector<int> GetShownIndices() const override;
    std::vector<std::string> GetShownNames() const override;
    int GetNextShownIndex(int from, int step, bool unitStep) const override;
    std::string GetItemAt(int index) const override;
    // The place among the shown names; 0 when not shown.
    int IndexOfItem(const std::string& name) const override;
    // One IN list over joins of its own; the separator is not used.
    SqlStatement FilterCategoryCondition(const std::string& separator, std::string& joins) const override;
    const std::vector<std::string>& GetBrowsedItems() const override;

    const std::map<std::string, std::vector<std::string>>& GetNamesByType() const { return mNamesByType; }
    const std::vector<std::pair<std::string, SimpleFilledComponent*>>& GetTypeViews() const { return mTypeViews; }
    // The type hardware browsing shows ("Genres").
    const std::string& GetShownType() const { return mCurrentType; }
    void SetShownType(std::string type) { mCurrentType = std::move(type); }

private:
    // The names of the current type; null when it has none.
    const std::vector<std::string>* CurrentTypeNames() const;
    // The names of the part of a type view's name after its last blank.
    std::vector<std::string> NamesForTypeView(const std::string& typeName) const;

    std::vector<std::pair<std::string, SimpleFilledComponent*>> mTypeViews;
    std::map<std::string, std::vector<std::string>> mNamesByType;
    std::string mCurrentType;
};

} // namespace Ondrel::JuceOndrelLib
