#pragma once

#include <string>
#include <string_view>

// Small text helpers the game's services share: whitespace is codes 9 to 13 and 32, and letter
// case changes touch ASCII letters only, as the script language's own string methods do.
class TextUtil {
public:
    TextUtil() = delete;

    static std::string trim(std::string_view text);
    static std::string toLower(std::string_view text);
    static std::string toUpper(std::string_view text);
};
