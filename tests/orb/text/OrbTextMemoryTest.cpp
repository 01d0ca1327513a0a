// A text's picture is made at the next draw, outside the script call that sized it, so it counts
// against the scripts' memory bound whoever sized it and by whatever way: past the bound the text
// is emptied rather than drawn. Every member of the text and of its text field is written with
// hostile values, as a script may, and the picture the next draw makes always fits the bound.
#include <string>
#include <vector>

#include "../../MemoryLimit.h"
#include "../../walk/ClassWalk.h"
#include "TextFixture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/ScriptBudget.h"

namespace {

constexpr size_t kLimitMb = 32;

// Forty lines of a hundred letters: a picture of a few megabytes, which a single write of its
// height or width could stretch to a texture's size.
std::string manyLines() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += std::string(100, 'w') + "\n";
    return text;
}

std::vector<rt::Value> hostileValues() {
    std::string longText;
    for (int i = 0; i < 2000; ++i) longText += std::string(100, 'w') + "\n";
    return {rt::Value(1e6), rt::Value(16383.0), rt::Value(-1.0), rt::Value(true), rt::Value(false), rt::Value(longText)};
}

using TextMemory = TextFixture;

TEST_F(TextMemory, NoWriteOfAScriptMakesAPicturePastTheBound) {
    const MemoryLimit limit(kLimitMb);
    const rt::ScriptHost::Life noScript;
    const std::vector<rt::Value> values = hostileValues();
    const rt::ClassInfo& textClass = *OrbText::staticClass();
    const rt::ClassInfo& fieldClass = *platform::TextField::staticClass();
    size_t written = 0;
    for (const bool onField : {false, true})
        for (const rt::Member* m : walk::ClassWalk::membersOf(onField ? fieldClass : textClass, false)) {
            if (m->kind == rt::Member::Kind::Method) continue;
            for (const rt::Value& v : values) {
                const auto text = rt::make<OrbText>(0, 0, 0, manyLines(), 16);
                text->regenGraphic();
                {
                    const rt::ScriptBudget::Call call(noScript, "write");
                    try {
                        const rt::Value target = onField ? rt::Value(text->textField) : rt::Value(text);
                        rt::setProperty(target, m->name, v);
                        ++written;
                    } catch (const rt::Error&) {
                    }
                }
                text->regenGraphic();
                if (!text->graphic || !text->graphic->bitmap) continue;
                const platform::BitmapData& picture = *text->graphic->bitmap;
                EXPECT_LE(size_t(picture.width()) * size_t(picture.height()) * 4, rt::ScriptMemory::limit.load())
                    << (onField ? "textField." : "") << m->name.str() << " = " << v.toString().substr(0, 12);
                text->destroy();
            }
        }
    EXPECT_GT(written, 0u);
}

// A picture that was refused empties the text; the next text the script sets draws again.
TEST_F(TextMemory, ARefusedPictureEmptiesTheTextAndTheNextOneDraws) {
    const MemoryLimit limit(kLimitMb);
    const auto text = rt::make<OrbText>(0, 0, 0, manyLines(), 16);
    text->set_fieldHeight(16000);
    text->regenGraphic();
    EXPECT_EQ(text->text, "");
    text->set_fieldHeight(0);
    text->set_text("back");
    text->regenGraphic();
    EXPECT_EQ(text->text, "back");
    EXPECT_GT(text->graphic->bitmap->width(), 1);
}

}  // namespace
