#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3ListView.h"

#include <functional>
#include <string>

namespace Ondrel::WrapperLib {

// The more menu: editing the preset, adding, replacing or removing a part and
// the keyboard settings, each entry a state change of the keyboard's browser.
class CV3MoreMenu : public CV3ListView<std::function<bool()>> {
public:
    CV3MoreMenu(const std::string& name, const OutputHWManager& manager, bool multi);
    ~CV3MoreMenu() override;

    void UpdateScreenContent(bool display) override;
    bool OnItemClicked(std::size_t index) override;
    // Ignored while the menu is not shown: it recomputes the flag when it is.
    void SetIsMulti(int multi);

    bool IsMulti() const { return mMulti; }

private:
    void RefreshTitle();
    void ResetListState(bool multi);

    bool mMulti;
};

} // namespace Ondrel::WrapperLib
