#pragma once

#include "Midi/Controllers/SysexButton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// One of the third-generation keyboard's eight display buttons: it draws
// itself as one button message whose appearance follows its style, toggle
// state, icon and colour.
class CV3SysexButton : public SysexButton {
public:
    enum Style : int32_t { kPlain = 0, kFolded = 1, kActive = 2, kActiveTab = 3, kFourth = 4, kOn = 5 };

    explicit CV3SysexButton(std::string_view name);
    ~CV3SysexButton() override;

    // Only logs an index past the eighth button.
    void OnAllLoaded(SysexShared& shared) override;
    void DisplayImpl() override;
    // After the button's own: "style", "icon", "icon-active".
    void SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared) override;
    virtual std::string GetLineText(bool firstLine) const;

    // The appearance code of the button message.
    uint8_t GetAppearanceCode() const;
    int32_t GetStyle() const { return mStyle; }
    const std::optional<uint16_t>& GetIcon() const { return mIcon; }
    const std::optional<uint16_t>& GetIconActive() const { return mIconActive; }

    static int32_t StyleFromName(std::string_view name);
    static std::optional<uint16_t> IconFromName(std::string_view name);

protected:
    int32_t mStyle = kPlain;
    std::optional<uint16_t> mIcon;
    std::optional<uint16_t> mIconActive;

private:
    void OnHidden();
};

} // namespace Ondrel::WrapperLib
