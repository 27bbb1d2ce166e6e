#pragma once

// The bank and type lists that every browser page has, for the fake pages
// of the controller tests.
#include "widgets/filters/SmartFilledComponent.h"

#include <string>

struct RequiredFilterLists {
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* Find(const std::string& name)
    {
        if (name == packs.getName().toStdString())
            return &packs;
        if (name == types.getName().toStdString())
            return &types;
        return nullptr;
    }

    Ondrel::JuceOndrelLib::SmartFilledComponent packs{"List Packs Filter"};
    Ondrel::JuceOndrelLib::SmartFilledComponent types{"List Types Filter"};
};
