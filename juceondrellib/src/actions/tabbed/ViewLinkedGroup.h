#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "view_linked_group": parameters put into numbered groups at run time
// ("ChangeGroupValue"); a change of a member of a non-zero group sets the
// others of that group to its value (copy) or moves them by the same amount
// from their own unclamped positions (offset). A held modifier key or
// "SuspendLinks" moves one member alone. Message thread only.
class ViewLinkedGroup : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Slots {
public:
    enum Mode { kCopy = 0, kOffset = 1 };
    enum SuspendKey { kNoKey = 0, kAlt = 1, kCommand = 2, kShift = 3 };

    struct SLinkedGroupEntry {
        uint32_t paramId;
        int32_t group;
    };
    struct SLinkedGroupValue {
        uint32_t paramId;
        float value;
    };

    static ViewLinkedGroup* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    ViewLinkedGroup(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    std::vector<unsigned int> paramIds);
    ~ViewLinkedGroup() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    int GetMode() const { return mMode; }
    int GetSuspendKey() const { return mSuspendKey; }
    const std::vector<SLinkedGroupEntry>& GetGroupEntries() const { return mEntries; }

private:
    void ReadOptions(const rapidxml::xml_node<char>* node);
    bool SuspendKeyHeld() const;
    float CurrentValue(uint32_t id) const;
    void SetValue(uint32_t id, float value);

    std::vector<SLinkedGroupEntry> mEntries;
    int mMode = kCopy;
    std::vector<SLinkedGroupValue> mOffsetValues;
    bool mBusy = false;
    int mSuspendKey = kNoKey;
    bool mSuspended = false;
};

} // namespace Ondrel::JuceOndrelLib
