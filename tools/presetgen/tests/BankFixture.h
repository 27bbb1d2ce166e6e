#pragma once

#include "FactoryBank.h"
#include "LoadedContents.h"
#include "PatchValueConverter.h"

#include <memory>

// The factory bank as the build generated it, and the same bank built again
// from the patch files in the test (the contents file read once per process).
struct BankFixture {
    static const Ondrel::PresetGen::LoadedContents& Contents()
    {
        static const Ondrel::PresetGen::LoadedContents contents(ORVEX_CONTENTS_FILE);
        return contents;
    }
    static const Ondrel::PresetGen::PatchValueConverter& Converter()
    {
        static const Ondrel::PresetGen::PatchValueConverter converter(Contents().Descriptors());
        return converter;
    }
    static const Ondrel::PresetGen::FactoryBank& Bank()
    {
        static const Ondrel::PresetGen::FactoryBank bank =
            Ondrel::PresetGen::FactoryBank::Build(ORVEX_PATCH_FOLDER, Converter());
        return bank;
    }
    static std::string GeneratedPath(const std::string& name)
    {
        return std::string(ORVEX_FACTORY_PRESET_FOLDER) + "/" + Ondrel::PresetGen::FactoryBank::RelativePath(name);
    }
};
