#pragma once

// Sliders built by the slider factory from inline XML, bound to recording fake
// parameters ("Cutoff" is id 2, "Sw" id 3), with a resource folder for images.
#include "DeclarativeUI/builder/SShared.h"
#include "GuiFixtures.h"
#include "GuiTestSupport.h"
#include "MutableXml.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/core/Sliders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace OrvexTest {

class SliderFactoryFixture : public ::testing::Test {
protected:
    SliderFactoryFixture()
    {
        mShared.mGenerator = &mTable;
        mShared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) {
            return name == "Cutoff" ? 2 : name == "Sw" ? 3 : -1;
        };
    }
    std::unique_ptr<ISlider> Build(const std::string& xml)
    {
        mXml = std::make_unique<MutableXml>(xml);
        return Ondrel::JuceOndrelLib::Sliders::CreateSliderFromXml(mXml->Root(), "s", nullptr, mShared);
    }
    std::string Error(const std::string& xml)
    {
        return CExceptionMessage([&] { Build(xml); });
    }
    // A plain PNG of that size and colour in the resource folder; its absolute path.
    std::string Png(const std::string& name, int width, int height, juce::Colour colour)
    {
        return mResources.Write(name, EncodePng(width, height, colour));
    }

    SliderParamTable mTable;
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared mShared;
    std::unique_ptr<MutableXml> mXml;
    ResourceFolderFixture mResources;
};

} // namespace OrvexTest
