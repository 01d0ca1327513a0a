/*
 * Checks two queries on the fixture's live context: the version as one number, and whether an
 * extension is offered. The answers are compared with what the driver itself reports, so the tests
 * do not depend on one driver.
 */
#include "platform/render/OpenGL.h"

#include <string>

#include "../GlFixture.h"

using namespace platform;

class OpenGLTest : public GlFixture {};

TEST_F(OpenGLTest, VersionIsTheContextsOwn) {
    // The fixture asks for 2.1; a driver may give a later, compatible one.
    const std::string text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const int version = glVersion();
    EXPECT_GE(version, 21) << text;
    // The number is ten times the major version plus the minor: 21 is 2.1, and 46 would read
    // "4.6".
    const std::string majorMinor = std::to_string(version / 10) + "." + std::to_string(version % 10);
    EXPECT_NE(text.find(majorMinor), std::string::npos) << text << " read as " << version;
}

TEST_F(OpenGLTest, ExtensionsAreMatchedByWholeName) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    ASSERT_GT(count, 0);
    // The two ends of the driver's list would show a search that stops one short.
    const std::string first = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, 0));
    const std::string last = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(count - 1)));
    const struct {
        std::string name;
        bool offered;
    } cases[] = {
        {first, true},
        {last, true},
        {first.substr(0, first.size() - 1), false},  // a prefix of an offered name
        {last + "X", false},
        {"GL_", false},
        {"", false},
        {"GL_NOT_AN_EXTENSION", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hasGlExtension(c.name.c_str()), c.offered) << '"' << c.name << '"';
}
