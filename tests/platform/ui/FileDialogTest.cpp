#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/app/MainThreadQueue.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/net/FileFilter.h"
#include "platform/net/FileReference.h"
#include "platform/ui/NativeFileDialog.h"
#include "platform/utils/ByteArrayData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace {

using platform::FileFilter;

struct FilterCase {
    std::vector<std::pair<std::string, std::string>> filters;  // description, extension
    std::string text;
};

TEST(FileReferenceFilter, ExtensionsBecomeTheDialogsFilterText) {
    const FilterCase cases[] = {
        {{{"Images and sounds", "*.png;*.ogg"}}, "png,ogg"},
        {{{"JSON", "json"}}, "json"},
        {{{"Images", "*.png;*.jpg"}, {"Charts", "*.json"}}, "png,jpg;json"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        auto list = rt::make<rt::Array>();
        for (const auto& [description, extension] : c.filters)
            list->push(rt::Value(rt::make<FileFilter>(description, extension)));
        EXPECT_EQ(platform::FileReference::dialogFilter(*list), c.text);
    }
    // A script's null in the list is a script error.
    EXPECT_THROW(platform::FileReference::dialogFilter(rt::Array{rt::Value()}), rt::Error);
}

TEST(NativeFileDialog, FilterTextSplitsIntoGroupsOfExtensions) {
    using Groups = std::vector<std::vector<std::string>>;
    EXPECT_EQ(platform::NativeFileDialog::filterGroups("png,ogg;json"), (Groups{{"png", "ogg"}, {"json"}}));
    EXPECT_EQ(platform::NativeFileDialog::filterGroups(""), Groups{});
    EXPECT_EQ(platform::NativeFileDialog::filterGroups(";*.txt,,"), (Groups{{"txt"}}));
}

TEST(NativeFileDialog, WithoutPortalOrZenityItSaysSoAtOnce) {
    // No session bus, a bus that is not there, and no display for zenity.
    for (std::vector<std::string> environment :
         {std::vector<std::string>{}, std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus",
                                                              "PATH=/nonexistent"}}) {
        platform::FileDialogRequest request;
        request.environment = environment;
        const auto answer = platform::NativeFileDialog::show(request);
        EXPECT_EQ(answer.kind, platform::FileDialogAnswer::Kind::Failed);
        EXPECT_NE(answer.error.find("no file dialog available"), std::string::npos);
    }
}

TEST(MainThreadQueue, TasksFromOtherThreadsRunInOrderOnTheDrainingThread) {
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            platform::MainThreadQueue::post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
                // Posted while draining: waits for the next turn.
                if (i == 2) platform::MainThreadQueue::post([&] { ran.push_back(3); });
            });
    });
    worker.join();
    platform::MainThreadQueue::drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    platform::MainThreadQueue::drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

class FileReferenceTest : public ::testing::Test {
protected:
    // The dialogs that save() starts find neither a portal nor zenity, and fail at once.
    void SetUp() override {
        std::filesystem::create_directories(dir);
        if (const char* path = std::getenv("PATH")) savedPath = path;
        setenv("GROOBA_NO_FILE_PORTAL", "1", 1);
        setenv("PATH", "/nonexistent", 1);
    }
    // Each dialog a test started has answered before the test ends, so that no dialog's thread
    // outlives the process, however loaded the machine: the wait is on the answers themselves,
    // with a bound of minutes only against a hang.
    void TearDown() override {
        const auto hangGuard = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (std::count(events.begin(), events.end(), "ioError") < dialogs &&
               std::chrono::steady_clock::now() < hangGuard) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            platform::MainThreadQueue::drain();
        }
        unsetenv("GROOBA_NO_FILE_PORTAL");
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // Saves through `ref`, whose dialog answers later with "ioError".
    void save(platform::FileReference& ref, const rt::Value& data, const std::string& name) {
        ref.save(data, name);
        ++dialogs;
    }

    // The dialogs that save() starts cannot open here; their late "ioError" may reach the file
    // reference in a later test's frame, so the listeners keep their own record alive.
    void listen(platform::FileReference& ref) {
        for (const char* type : {"select", "cancel", "ioError"})
            ref.addEventListener(type, platform::EventListener::make([heard = heard](platform::Event& e) {
                                     heard->push_back(e.type());
                                 }));
    }

    const std::string dir = std::filesystem::temp_directory_path() / ("grooba-fileref-" + std::to_string(getpid()));
    std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& events = *heard;
    std::ptrdiff_t dialogs = 0;
    std::string savedPath;
};

TEST_F(FileReferenceTest, SaveWritesThePendingBytesToTheChosenFile) {
    auto ref = rt::make<platform::FileReference>();
    listen(*ref);
    auto bytes = rt::make<platform::ByteArrayData>();
    bytes->data = {'a', 0, 'b'};
    save(*ref, rt::Value(bytes), "out.bin");
    const std::string target = dir + "/out.bin";
    ref->saveFileDialog_onSelect(target);
    EXPECT_EQ(events, std::vector<std::string>{"select"});
    EXPECT_EQ(ref->get_path(), target);
    EXPECT_EQ(ref->get_name(), "out.bin");
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string("a\0b", 3));

    save(*ref, rt::Value("text"), "a.txt");
    ref->saveFileDialog_onCancel();
    EXPECT_EQ(events, (std::vector<std::string>{"select", "cancel"}));
    EXPECT_TRUE(ref->get_data().isNull());
}

TEST_F(FileReferenceTest, ScriptsCannotChooseTheFileThemselves) {
    auto ref = rt::make<platform::FileReference>();
    listen(*ref);
    const rt::Value r(ref);
    const std::string elsewhere = dir + "/elsewhere.txt";
    EXPECT_THROW(rt::callMethod(r, "openFileDialog_onSelect", std::array<rt::Value, 1>{rt::Value(elsewhere)}),
                 rt::Error);
    save(*ref, rt::Value("secret"), "a.txt");
    EXPECT_THROW(rt::callMethod(r, "saveFileDialog_onSelect", std::array<rt::Value, 1>{rt::Value(elsewhere)}),
                 rt::Error);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    try {
        rt::setProperty(r, "path", rt::Value(elsewhere));
    } catch (const rt::Error&) {
    }
    EXPECT_EQ(ref->get_path(), "");
    EXPECT_TRUE(events.empty());
    // The cancel entry points take no path and stay open to scripts.
    rt::callMethod(r, "openFileDialog_onCancel", std::array<rt::Value, 0>{});
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
}

TEST(FileDialogReflection, ThePlatformClassesAreReachableByName) {
    for (const char* name : {"openfl.net.FileReference", "openfl.net.FileFilter", "lime.ui.FileDialog",
                             "openfl.events.IOErrorEvent"})
        EXPECT_NE(rt::ClassInfo::byName(name), nullptr) << name;
    const auto* filter = rt::ClassInfo::byName("openfl.net.FileFilter");
    const rt::Value made = filter->construct(std::array<rt::Value, 2>{rt::Value("JSON"), rt::Value("*.json")});
    EXPECT_EQ(rt::getField(made, "extension").toString(), "*.json");
    // A dialog type out of range from a script is refused.
    const rt::Value dialog = rt::ClassInfo::byName("lime.ui.FileDialog")->construct({});
    EXPECT_THROW(rt::callMethod(dialog, "browse", std::array<rt::Value, 1>{rt::Value(99)}), rt::Error);
}

}  // namespace
