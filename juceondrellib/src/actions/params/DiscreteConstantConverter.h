#pragma once

#include "DiscreteSignalConverter.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A discrete converter with one fixed index: it sends its row once, as soon
// as its output is connected.
class DiscreteConstantConverter : public DiscreteSignalConverter {
public:
    // The table and "constant" (0 up to the number of rows).
    static DiscreteConstantConverter* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                             SShared& shared);
    DiscreteConstantConverter(const std::string& name, EType type, const std::vector<SChildInfo>& rows);

    // Connects, then converts the constant row once (connected or not).
    bool ConnectOutput(Slots* destination, const std::string& slotText) override;

    int GetConstantIndex() const { return mConstantIndex; }

private:
    int mConstantIndex = -1;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
