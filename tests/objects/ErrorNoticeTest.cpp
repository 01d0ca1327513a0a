#include "ObjectsFixture.h"
#include "objects/ErrorNotice.h"

namespace {

class ErrorNoticeTest : public ObjectsFixture {};

// A notice of several lines, and of one line too long for the screen's width, stands whole on the
// screen, its band behind every line.
TEST_F(ErrorNoticeTest, EveryLineStandsAboveTheBottomOfTheScreen) {
    for (const std::string& message : {std::string("one\ntwo\nthree"), std::string(300, 'w')}) {
        SCOPED_TRACE(message);
        const rt::Ref<ErrorNotice> notice = rt::make<ErrorNotice>(message);
        OrbText& text = *notice->text;
        EXPECT_GT(text.get_height(), 40) << "more than one line";
        EXPECT_LE(text.y + text.get_height(), OrbG::height);
        EXPECT_LE(notice->band->y, text.y);
        EXPECT_DOUBLE_EQ(notice->band->y + notice->band->height, OrbG::height);
    }
}

}  // namespace
