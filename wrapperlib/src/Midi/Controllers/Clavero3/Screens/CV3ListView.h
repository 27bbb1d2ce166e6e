#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/SysexScreen.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

// A scrolling list on the third-generation keyboard, moved by the encoder
// without wrapping; a click's release runs OnItemClicked on the line under
// the cursor. T is what each line carries besides its text and icon (an
// action for menus, nothing for plain lists).
template <typename T>
class CV3ListView : public SysexScreen {
public:
    CV3ListView(const std::string& name, std::string_view title, const OutputHWManager& manager)
        : SysexScreen(name, manager), mCloseRequested(std::make_unique<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>>())
    {
        namespace UI = JuceOndrelLib::DeclarativeUI;
        mList.title = std::string(title);
        mList.sender = [this](const CV3Format::Bytes& bytes) {
            std::vector<uint8_t> copy = bytes;
            SendSysex(copy);
        };
        RegisterSignal("CloseRequested", UI::e_void_void, mCloseRequested.get());
        RegisterSlot<void(const std::string&)>("SetScreenTitle", UI::e_void_string, [this](const std::string& text) {
            mList.title = text;
            Display(false);
        });
    }
    ~CV3ListView() override { EndSlotConnections(); }

    void DisplayImpl() override { CV3Format::FullRefresh(mList); }
    void UpdateScreenContent(bool /*display*/) override {}

    bool HandleHardwareEvent(HardwareEvent& event) override
    {
        if (event.kind == HardwareEvent::kEncoderTurn) {
            Turn(event.steps);
            return true;
        }
        if (event.kind == HardwareEvent::kEncoderClick) {
            if (event.pressed == 0)
                OnItemClicked(static_cast<std::size_t>(mList.cursor));
            return true;
        }
        return false;
    }

    // True when the click did something.
    virtual bool OnItemClicked(std::size_t /*index*/) { return false; }

    // Resends the window at once when the new line is visible and the list enabled.
    void AddItem(CV3Format::ListItem item, T payload = T{})
    {
        mList.sideIcons = mList.sideIcons || item.icon.has_value();
        mList.items.push_back(std::move(item));
        mPayloads.push_back(std::move(payload));
        const int index = static_cast<int>(mList.items.size()) - 1;
        const int count = static_cast<int>(mList.items.size());
        if (mList.enabled && index >= CV3Format::WindowStart(mList.cursor, count) &&
            index < CV3Format::WindowEnd(mList.cursor, count))
            CV3Format::FullRefresh(mList);
    }
    void ClearItems()
    {
        mList.items.clear();
        mPayloads.clear();
        mList.sideIcons = false;
        mList.cursor = 0;
    }

    const CV3Format::ListState& GetList() const { return mList; }
    const std::vector<T>& GetPayloads() const { return mPayloads; }
    boost::signals2::connection ConnectCursorMoved(const std::function<void(std::size_t, std::size_t)>& listener)
    {
        return mCursorMoved.connect(listener);
    }

protected:
    // Moves the cursor by steps, stopping at the first and the last line.
    void Turn(int steps)
    {
        const long long count = static_cast<long long>(mList.items.size());
        const long long cursor = mList.cursor;
        const long long target = cursor + steps;
        const long long next = target < 0 ? 0 : (target >= count ? count - 1 : target);
        if (count == 0 || next == cursor)
            return;
        mList.cursor = static_cast<int>(next);
        CV3Format::ScrollMsg(mList, static_cast<int>(cursor), mList.cursor);
        mCursorMoved(static_cast<std::size_t>(cursor), static_cast<std::size_t>(next));
    }

    CV3Format::ListState mList;
    std::vector<T> mPayloads;
    boost::signals2::signal<void(std::size_t, std::size_t)> mCursorMoved;

private:
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mCloseRequested;
};

} // namespace Ondrel::WrapperLib
