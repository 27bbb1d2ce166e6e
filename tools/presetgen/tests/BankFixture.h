#pragma once

#include "FactoryBank.h"
#include "LoadedContents.h"
#include "PatchValueConverter.h"

#include <memory>
#include "BuildTreePath.h"

// The factory bank as the build generated it, and the same bank built again
// from the patch files in the test (the contents file read once per process).
struct BankFixture {
    static const Ondrel::PresetGen::LoadedContents& Contents()
    {
        static const Ondrel::PresetGen::LoadedContents contents(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE));
        return contents;
    }
    static const Ondrel::PresetGen::PatchValueConverter& Converter()
    {
        static const Ondrel::PresetGen::PatchValueConverter converter(Contents().Descriptors(),
                                                                             Contents().Dependent());
        return converter;
    }
    static const Ondrel::PresetGen::FactoryBank& Bank()
    {
        static const Ondrel::PresetGen::FactoryBank bank =
            Ondrel::PresetGen::FactoryBank::Build(OrvexTest::BuildTreePath(ORVEX_PATCH_FOLDER), Converter());
        return bank;
    }
    static std::string GeneratedPath(const std::string& name)
    {
        return std::string(OrvexTest::BuildTreePath(ORVEX_FACTORY_PRESET_FOLDER)) + "/" +
               Ondrel::PresetGen::FactoryBank::RelativePath(name);
    }
};
