#pragma once

#include "backend/MusicBeatState.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// The credits: rows of text read from "data/credits.txt" (parts separated by "::": the text,
// an icon key, a description, a link), or a built-in list without a file. Titles and blank lines
// cannot be selected; accept opens the selected person's link in the browser.
class CreditsState : public MusicBeatState {
    RT_CLASS(CreditsState);

public:
    CreditsState();

    int32_t curSelected = -1;
    rt::Ref<OrbTypedGroup<OrbText>> grpOptions;
    rt::Ref<OrbText> descText;
    // Rows: arrays of their parts.
    rt::Ref<rt::Array> creditsStuff = rt::make<rt::Array>();
    rt::Ref<rt::Array> defaultCredits;

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int32_t change = 0);
    // Rows of fewer than two parts (titles, blank lines) cannot be selected.
    bool unselectableCheck(int32_t num) const;

    // The rows of a credits file's text: one per line, parts split at "::" and trimmed.
    static rt::Ref<rt::Array> parseRows(const std::string& text);

private:
    rt::Array& rowAt(int32_t num) const;
};
