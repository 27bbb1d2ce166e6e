#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
template <typename Sig>
class NamedSignal;

// Watches an ordered group of components and sends "sendfirstvisible" with the
// position of the first one whose own visible flag is set, whenever one of
// them is told its shown state; nothing when none is visible. The first
// deletion of a watched component ends all sending. Message thread only.
class MultiComponentListener : public ISmartComponentListener, public Signals, public Slots {
public:
    // One "smartcomponent" child per component ("title", a component's name); owned by the caller.
    static MultiComponentListener* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                          SShared& shared);

    explicit MultiComponentListener(const std::string& listenerName);
    ~MultiComponentListener() override;
    MultiComponentListener(const MultiComponentListener&) = delete;
    MultiComponentListener& operator=(const MultiComponentListener&) = delete;

    // Appends the component and listens to it.
    void Listen(SmartComponent* component);

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentShowingChanged(SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    const std::vector<SmartComponent*>& GetComponents() const { return mComponents; }

private:
    std::vector<SmartComponent*> mComponents; // not owned
    std::unique_ptr<NamedSignal<void(int)>> mSendFirstVisible;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
