#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/windows/MessageManager.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The message manager bound to two parameters: while a parameter-bound
// widget is hovered it writes that parameter's number into the request
// parameter (index 0) every 20 ms, and shows the engine's display text that
// comes back in the data of the answer parameter (index 1) in the label and
// the bubble. Until the answer arrives the value text is "waitingforengine";
// an answer ending with "@" waits for the widget's description to complete it.
// Message thread only.
class MessageManagerControlled : public MessageManager, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kRequestPeriodMs = 20;
    static constexpr const char* kWaitingText = "waitingforengine";

    MessageManagerControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<DeclarativeUI::ParamId>& ids);

    void ShowPopup(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos,
                   DeclarativeUI::SmartComponent* container) override;
    void ShowDescription(const std::string& text) override;
    void timerCallback(int timerId) override;
    // An answer of the engine: shown when it is for the answer parameter.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The hovered widget's binding (null: the mouse left it).
    void ShowParamMessage(DeclarativeUI::IViewControlled* view);

    DeclarativeUI::IViewControlled* GetCurrentView() const { return mCurrentView; }
    int GetCurrentParamId() const { return mCurrentParamId; }
    const std::string& GetValueText() const { return mValueText; }
    const std::string& GetValueString() const { return mValueString; }
    const std::string& GetParamNameShown() const { return mParamName; }

private:
    bool IsAnswered() const { return !mValueText.empty() && mValueText != kWaitingText; }
    std::string CurrentValueString() const;
    void SendRequest();

    DeclarativeUI::IViewControlled* mCurrentView = nullptr;
    std::string mParamName;
    std::string mValueText;
    std::string mValueString;
    std::string mUnit;
    int mCurrentParamId = -1;
};

} // namespace Ondrel::JuceOndrelLib
