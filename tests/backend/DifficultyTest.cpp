/*
 * Checks how Difficulty turns list positions into file suffixes and shown names, and how it fills
 * its list from defaults, copies and week files. Its list, the story position, the weeks and the
 * phrases are static and outlive a test, so the fixture resets them before and after each one.
 * Without an argument the lookups fall back on PlayState: storyDifficulty for names and suffixes,
 * storyWeek for the week.
 */
#include <gtest/gtest.h>

#include "backend/Difficulty.h"
#include "backend/Language.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

namespace {

using Names = std::vector<std::string>;

// The difficulty list, the story position and the phrases as at start, around each test.
class DifficultyTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        Difficulty::list = rt::make<rt::Array>();
        PlayState::storyDifficulty = 1;
        PlayState::storyWeek = 0;
        WeekData::weeksList = rt::make<rt::Array>();
        WeekData::weeksLoaded = rt::make<rt::StringMap>();
        Language::phrases = rt::make<rt::StringMap>();
    }
    static void use(const Names& names) {
        auto list = rt::make<rt::Array>();
        for (const std::string& name : names) list->push(name);
        Difficulty::list = list;
    }
    static Names listed() {
        Names out;
        for (const rt::Value& v : Difficulty::list->items) out.push_back(v.toString());
        return out;
    }
    // A week whose file has this `difficulties` text, or none for null.
    static rt::Ref<WeekData> week(const rt::Value& difficulties) {
        auto file = rt::make<rt::Record>();
        // Null leaves the field out altogether, which is a different case from an empty text.
        if (!difficulties.isNull()) file->set("difficulties", difficulties);
        return rt::make<WeekData>(file, "week");
    }
};

TEST_F(DifficultyTest, FileSuffixes) {
    use({"Easy", "Normal", "Hard", "NORMAL", "Very Hard", "Erect!"});
    // The default name gives no suffix in either letter case, and neither does a position outside
    // the list, such as 7 or -1. In other names spaces become dashes and the exclamation mark
    // goes.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "-easy"}, {1, ""}, {2, "-hard"}, {3, ""}, {4, "-very-hard"}, {5, "-erect"}, {7, ""}, {-1, ""}};
    for (const auto& [position, suffix] : cases) EXPECT_EQ(Difficulty::getFilePath(position), suffix) << position;
    PlayState::storyDifficulty = 2;
    EXPECT_EQ(Difficulty::getFilePath(), "-hard");
}

TEST_F(DifficultyTest, DisplayNames) {
    EXPECT_EQ(Difficulty::getString(0, false), "Normal");
    EXPECT_EQ(Difficulty::getFilePath(0), "");

    use({"Easy", "Normal", "Hard"});
    EXPECT_EQ(Difficulty::getString(2), "Hard");
    Language::phrases->set("difficulty_hard", "Schwer");
    EXPECT_EQ(Difficulty::getString(2), "Schwer");
    EXPECT_EQ(Difficulty::getString(2, false), "Hard");
    EXPECT_EQ(Difficulty::getString(), "Normal");
    EXPECT_EQ(Difficulty::getDefault(), "Normal");
}

TEST_F(DifficultyTest, ListsAreCopies) {
    auto mine = rt::make<rt::Array>(std::initializer_list<rt::Value>{"One"});
    Difficulty::copyFrom(mine);
    mine->push("Two");
    EXPECT_EQ(listed(), Names{"One"});

    Difficulty::resetList();
    Difficulty::list->push("Extra");
    // Adding Extra must not reach defaultList, or a later reset would bring back four names.
    EXPECT_EQ(Difficulty::defaultList->length(), 3);
    Difficulty::resetList();
    EXPECT_EQ(listed(), (Names{"Easy", "Normal", "Hard"}));
}

TEST_F(DifficultyTest, ListsFromWeeks) {
    struct Case {
        rt::Value text;
        Names list;
    };
    // Blank entries after the first are dropped and the others trimmed, but the first loses just
    // the blanks at the ends of the whole text, so Easy keeps the one before its comma. An empty
    // first entry leaves the old list in place; empty or absent text brings the default list.
    const Case cases[] = {
        {" Easy, Hard ,Erect,  , ", {"Easy", "Hard", "Erect"}},
        {"Easy ,Hard", {"Easy ", "Hard"}},
        {",Easy,Hard", {"Before"}},
        {"", {"Easy", "Normal", "Hard"}},
        {rt::Value(), {"Easy", "Normal", "Hard"}},
    };
    for (const Case& c : cases) {
        use({"Before"});
        Difficulty::loadFromWeek(week(c.text));
        EXPECT_EQ(listed(), c.list) << c.text.toString();
    }
    use({"Easy ,Hard"});
    Difficulty::loadFromWeek(week("Easy ,Hard"));
    // The blank kept in the first name turns into the closing dash.
    EXPECT_EQ(Difficulty::getFilePath(0), "-easy-");
}

TEST_F(DifficultyTest, TheCurrentStoryWeekByDefault) {
    WeekData::weeksList->push("w");
    WeekData::weeksLoaded->set("w", week("Chill, Spicy"));
    Difficulty::loadFromWeek();
    EXPECT_EQ(listed(), (Names{"Chill", "Spicy"}));

    // No week at the story position: the default list.
    PlayState::storyWeek = 4;
    Difficulty::loadFromWeek();
    EXPECT_EQ(listed(), (Names{"Easy", "Normal", "Hard"}));
}

}  // namespace
