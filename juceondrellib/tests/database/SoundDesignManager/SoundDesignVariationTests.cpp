// The variation conversion over a real database and real preset files, with
// a catalogue in which the tool's instrument is an effect with hidden
// variations.
#include "SoundDesignToolFixture.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "SoundDesignManager/exports/VariationConversion.h"

namespace {

using namespace SoundDesignTesting;
using Ondrel::InstrumentCatalogueFixture;
using Ondrel::JuceOndrelLib::SoundDesignManager::Error;
using Ondrel::JuceOndrelLib::SoundDesignManager::Success;
using Ondrel::JuceOndrelLib::SoundDesignManager::VariationConversion;
using Ondrel::JuceOndrelLib::SoundDesignManager::Warning;

class VariationConversionTest : public SoundDesignToolFixture {
protected:
    // Makes the tool's instrument pass the effect check and gives it four variation names. They
    // are hidden unless the caller says otherwise, because the conversion refuses variations that
    // the browser shows.
    void MakeEffect(bool visible = false)
    {
        mCatalogue.SetCategory(kOwnId, 9);
        mCatalogue.SetVariation(kOwnId, {"VARIATION", {"Room", "Hall", "Plate", "Spring"}, visible});
    }
    // The task runs on the calling thread, so the status can be read as soon as this returns.
    void Convert(const std::string& variation)
    {
        RunHere([variation](SoundDesignerModeController& c) { VariationConversion::ConvertPresetsToVariation(c, variation); });
    }
    InstrumentCatalogueFixture mCatalogue;
};

TEST(VariationValues, TheValueSpreadsTheNamesOverZeroToOne)
{
    // The value is the index divided by the count less one. A single name would divide by zero, so
    // it has the value 0; index 2 of 4 gives 2 / 3.
    EXPECT_FLOAT_EQ(VariationConversion::VariationValue(0, 1), 0.0F);
    EXPECT_NEAR(VariationConversion::VariationValue(2, 4), 2.0F / 3.0F, 1e-6);
    EXPECT_FLOAT_EQ(VariationConversion::VariationValue(3, 4), 1.0F);
}

TEST_F(VariationConversionTest, TheChecksStopBeforeAnyPresetIsRead)
{
    Add("Lead");
    // The instrument is no effect yet, but the empty name is reported: that check comes first.
    Convert("");
    EXPECT_EQ(StatusText(), "Variation is empty.");
    Convert("Hall");
    EXPECT_EQ(StatusText(), "This instrument is not an FX.");
    EXPECT_EQ(StatusKind(), Error);
    mCatalogue.SetCategory(kOwnId, 9);
    Convert("Hall");
    EXPECT_EQ(StatusText(), "This instrument doesn't have variations or they are visible in the browser.");
    MakeEffect(true);
    Convert("Hall");
    EXPECT_EQ(StatusText(), "This instrument doesn't have variations or they are visible in the browser.");
    MakeEffect();
    Convert("");
    EXPECT_EQ(StatusText(), "Variation is empty.");
    Convert("Cave");
    EXPECT_EQ(StatusText(), "Variation Cave is not a valid variation.");
    // The single save is the one Add made, so none of the refused conversions wrote a preset.
    EXPECT_EQ(mBrowser->saves, 1);
}

TEST_F(VariationConversionTest, PresetsAreCopiedIntoTheVariationsBankThenReplaced)
{
    MakeEffect();
    const std::string lead = Add("Lead");
    Convert("Plate");
    EXPECT_EQ(mTexts.front(), "Converting to variation Plate");
    EXPECT_EQ(StatusText(), "Convert to VariationPlate: OK (Presets :1 created, 0 replaced, 0 left)");
    EXPECT_EQ(StatusKind(), Success);
    const std::string copy = PathOf("Lead", "Plate");
    ASSERT_TRUE(fs::exists(copy));
    const PresetData converted = Read(copy);
    EXPECT_EQ(converted.id.bank, "Plate");
    // "Plate" is the third of the four names, so its index is 2 and its parameter value 2 / 3.
    EXPECT_EQ(converted.id.variation, 2);
    EXPECT_NEAR(converted.parameters.at("VARIATION"), 2.0F / 3.0F, 1e-6);
    EXPECT_TRUE(fs::exists(lead));
    EXPECT_TRUE(HasRow(lead));

    // The source is still in its own bank, so the same preset is converted again and meets its
    // earlier copy.
    Convert("Plate");
    EXPECT_EQ(StatusText(), "Convert to VariationPlate: OK (Presets :0 created, 1 replaced, 0 left)");
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(HasRow(fs::canonical(copy).string()));
}

TEST_F(VariationConversionTest, CancellingShowsTheCountsReached)
{
    MakeEffect();
    Add("A");
    Add("B");
    // Set after both presets are added, so the first save to trigger it is the conversion's own.
    // That preset is finished and counted, and the other is counted as left.
    mBrowser->afterSave = [&] { mController->RequestCancel(); };
    Convert("Room");
    EXPECT_EQ(StatusText(), "Convertion cancelled (Presets :1 created, 0 replaced, 1 left)");
    EXPECT_EQ(StatusKind(), Warning);
}

TEST_F(VariationConversionTest, AnEmptySelectionClosesWithZeroCounts)
{
    MakeEffect();
    // No preset belongs to this pack, and an empty scope ends as a success.
    mController->mSelectedPack = "Empty Pack";
    Convert("Room");
    EXPECT_EQ(StatusText(), "Convert to VariationRoom: OK (Presets :0 created, 0 replaced, 0 left)");
}

TEST_F(VariationConversionTest, AnUnreadablePresetStopsWithItsPath)
{
    MakeEffect();
    const std::string lead = Add("Lead");
    Spoil(lead);
    Convert("Room");
    // The preset that could not be read counts as left.
    EXPECT_EQ(StatusText(), "Error when loading preset " + lead + ". (Presets :0 created, 0 replaced, 1 left)");
    EXPECT_EQ(StatusKind(), Error);
}

} // namespace
