#pragma once

#include "widgets/lists/Flex.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The settings of a dynamic list from its GUI XML.
struct DynaListAttributes {
    struct Connection {
        std::string src, signal, dest, slot;
    };
    int display = 0; // 0 vertical, 1 grid
    int padding = 0; // unscaled pixels
    std::string templateName;
    std::size_t initialCount = 0;
    std::vector<Connection> connections;
};

// "dynalist": its child named by "template-comp" is hidden and copied into
// entries named "<index><part name>", with the signals declared under
// "signals" wired inside each entry; the entries are stacked in a column or
// laid in a wrapping grid, and the list takes their height. "Resize",
// "EmplaceBack" and "DeleteBack" change the number of entries. Message thread only.
class DynaList : public DeclarativeUI::Flex, public DynaListAttributes {
public:
    DynaList(const std::string& name, DynaListAttributes attributes);
    ~DynaList() override;

    // The creator of "dynalist" (errors throw Ondrel::CException).
    static std::unique_ptr<DynaList> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);
    static DynaListAttributes GetDynaListAttributes(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* child) override;
    // What a derived list makes of a template part of its own kind; none here.
    virtual std::unique_ptr<DeclarativeUI::SmartComponent> CreateItemComponent(DeclarativeUI::SmartComponent* part,
                                                                               const std::string& name);

    // A negative count changes nothing (logged).
    void Resize(int count);
    void AddItem();
    void DeleteBack();
    void Relayout(int from);

    const std::vector<DeclarativeUI::SmartComponent*>& GetEntries() const { return mEntries; }
    DeclarativeUI::SmartComponent* GetTemplate() const { return mTemplate; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> CloneComponent(DeclarativeUI::SmartComponent& part,
                                                                  const std::string& suffix);
    void RemoveLast();
    void Connect(DeclarativeUI::SmartComponent& entry, const std::string& suffix);

    bool mRelayoutInProgress = false;
    std::vector<DeclarativeUI::SmartComponent*> mEntries;
    DeclarativeUI::SmartComponent* mTemplate = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
