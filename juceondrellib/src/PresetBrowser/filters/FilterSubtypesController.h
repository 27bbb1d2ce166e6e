#pragma once

#include "SmartFilledController.h"

#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The preset subtypes, grouped by their type: the lists show the subtypes
// of the selected types (or of the types the selected subtypes belong to),
// and navigation walks the subtypes of the first selected type.
class FilterSubtypesController : public SmartFilledController {
public:
    FilterSubtypesController() { SetAllowEmpty(false); }

    // The subtypes of a type in their sorted order, "All" first while offered;
    // empty for a type without subtypes.
    std::vector<std::string> GetSubtypesOfType(const std::string& type) const;
    // The types list's subtype list of one type (never owned).
    void AddTypeView(const std::string& typeName, SimpleFilledComponent* view);
    // The type's entry moves to the end with this list; the list it held before (null when none).
    SimpleFilledComponent* ReplaceTypeView(const std::string& typeName, SimpleFilledComponent* view);
    // The list's entry keeps its type but loses the list.
    void DetachView(SimpleFilledComponent* view) override;
    void ForgetViews() override;
    // Reads each subtype's type as well.
    void UpdateItems(const SqlStatement& query, bool pruneSelection) override;
    void RefreshViews() override;
    void SetCurrentIndex(int index) override;
    std::vector<int> GetShownIndices() const override;
    int GetNextShownIndex(int from, int step, bool unitStep) const override;
    // With a type selected: its subtype at the index held within its list.
    std::string GetItemAt(int index) const override;

    const std::vector<std::pair<std::string, SimpleFilledComponent*>>& GetTypeViews() const { return mTypeViews; }
    const std::vector<std::pair<std::string, std::vector<std::string>>>& GetSubtypesByType() const
    {
        return mSubtypesByType;
    }

private:
    std::string FirstSelectedType() const;

    std::vector<std::pair<std::string, SimpleFilledComponent*>> mTypeViews;
    std::vector<std::pair<std::string, std::vector<std::string>>> mSubtypesByType;
};

} // namespace Ondrel::JuceOndrelLib
