#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
template <typename Sig>
class NamedSignal;

// Turns a discrete index into a typed value from a table that the GUI XML
// declares (row i for index i) and sends it as a typed signal: a label text,
// a colour, a gradient, numbers. The builder connects its input and output
// from the node's "src"/"signal" and "dest"/"slot". Message thread only.
class DiscreteSignalConverter : public ISmartComponentListener, public Signals, public Slots {
public:
    enum EType : int {
        kString = 0,
        kColor = 1,
        kInt = 2,
        kDouble = 3,
        kStringInt = 4,
        kIntInt = 5,
        kIntIntInt = 6,
        kDoubleDouble = 7,
        kGradient = 8,
    };
    // One row of the table; the fields its type does not use stay empty.
    struct SChildInfo {
        std::string stringValue;
        std::string textValue; // colour or gradient text
        int32_t int1 = 0;
        int32_t int2 = 0;
        int32_t int3 = 0;
        double double1 = 0.0;
        double double2 = 0.0;
        bool ignored = false; // a gap: selecting it sends nothing
    };

    // The node's "type" and "child" rows; owned by the caller.
    static DiscreteSignalConverter* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                           SShared& shared);
    // Reads "type" and the rows; errors name the tag ("discrete_signal_converter"
    // or "discrete_param_converter") and the converter.
    static void GetTypeAndChildrenInfo(const rapidxml::xml_node<char>* node, const std::string& name,
                                       SShared& shared, EType& type, std::vector<SChildInfo>& rows);
    // The signal the type sends ("StringChanged", "ColorChanged", ...).
    static std::string GetSignalName(EType type);

    DiscreteSignalConverter(const std::string& converterName, EType type, const std::vector<SChildInfo>& rows);
    ~DiscreteSignalConverter() override;

    // Sends row index's values; nothing for an index outside the table, a gap
    // or while disabled. A string converter without rows sends the index as text.
    void Convert(int index);
    // A source signal without arguments converts every row, any other converts its index.
    virtual bool ConnectInput(Signals* source, const std::string& signalName);
    // Connects the type's signal (created now) to the destination's slot.
    virtual bool ConnectOutput(Slots* destination, const std::string& slotText);

    EType GetType() const { return mType; }
    const std::vector<SChildInfo>& GetRows() const { return mRows; }
    bool IsEnabled() const { return mEnabled; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    std::vector<SChildInfo>& Rows() { return mRows; }

private:
    // The row to change by "ChangeChildValue"; null outside the table.
    SChildInfo* RowAt(int index);

    EType mType;
    std::vector<SChildInfo> mRows;
    bool mEnabled = true;
    std::unique_ptr<NamedSignal<void(double)>> mDoubleChanged;
    std::unique_ptr<NamedSignal<void(double, double)>> mDoubleDoubleChanged;
    std::unique_ptr<NamedSignal<void(int, int)>> mIntIntChanged;
    std::unique_ptr<NamedSignal<void(int, int, int)>> mIntIntIntChanged;
    std::unique_ptr<NamedSignal<void(const std::string&, int)>> mStringIntChanged;
    std::unique_ptr<NamedSignal<void(const std::string&)>> mStringChanged;
    std::unique_ptr<NamedSignal<void(const std::string&)>> mColorChanged;
    std::unique_ptr<NamedSignal<void(const std::string&)>> mGradientChanged;
    std::unique_ptr<NamedSignal<void(int)>> mIntChanged;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
