// Which banks the user may not delete, rename or re-image.
#include <gtest/gtest.h>

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/ProtectedBanks.h"

using Ondrel::InstrumentCatalogue;
using Ondrel::JuceOndrelLib::ProtectedBanks::IsProtected;

TEST(ProtectedBanks, TheKindsFactoryBanksAndTheHostsBank)
{
    const int own = InstrumentCatalogue::OwnCatalogueType();
    const int effect = InstrumentCatalogue::kEffectCategory;
    ASSERT_EQ(1, own);
    struct Case {
        const char* bank;
        int kind;
        bool expected;
    };
    const Case cases[] = {
        {"Factory", own, true},          {"Vintage Factory", own, true}, {"Polyvane Factory", own, true},
        {"Mono", own, false},            {"Mine", own, false},           {"factory", own, false},
        {"Factory", effect, true},       {"Mono", effect, true},         {"Stereo", effect, true},
        {"MonoToStereo", effect, true},  {"Polyvane Factory", effect, true}, {"Vintage Factory", effect, false},
        {"", own, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsProtected(c.bank, c.kind)) << c.bank << ", kind " << c.kind;
}
