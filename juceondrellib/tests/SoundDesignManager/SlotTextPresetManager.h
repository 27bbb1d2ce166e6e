#pragma once

#include "Preset/manager/StubPresetManager.h"

#include <map>
#include <string>
#include <utility>

// A preset manager that keeps the slot texts the real one keeps in its preference file.
class SlotTextPresetManager : public Ondrel::StubPresetManager {
public:
    bool GetSlotText(const std::string& key, std::string& text, int slot) const override
    {
        const auto found = texts.find({key, slot});
        if (found == texts.end() || unreadable)
            return false;
        text = found->second;
        return true;
    }
    void SetSlotText(const std::string& key, const std::string& text, bool, int slot) override
    {
        texts[{key, slot}] = text;
    }

    std::map<std::pair<std::string, int>, std::string> texts;
    // The preference file cannot be read: every text is missing.
    bool unreadable = false;
};
