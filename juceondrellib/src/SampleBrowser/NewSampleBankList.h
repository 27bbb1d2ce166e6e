#pragma once

#include "SampleBrowser/NewSampleBrowserList.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "newsamplebanklist": the bank column of the second-generation browser.
// Bank mode lists the factory banks, then the user banks (the default user
// bank, created when missing, first among them); folder mode lists the
// folders the user registered in "folder_explorer_path.xml". A chosen bank
// and a confirmed deletion go to the owner; Right hands the keyboard to the
// sample list. Message thread only.
class NewSampleBankList : public NewSampleBrowserList {
public:
    // The browser behind the list.
    class Owner {
    public:
        virtual void OnBankSelected(const std::string& name, bool factory) = 0;
        virtual void OnBankDeleted(const std::string& name) = 0;
        virtual void OnMoveToSampleList() = 0;

    protected:
        ~Owner() = default;
    };

    NewSampleBankList(const std::string& name, DeclarativeUI::SShared& shared);

    static std::unique_ptr<NewSampleBankList> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    bool keyPressed(const juce::KeyPress& key) override;
    void SelectItemByName(const std::string& name, bool notify) override;
    int LayoutItems() override;
    void FillItems(bool isProtected, bool addAdditional) override;
    void DeleteItem(const std::string& name) override;
    void ItemSelected(NewSampleBrowserItem* item, bool notify) override;
    std::string GetDeleteConfirmationText(const std::string& name) override;
    void ForgetItem(NewSampleBrowserItem* item) override;

    NewSampleBrowserItem* GetSelectedBankItem() const { return mSelectedBankItem; }
    const std::vector<std::string>& GetIgnoredBanks() const { return mIgnoredBanks; }

    Owner* mOwner = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    bool mBankMode = true;

private:
    void FillBanks();
    void FillUserFolders();
    // root / "Factory" or "User", then / the bank sub-folder when one is set.
    std::string BankRoot(const char* kind) const;
    NewSampleBrowserItem& AddBank(const std::string& name, bool isProtected, bool bankIcons, bool clearFlag,
                                  int64_t index = -1);

    NewSampleBrowserItem* mSelectedBankItem = nullptr;
    std::vector<std::string> mIgnoredBanks;
};

} // namespace Ondrel::JuceOndrelLib
