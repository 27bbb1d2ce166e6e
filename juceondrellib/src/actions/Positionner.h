#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Slots.h"
#include "XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// One component of a positionner layout: where it goes, as fractions of its
// parent's size, and whether it shows.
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

// "positionner": named arrangements of components (places inside their
// parents and visibility), applied by index into the "layouts" list through
// the slot "UseLayout". Sizes never change. Message thread only.
class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots {
public:
    // A Positionner, or a PositionnerControlled when the node names a "param";
    // owned by the caller. Throws Ondrel::CException for what the node gets wrong.
    static Positionner* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                               DeclarativeUI::SShared& shared);

    // Throws when a listed name names no layout.
    Positionner(const std::string& name, std::vector<SPositionnerLayout> layouts, std::vector<std::string> names,
                DeclarativeUI::SmartComponent* parent);
    ~Positionner() override;
    Positionner(const Positionner&) = delete;
    Positionner& operator=(const Positionner&) = delete;

    // Applies the layout named at that index of the list; out of range: nothing.
    void UseLayout(int index);

    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<SPositionnerLayout>& GetLayouts() const { return mLayouts; }
    const std::vector<std::string>& GetLayoutNames() const { return mLayoutNames; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

protected:
    bool RegisterSlotImpl(const std::string& slotName) override;

private:
    std::vector<SPositionnerLayout> mLayouts;
    std::vector<std::string> mLayoutNames;
    DeclarativeUI::SmartComponent* mParent;
};

} // namespace Ondrel::JuceOndrelLib
