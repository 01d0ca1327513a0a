/*
 * Draws sprites through shaders whose fragment text is broken or good and checks what a failed
 * build leaves behind. One failure must reach the shader's lastError, a log file under "crash/",
 * the trace, the onError callback and the alert on stderr, while drawing goes on. The fixture
 * moves the process into a temporary folder and swaps the global trace function, so both must be
 * put back after each test. The same behaviour is then reached by name, the way scripts do it,
 * including the bound on the logs that scripts may write.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>

#include "../AsScript.h"
#include "../orb/sprite/SpriteFixture.h"
#include "runtime/FileWrites.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "shaders/ErrorHandledRuntimeShader.h"
#include "shaders/ErrorHandledShader.h"

namespace {

// Sprites drawn in a window from a temporary working folder, where "crash/" is written; the
// trace and the failure callbacks are recorded.
class ErrorHandledDraw : public SpriteFixture {
protected:
    // The old working folder is read before the change, so that TearDown can return to it. The
    // process id in the folder name keeps test processes running side by side apart, and removing
    // the folder first clears leftovers of a run that ended early.
    void SetUp() override {
        SpriteFixture::SetUp();
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() / ("grooba-shaders-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        previousTrace = rt::Log::trace();
        // The function captures this fixture, so it must not stay installed after the test.
        rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [this](std::span<const rt::Value> args) {
            traces.push_back(args[0].toString());
            return rt::Value();
        }));
        window();
    }
    // Undoes SetUp in an order that matters: the trace stops pointing at this fixture first, and
    // the process leaves the temporary folder before it is deleted.
    void TearDown() override {
        rt::Log::trace() = previousTrace;
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
        SpriteFixture::TearDown();
    }

    // Draws one sprite through the shader and reads the frame back.
    rt::Ref<platform::BitmapData> drawWith(const rt::Ref<OrbGraphicsShader>& shader) {
        auto sprite = solid(8, 8, 0xFFFF0033);
        sprite->shader = shader;
        sprite->draw();
        auto frame = rendered();
        // Without this the next call would draw this sprite again along with its own.
        camera->clearDrawStack();
        return frame;
    }
    // A callback that records each error it is given.
    rt::Value recorder() {
        return rt::Value(rt::makeFunction("record", 1, [this](std::span<const rt::Value> args) {
            errors.push_back(args[0].toString());
            return rt::Value();
        }));
    }
    // Gives an empty list when no folder was made. The names are sorted because directory
    // iteration has no fixed order.
    static std::vector<std::string> logFiles() {
        std::vector<std::string> names;
        if (std::filesystem::exists("crash"))
            for (const auto& entry : std::filesystem::directory_iterator("crash"))
                names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string read(const std::string& path) {
        // Binary mode keeps line endings as written, so the text can be compared byte for byte
        // with lastError.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The trace function installed by SetUp fills traces; errors grows only through a callback
    // made by recorder().
    std::vector<std::string> traces, errors;
    std::filesystem::path folder, previousFolder;
    rt::Value previousTrace;
};

// The undeclared name makes the compile fail and appears in the compiler's message, which the
// tests search for.
const char* const kBroken = "#pragma header\nvoid main(void) { gl_FragColor = undeclaredColour; }";

// The time of a log name's stamp "YYYY-MM-DD_HH'MM'SS", read as local time.
std::time_t stampTime(const std::string& stamp) {
    std::tm local{};
    // A negative value lets mktime work out whether daylight saving applies; 0 could put the
    // result an hour off.
    local.tm_isdst = -1;
    std::sscanf(stamp.c_str(), "%d-%d-%d_%d'%d'%d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour,
                &local.tm_min, &local.tm_sec);
    // std::tm counts years from 1900 and months from 0, so a month read as 3 is stored as 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    return std::mktime(&local);
}

TEST_F(ErrorHandledDraw, AFailedCompileIsLoggedShownAndHandedOn) {
    auto shader = rt::make<ErrorHandledRuntimeShader>("wavy", kBroken);
    shader->onError = recorder();
    // The times before and after the draw enclose the stamp in the file name. All three are whole
    // seconds and may be equal, hence the inclusive comparisons below.
    const std::time_t before = std::time(nullptr);
    ::testing::internal::CaptureStderr();
    auto frame = drawWith(shader);
    const std::string alert = ::testing::internal::GetCapturedStderr();
    const std::time_t after = std::time(nullptr);

    EXPECT_EQ(frame->getPixel32(2, 2), 0xFF000000u);  // nothing drawn, and the game goes on
    const std::vector<std::string> files = logFiles();
    // An ASSERT, because files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    std::smatch match;
    const std::regex logName("shader_wavy_(\\d{4}-\\d\\d-\\d\\d_\\d\\d'\\d\\d'\\d\\d)\\.txt");
    ASSERT_TRUE(std::regex_match(files[0], match, logName));
    EXPECT_GE(stampTime(match[1].str()), before);
    EXPECT_LE(stampTime(match[1].str()), after);
    const std::string path = "./crash/" + files[0];
    // The file, the callback and the trace must each carry exactly the text kept in lastError,
    // once.
    EXPECT_EQ(read(path), shader->lastError());
    EXPECT_NE(shader->lastError().find("undeclaredColour"), std::string::npos);
    EXPECT_EQ(errors, std::vector<std::string>{shader->lastError()});
    EXPECT_EQ(traces, std::vector<std::string>{shader->lastError()});
    EXPECT_NE(alert.find("Error on Shader: \"wavy\""), std::string::npos) << alert;
    EXPECT_NE(alert.find("Error log saved at: " + path), std::string::npos) << alert;

    // Drawn again, the same text is not built again; a new broken text fails and logs again.
    drawWith(shader);
    EXPECT_EQ(errors.size(), 1u);
    // The failure belongs to the text, so setting another one makes the next draw build again.
    shader->set_glFragmentSource("#pragma header\nvoid main(void) { gl_FragColor = alsoMissing; }");
    ::testing::internal::CaptureStderr();
    drawWith(shader);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("alsoMissing"), std::string::npos);
}

// Names go into the file name cleaned: no separators, no "..", nothing a file system rejects,
// and not too long; a null name is "unnamed".
TEST_F(ErrorHandledDraw, NamesAreCleanedForTheLogFileName) {
    // Each ".." and each rejected character becomes one underscore: "../../" turns into four,
    // which follow the one after "shader". Names are cut at 64 characters, and an empty name is
    // treated like a null one.
    const struct {
        std::optional<std::string> name;
        std::string prefix;
    } cases[] = {
        {std::nullopt, "shader_unnamed_"},
        {"../../etc/passwd", "shader_____etc_passwd_"},
        {"a<b>c:d\"e|f?g*h\\i\tj", "shader_a_b_c_d_e_f_g_h_i_j_"},
        {std::string(100, 'x'), "shader_" + std::string(64, 'x') + "_"},
        {"", "shader_unnamed_"},
    };
    for (const auto& c : cases) {
        // Starts each case without logs, so that exactly one file is expected.
        std::filesystem::remove_all("crash");
        ::testing::internal::CaptureStderr();
        ErrorHandledShader::crashSave(c.name, rt::Value("broken"), rt::Value());
        const std::string alert = ::testing::internal::GetCapturedStderr();
        const std::vector<std::string> files = logFiles();
        ASSERT_EQ(files.size(), 1u) << c.name.value_or("null");
        EXPECT_TRUE(files[0].starts_with(c.prefix)) << files[0];
        // The alert shows the name as given, uncleaned. Only null turns into "unnamed" here; the
        // empty name stays empty, unlike in the file name.
        EXPECT_NE(alert.find("Error on Shader: \"" + c.name.value_or("unnamed") + "\""), std::string::npos);
    }
    // A name that climbed out of the working folder would have left "etc" beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "etc"));
}

// A script calling crashSave by name without end, with a large text: the logs it asks for stay
// within its bound of the disk, the oldest replaced by the newest, and one larger than the whole
// bound is refused with the bound's error.
TEST_F(ErrorHandledDraw, TheCrashLogsAScriptAsksForStayWithinItsBound) {
    AsScript script("mods/scripts/logs.hx");
    // Fetched from the class by name, as a script reaches it, and called inside script.run, which
    // returns the error raised or nothing.
    const rt::Value crashSave = rt::getField(rt::Value(ErrorHandledShader::staticClass()), "crashSave");
    // 300 KiB each, so the hundred calls below ask for about 30 MB in total.
    const std::string large(size_t(300) << 10, 'e');
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(script.run([&] { rt::callValue(crashSave, rt::Value("log" + std::to_string(i)), rt::Value(large), rt::Value()); }));
    const std::optional<rt::Error> refused = script.run(
        [&] { rt::callValue(crashSave, rt::Value("huge"), rt::Value(std::string(rt::FileWrites::kMostBytes + 1, 'e')), rt::Value()); });
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->value().toString(), rt::FileWrites::kRefused);
    const std::vector<std::string> files = logFiles();
    uint64_t bytes = 0;
    for (const std::string& file : files) bytes += std::filesystem::file_size("crash/" + file);
    EXPECT_LE(files.size(), rt::FileWrites::kMostFiles);
    EXPECT_LE(bytes, rt::FileWrites::kMostBytes);
    // Guards against keeping the bound by throwing nearly everything away.
    EXPECT_GE(files.size(), 10u);
    // The newest log is still there after the refused call, while the first one has made room.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("shader_log99_"); }));
    EXPECT_FALSE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("shader_log0_"); }));
}

TEST_F(ErrorHandledDraw, ShadersThatBuildLogNothing) {
    auto plain = rt::make<ErrorHandledShader>("plain");
    plain->onError = recorder();
    auto frame = drawWith(plain);
    EXPECT_EQ(frame->getPixel32(2, 2), 0xFFFF0033u);
    auto runtime = rt::make<ErrorHandledRuntimeShader>("default");
    frame = drawWith(runtime);
    EXPECT_EQ(frame->getPixel32(2, 2), 0xFFFF0033u);
    EXPECT_TRUE(errors.empty());
    // The folder appears only with the first failure, not when a shader is made or drawn.
    EXPECT_FALSE(std::filesystem::exists("crash"));

    // An existing folder is reused.
    std::filesystem::create_directories("crash");
    auto broken = rt::make<ErrorHandledRuntimeShader>("again", kBroken);
    ::testing::internal::CaptureStderr();
    drawWith(broken);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(logFiles().size(), 1u);
}

TEST_F(ErrorHandledDraw, ScriptsCreateTheShadersAndReplaceTheCallbackByName) {
    // The second text is the fragment source. The first entry is used again below as the error
    // passed to onError.
    const rt::Value args[] = {rt::Value("byName"), rt::Value(kBroken)};
    const rt::Value shader = rt::ClassInfo::byName("shaders.ErrorHandledRuntimeShader")->construct(args);
    ASSERT_NE(shader.as<ErrorHandledRuntimeShader>(), nullptr);
    EXPECT_EQ(rt::getField(shader, "shaderName").toString(), "byName");
    rt::setField(shader, "onError", recorder());
    ::testing::internal::CaptureStderr();
    drawWith(rt::Ref<OrbGraphicsShader>(shader.as<ErrorHandledRuntimeShader>()));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.size(), 1u);

    const rt::Value named[] = {rt::Value("plain")};
    const rt::Value plain = rt::ClassInfo::byName("shaders.ErrorHandledShader")->construct(named);
    ASSERT_NE(plain.as<ErrorHandledShader>(), nullptr);
    // No callback was set on this shader, yet onError can still be called by name and returns
    // null.
    EXPECT_TRUE(rt::callMethod(plain, "onError", std::span<const rt::Value>(args, 1)).isNull());
    EXPECT_TRUE(rt::hasField(rt::Value(ErrorHandledShader::staticClass()), "crashSave"));
}

// Scripts build a shader's program from texts of their own; a broken text is reported like a
// failed draw, a good one builds.
TEST_F(ErrorHandledDraw, ScriptsBuildTheProgramByName) {
    auto shader = rt::make<ErrorHandledRuntimeShader>("asked");
    shader->onError = recorder();
    const rt::Value self(shader);
    ::testing::internal::CaptureStderr();
    // A failed build returns null instead of raising an error, and the callback still hears of it.
    // The good text below returns true and adds no error.
    EXPECT_TRUE(rt::callMethod(self, "__createGLProgram", std::array{rt::Value(), rt::Value(kBroken)}).isNull());
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("undeclaredColour"), std::string::npos);
    const char* const good = "#pragma header\nvoid main(void) { gl_FragColor = orb_texture2D(bitmap, openfl_TextureCoordv); }";
    EXPECT_EQ(rt::callMethod(self, "__createGLProgram", std::array{rt::Value(), rt::Value(good)}), rt::Value(true));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(rt::callMethod(rt::Value(rt::make<ErrorHandledShader>("plain")), "__createGLProgram",
                             std::array{rt::Value(), rt::Value()}),
              rt::Value(true))
        << "without texts the default program";
}

}  // namespace
