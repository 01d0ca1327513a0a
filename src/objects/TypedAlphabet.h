#pragma once

#include <cstdint>
#include <string>

#include "objects/Alphabet.h"

// A letter text that types itself out: every letter is built at once and hidden, and one more
// shows each time `delay` seconds have gathered (time beyond the delay is dropped), with the
// typing sound `sound` ("sounds/" + name) on every letter, or on every second one when typing
// faster than 0.025 s a letter. `onFinish` runs once when the last letter shows, by typing or
// by `finishText`. Setting the text starts typing it from its first letter.
class TypedAlphabet : public Alphabet {
    RT_CLASS(TypedAlphabet);

public:
    explicit TypedAlphabet(double x = 0, double y = 0, const std::string& text = "", double delay = 0.05,
                           bool bold = false);

    // Function of no arguments, or null.
    rt::Value onFinish;
    bool finishedText = false;
    // Seconds between two letters; 0 or less shows the whole text in one update.
    double delay = 0.05;
    // The typing sound's name; empty for silence.
    std::string sound = "dialogue";
    double volume = 1;
    // Index of the last letter shown; -1 before the first.
    int32_t _curLetter = -1;
    double _timeToUpdate = 0;

    std::string set_text(const std::string& newText) override;
    // Hides every letter and starts typing again from the first.
    void resetDialogue();
    // Shows the letters from max(0, `_curLetter`) up to and including `upTo`.
    void showCharacterUpTo(int32_t upTo);
    // Shows the rest at once (once: a finished text is left alone).
    void finishText();
    void update(double elapsed) override;

private:
    void playTypingSound();
    void finish();
};
