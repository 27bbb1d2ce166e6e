#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// "positionner": named layouts, each a list of components with a position
// in their parent (kept as shares of the parent's size at build time) and a
// visibility, applied by index into the `layouts` list: through the slot
// "UseLayout", or, with a "param", by that discrete parameter's item
// (PositionnerControlled, which re-applies on every change and on every
// resize of the parent). Message thread only.
class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots {
public:
    struct SPositionnerComponent {
        std::string name;
        DeclarativeUI::SmartComponent* component = nullptr;
        float xRatio = 0.0f;
        float yRatio = 0.0f;
        bool visible = true;
    };
    struct SPositionnerLayout {
        std::string name;
        std::vector<SPositionnerComponent> components;
    };

    // Throws Ondrel::CException for an unknown parent or component, repeated layouts or components, a listed
    // layout that does not exist, a missing `layouts` node, or an unfit parameter.
    static Positionner* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                               DeclarativeUI::SShared& shared);

    Positionner(const std::string& name, std::vector<SPositionnerLayout> layouts, std::vector<std::string> names,
                DeclarativeUI::SmartComponent* parent);
    ~Positionner() override;

    // An index outside the list (negative included) does nothing.
    void UseLayout(int index);

    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    bool RegisterSlotImpl(const std::string& slot) override;

    const std::vector<SPositionnerLayout>& GetLayouts() const { return mLayouts; }
    const std::vector<std::string>& GetLayoutNames() const { return mLayoutNames; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

private:
    std::vector<SPositionnerLayout> mLayouts;
    std::vector<std::string> mLayoutNames;
    DeclarativeUI::SmartComponent* mParent;
};

} // namespace Ondrel::JuceOndrelLib
