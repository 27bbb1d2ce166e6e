#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/textboxes/TextBox.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A text box bound to one parameter: a data parameter shown as its text or as
// the 32-bit number of its first four bytes, or a discrete parameter shown as
// the number of its value (plus "discrete-offset"). What the user enters is
// written back inside one edit gesture, closed when the edit ends.
class TextBoxControlled : public TextBox, public DeclarativeUI::IViewControlled {
public:
    TextBoxControlled(const std::string& name, const STextBoxAttribute& attributes,
                      DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId id);
    ~TextBoxControlled() override;

    // Throws Ondrel::CException when the parameter is neither data nor
    // discrete, or discrete while the box is not dec or hex.
    void CheckParameterKind();

    void EncodeText() override;
    void NotifyEditFinished(bool validated) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    bool IsGestureStarted() const { return mGestureStarted; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    void WriteData(DeclarativeUI::IParameterController& controller, const std::string& text);
    void WriteDiscrete(DeclarativeUI::IParameterController& controller, const std::string& text);
    std::string TextOfParameter(DeclarativeUI::IParameterController& controller) const;

    bool mGestureStarted = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mTextUpdatedSignal;
};

} // namespace Ondrel::JuceOndrelLib
