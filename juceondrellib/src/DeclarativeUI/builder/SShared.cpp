/*
 * Resolves names to signal and slot endpoints during a UI build, and expands texts that contain
 * constants or an item list. Both look-ups try components before actions, so a component hides an
 * action of the same name. The tables hold plain pointers that the destructor does not free, while
 * the sample memories are owned here.
 */
#include "SShared.h"

#include "log/CException.h"
#include "ComponentTemplate.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

[[noreturn]] void ThrowNotFound(const std::string& name)
{
    throw Ondrel::CException("'" + name + "' not found in components and actions.", __FILE__, __LINE__);
}

// Gives null for a missing name, so a stored null pointer counts as not found too.
template <class Table>
auto FindEntry(const Table& table, const std::string& name) -> typename Table::mapped_type
{
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

constexpr std::string_view kItemListOpen = "item_list(";

} // namespace

SShared::SShared() = default;
// Defined here because destroying mSampleMemories needs the complete MultiSampleMemory, which the
// header only forward-declares.
SShared::~SShared() = default;

Signals& SShared::GetSignals(const std::string& name)
{
    if (SmartComponent* component = FindEntry(mComponents, name))
        return *component;
    // A matching action ends the search: if it is not a Signals, the call throws without trying
    // the sample memories.
    if (ISmartComponentListener* action = FindEntry(mActions, name)) {
        if (auto* signals = dynamic_cast<Signals*>(action))
            return *signals;
        throw Ondrel::CException("Action '" + name + "' can't send signals.", __FILE__, __LINE__);
    }
    for (const auto& memory : mSampleMemories)
        if (memory->GetName() == name)
            return *memory;
    ThrowNotFound(name);
}

Slots& SShared::GetSlots(const std::string& name)
{
    if (SmartComponent* component = FindEntry(mComponents, name))
        return *component;
    if (ISmartComponentListener* action = FindEntry(mActions, name)) {
        if (auto* slots = dynamic_cast<Slots*>(action))
            return *slots;
        throw Ondrel::CException("Action '" + name + "' can't receive signals.", __FILE__, __LINE__);
    }
    ThrowNotFound(name);
}

std::string SShared::ReplaceConstants(const std::string& text) const
{
    // Constants go first, so the parameter name inside the brackets may itself come from a
    // constant.
    std::string result = BasicShared::ReplaceConstants(text);
    // The whole text must have the form: "item_list(Wave)" has 15 characters, the opening takes
    // 10, and substr(10, 4) yields "Wave". Without a generator the text is returned unexpanded.
    if (mGenerator != nullptr && result.size() > kItemListOpen.size() &&
        std::string_view(result).substr(0, kItemListOpen.size()) == kItemListOpen && result.back() == ')')
        return ItemList(result.substr(kItemListOpen.size(), result.size() - kItemListOpen.size() - 1));
    return result;
}

// Needs a non-null mGenerator, which ReplaceConstants checks before calling. The temporary
// controller is owned here and deleted on return or throw.
std::string SShared::ItemList(const std::string& parameterName) const
{
    bool internal = false;
    const int id = mParamIdResolver ? mParamIdResolver("with", parameterName, internal) : -1;
    // An unknown name gives no controller: reported as not discrete.
    const std::unique_ptr<IParameterController> controller(mGenerator->CreateParameterController(id, nullptr, nullptr));
    const std::vector<std::string> items = controller ? controller->GetItemList() : std::vector<std::string>{};
    if (items.empty())
        throw Ondrel::CException("item_list(param) needs a discrete parameter. " + parameterName + " is not discrete.",
                                 __FILE__, __LINE__);
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += ',';
        joined += items[i];
    }
    return joined;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
