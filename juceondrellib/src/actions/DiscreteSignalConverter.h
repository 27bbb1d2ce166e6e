#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"
#include "XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
template <typename Sig>
class NamedSignal;

// Converts the values of a source signal into values sent to a destination
// slot. The builder connects its input and its output from the node's
// "src"/"signal" and "dest"/"slot".
// TEMPORARY: the base only, passing an int (or a text's length) through
// unchanged; the conversions of the three converters come with the dispatch
// actions.
class DiscreteSignalConverter : public ISmartComponentListener, public Signals, public Slots {
public:
    static DiscreteSignalConverter* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                           SShared& shared);
    explicit DiscreteSignalConverter(const std::string& converterName);
    ~DiscreteSignalConverter() override;

    // Connects the source's signal to the input slot that fits its signature.
    virtual bool ConnectInput(Signals* source, const std::string& signalName);
    // Connects the output signal to the destination's slot.
    virtual bool ConnectOutput(Slots* destination, const std::string& slotText);

protected:
    void Send(int value);

private:
    std::unique_ptr<NamedSignal<void(int)>> mOutput;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
