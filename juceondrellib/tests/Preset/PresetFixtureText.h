#pragma once

#include <string>
#include <string_view>

// Builds hand-written preset archives token by token: N adds a number, Raw
// a token as it is, T a text (length, blank, bytes), each after one blank.
class PresetFixtureText {
public:
    explicit PresetFixtureText(int libraryVersion = 10)
        : mText("22 serialization::archive " + std::to_string(libraryVersion))
    {
    }

    PresetFixtureText& N(long long number)
    {
        mText += ' ' + std::to_string(number);
        return *this;
    }
    PresetFixtureText& Raw(const char* token)
    {
        mText += ' ';
        mText += token;
        return *this;
    }
    PresetFixtureText& T(const std::string& text)
    {
        mText += ' ' + std::to_string(text.size()) + ' ' + text;
        return *this;
    }

    // An empty identity of version 7 (no class information), metadata last.
    PresetFixtureText& EmptyIdentityUpToMetadata()
    {
        T("").T("").N(0).T("").T("Unknown");
        return *this;
    }

    const std::string& Text() const { return mText; }
    operator std::string() const { return mText; }
    operator std::string_view() const { return mText; }

private:
    std::string mText;
};
