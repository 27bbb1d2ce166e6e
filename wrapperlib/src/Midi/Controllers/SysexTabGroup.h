#pragma once

#include "Midi/Controllers/ISysexAction.h"
#include "xml/XmlForward.h"

#include <boost/signals2/connection.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

namespace Ondrel::WrapperLib {

class SysexButton;
class SysexComponent;

// Controller buttons as mutually exclusive tabs, each showing its own set of
// components while it is active.
class SysexTabGroup : public ISysexAction {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    explicit SysexTabGroup(std::string_view name);
    ~SysexTabGroup() override;

    // The "tab_group" node: "all-off-idx", "default" and "controller" children.
    void SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared);
    void ParseControllerChild(const rapidxml::xml_node<char>& node, SysexShared& shared);
    void SetState(std::size_t index, bool deactivateAll, bool notify);
    // Goes to the default tab, every other tab reset.
    void OnAllLoaded(SysexShared& shared) override;

    std::size_t GetActiveIndex() const { return mActiveIndex; }
    std::size_t GetTabCount() const { return mTabButtons.size(); }

private:
    struct TabRecord;
    TabRecord& RecordOf(std::size_t index);
    void Hide(SysexComponent& component);

    std::vector<SysexButton*> mTabButtons;
    std::map<SysexButton*, std::unique_ptr<TabRecord>> mTabs;
    std::size_t mActiveIndex = kNone;
    std::size_t mDefaultIndex = 0;
    std::size_t mAllOffIndex = kNone;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)>> mStateChanged;
    // Closed with the group, so that no button reaches it afterwards.
    std::vector<boost::signals2::scoped_connection> mButtonConnections;
};

} // namespace Ondrel::WrapperLib
