#include <gtest/gtest.h>

#include "backend/InputFormatter.h"

namespace {

TEST(InputFormatterTest, KeyNames) {
    const std::pair<int32_t, const char*> cases[] = {
        {-1, "---"},        {8, "BckSpc"},      {17, "Ctrl"},     {20, "Caps"},      {34, "PgDown"},
        {48, "0"},          {57, "9"},          {96, "#0"},       {105, "#9"},       {106, "#*"},
        {110, "#."},        {192, "`"},         {222, "'"},       {301, "PrtScrn"},  {302, "Menu"},
        {191, "Slash"},     {220, "Backslash"}, {145, "Scroll Lock"}, {32, "Space"}, {123, "F12"},
        {111, "Numpadslash"}, {-2, "Any"},      {250, "---"},     {65, "A"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(InputFormatter::getKeyName(code), text) << code;
}

}  // namespace
