#pragma once

#include "SampleBrowser/SampleBrowserList.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The bank column of the first-generation sample browser (tag
// "samplebanklist"): the bank folders below "Factory" and "User" of the
// samples root (each optionally one sub-folder deeper), factory banks first
// (after an optional extra entry), then the default user bank, which is
// created when missing, then the other user banks. Only user banks may be
// removed. Reports to its owner. Message thread only.
class SampleBankList : public SampleBrowserList {
public:
    class Owner {
    public:
        virtual void OnBankSelected(const std::string& name, bool factory) = 0;
        virtual void OnBankDeleted(const std::string& name) = 0;
        virtual void OnMoveToSampleList() = 0;

    protected:
        ~Owner() = default;
    };

    explicit SampleBankList(const std::string& name);
    ~SampleBankList() override;

    static std::unique_ptr<SampleBankList> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultUserBankName(const std::string& name) { mDefaultUserBank = name; }
    void SetBankSubfolder(const std::string& folder) { mBankSubfolder = folder; }
    // Which sections the list shows.
    void SetShownBanks(bool factory, bool user)
    {
        mShowFactoryBanks = factory;
        mShowUserBanks = user;
    }
    const std::vector<std::string>& GetIgnoredBanks() const { return mIgnoredBanks; }

    bool keyPressed(const juce::KeyPress& key) override;
    void PaintContent(juce::Graphics& g) override;
    void SelectItem(SampleBrowserItem* item) override;

protected:
    int LayoutItems() override;
    void FillItems(bool isProtected, bool addAdditional) override;
    void DeleteItem(const std::string& name) override;
    std::string GetDeleteConfirmationText(const std::string& name) override;

private:
    // The "Factory" or "User" folder of the root, with the bank sub-folder.
    std::string SectionFolder(const char* section) const;
    // The user section's banks, the folders created when missing.
    std::vector<std::string> ListUserBanks() const;

    Owner* mOwner = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    std::vector<std::string> mIgnoredBanks;
    bool mShowFactoryBanks = true;
    bool mShowUserBanks = true;
};

} // namespace Ondrel::JuceOndrelLib
