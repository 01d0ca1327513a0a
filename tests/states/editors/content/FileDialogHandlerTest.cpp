/*
 * Drives FileDialogHandler through its open, folder and save requests with the test in the user's
 * place. A test starts a request, calls the select or cancel entry point of the handler's file
 * reference, and then looks at which callbacks ran and what the handler holds. The callbacks add
 * their names to one shared list, which expectIdleWith compares while checking that the handler is
 * ready for another request. Further tests cover overlapping and chained requests, answers that
 * come after the handler is gone, failures, and calls made by name as scripts make them.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/EventListener.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/editors/content/FileDialogHandler.h"

namespace {

using dialogtest::counter;

// The tests answer the dialogs through the file reference's own entry points. The dialogs they
// start cannot open (no display, no portal) and their answers are never collected here, except
// in the test of that case.
class FileDialogHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // std::nullopt removes a variable instead of leaving it set but empty. `env` is a member,
        // so the old values come back when the fixture is destroyed after each test.
        env.set("GROOBA_NO_FILE_PORTAL", "1");
        env.set("DISPLAY", std::nullopt);
        env.set("WAYLAND_DISPLAY", std::nullopt);
    }

    void expectIdleWith(std::vector<std::string> expected) {
        // Compares the whole list in order, so a callback that ran twice, giving {"complete",
        // "complete"} for {"complete"}, fails as well. The listener check below catches a finished
        // request that would still hear the next one's answer.
        EXPECT_EQ(calls, expected);
        EXPECT_TRUE(handler->completed);
        EXPECT_TRUE(handler->_currentEvent.isNull());
        EXPECT_FALSE(handler->_fileRef->hasEventListener("select"));
    }

    dialogtest::ScopedEnv env;
    dialogtest::TempDir dir;
    // Declared before the callbacks and the handler because each callback keeps a reference to it;
    // members are destroyed in reverse order, so the list outlives them.
    std::vector<std::string> calls;
    rt::Value complete = counter(calls, "complete");
    rt::Value cancel = counter(calls, "cancel");
    rt::Value error = counter(calls, "error");
    rt::Ref<FileDialogHandler> handler = rt::make<FileDialogHandler>();
};

TEST_F(FileDialogHandlerTest, OpenHoldsTheChosenFilesTextBeforeTheCallback) {
    const std::string file = dir.file("chart.json");
    dialogtest::writeFile(file, "{\"song\": \"x\"}\n");
    dialogtest::TraceLines trace;
    // These checks run inside the callback, so they show that the text and path are in place
    // before it is called and not merely once the answer has been dealt with.
    auto checked = counter(calls, "complete", [&] {
        EXPECT_TRUE(handler->completed);
        EXPECT_EQ(handler->data.toString(), "{\"song\": \"x\"}\n");
        EXPECT_EQ(handler->path.toString(), file);
    });
    handler->open(std::nullopt, "Open chart", nullptr, checked, cancel, error);
    EXPECT_FALSE(handler->completed);
    EXPECT_TRUE(handler->_fileRef->hasEventListener("select"));
    // The file is read and the callback has run by the time this returns, so nothing needs
    // draining before the checks.
    handler->_fileRef->openFileDialog_onSelect(file);
    expectIdleWith({"complete"});
    EXPECT_EQ(trace.lines, std::vector<std::string>{"Loaded file from: " + file});
}

TEST_F(FileDialogHandlerTest, OpenDirectoryGivesTheFolderAndNoData) {
    dialogtest::TraceLines trace;
    handler->openDirectory("Pick a folder", complete, cancel, error);
    // A folder arrives through the same entry point as a chosen file. The pending request decides
    // that only the path is kept and nothing is read.
    handler->_fileRef->openFileDialog_onSelect(dir.path());
    expectIdleWith({"complete"});
    EXPECT_EQ(handler->path.toString(), dir.path());
    EXPECT_TRUE(handler->data.isNull());
    EXPECT_EQ(trace.lines, std::vector<std::string>{"Loaded directory: " + dir.path()});
}

TEST_F(FileDialogHandlerTest, SaveWritesTheTextWhereTheUserChose) {
    dialogtest::TraceLines trace;
    const std::string target = dir.file("saved.json");
    // Before any save dialog has answered, scripts read no saved path at all.
    EXPECT_TRUE(rt::getField(rt::Value(handler->_fileRef), "_trackSavedPath").isNull());
    // The text has tabs and line breaks but no final newline, and readFile reads it back in
    // binary, so any added or translated character would show.
    handler->save("chart.json", "{\n\t\"a\": 1\n}", complete, cancel, error);
    handler->_fileRef->saveFileDialog_onSelect(target);
    expectIdleWith({"complete"});
    EXPECT_EQ(dialogtest::readFile(target), "{\n\t\"a\": 1\n}");
    EXPECT_EQ(handler->path.toString(), target);
    EXPECT_EQ(handler->_fileRef->_trackSavedPath, target);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"Saved file to: " + target});

    // Without a name or a text the dialog still runs and the file comes out empty.
    const std::string empty = dir.file("empty.txt");
    // The old content shows that saving nothing still empties an existing file: "old" has to
    // become "".
    dialogtest::writeFile(empty, "old");
    handler->save();
    handler->_fileRef->saveFileDialog_onSelect(empty);
    EXPECT_TRUE(handler->completed);
    EXPECT_EQ(dialogtest::readFile(empty), "");
}

// Lets a test go over the kinds of request in a loop. `start` takes the callbacks in the order
// complete, cancel, error; `cancel` calls the entry point for that kind of dialog, which open and
// openDirectory share while save has its own.
struct Request {
    const char* name;
    std::function<void(FileDialogHandler&, const rt::Value&, const rt::Value&, const rt::Value&)> start;
    std::function<void(FileReferenceCustom&)> cancel;
};

const Request kRequests[] = {
    {"open", [](auto& h, auto& a, auto& b, auto& c) { h.open(std::nullopt, std::nullopt, nullptr, a, b, c); },
     [](FileReferenceCustom& f) { f.openFileDialog_onCancel(); }},
    {"openDirectory", [](auto& h, auto& a, auto& b, auto& c) { h.openDirectory(std::nullopt, a, b, c); },
     [](FileReferenceCustom& f) { f.openFileDialog_onCancel(); }},
    {"save", [](auto& h, auto& a, auto& b, auto& c) { h.save("a.json", "{}", a, b, c); },
     [](FileReferenceCustom& f) { f.saveFileDialog_onCancel(); }},
};

TEST_F(FileDialogHandlerTest, CancellingCallsOnlyOnCancel) {
    for (const auto& request : kRequests) {
        SCOPED_TRACE(request.name);
        // One handler serves all the rounds, so the list is emptied to count each by itself. Going
        // round again also shows that a cancelled request does not block the next.
        calls.clear();
        request.start(*handler, complete, cancel, error);
        request.cancel(*handler->_fileRef);
        expectIdleWith({"cancel"});
        EXPECT_TRUE(handler->data.isNull());
        EXPECT_TRUE(handler->path.isNull());

        // Without an onCancel the handler just goes back to idle.
        calls.clear();
        request.start(*handler, complete, rt::Value(), error);
        request.cancel(*handler->_fileRef);
        expectIdleWith({});
    }
}

TEST_F(FileDialogHandlerTest, ARequestWhileOneIsPendingFailsAndLeavesItAlone) {
    const std::string file = dir.file("a.json");
    dialogtest::writeFile(file, "[]");
    handler->open(std::nullopt, std::nullopt, nullptr, complete, cancel, error);
    const rt::Value listener = handler->_currentEvent;
    for (const auto& request : kRequests) {
        SCOPED_TRACE(request.name);
        try {
            // `cancel` is passed for all three callbacks on purpose: had a refused request
            // replaced the pending ones, the answer at the end would record "cancel" and not
            // "complete".
            request.start(*handler, cancel, cancel, cancel);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.value().toString(), "You must finish previous operation before starting a new one.");
        }
        EXPECT_FALSE(handler->completed);
        EXPECT_TRUE(handler->_currentEvent == listener);
    }
    handler->_fileRef->openFileDialog_onSelect(file);
    expectIdleWith({"complete"});
    EXPECT_EQ(handler->data.toString(), "[]");
}

TEST_F(FileDialogHandlerTest, TheCallbackMayStartTheNextDialog) {
    const std::string file = dir.file("a.json");
    dialogtest::writeFile(file, "{}");
    // Runs while the first answer is still being handled. The handler must therefore be idle
    // before it calls back, or this request would be refused as overlapping.
    auto next = counter(calls, "complete", [&] { handler->openDirectory("Next", complete, cancel, error); });
    handler->open(std::nullopt, std::nullopt, nullptr, next, cancel, error);
    handler->_fileRef->openFileDialog_onSelect(file);
    EXPECT_EQ(calls, std::vector<std::string>{"complete"});
    // The second request is pending now, so the handler must not mark itself completed or drop its
    // listener after the callback returns.
    EXPECT_FALSE(handler->completed);
    handler->_fileRef->openFileDialog_onSelect(dir.path());
    expectIdleWith({"complete", "complete"});
    EXPECT_EQ(handler->path.toString(), dir.path());
}

TEST_F(FileDialogHandlerTest, DestroyWhilePendingLeavesALateAnswerUnheard) {
    const std::string file = dir.file("a.json");
    dialogtest::writeFile(file, "{}");
    handler->open(std::nullopt, std::nullopt, nullptr, complete, cancel, error);
    // destroy() clears the handler's own `_fileRef`, so this second reference keeps the object
    // alive to receive the late answers below.
    const rt::Ref<FileReferenceCustom> fileRef = handler->_fileRef;
    handler->destroy();
    EXPECT_TRUE(handler->completed);
    EXPECT_FALSE(handler->_fileRef);
    EXPECT_TRUE(handler->onComplete.isNull());
    fileRef->openFileDialog_onSelect(file);
    fileRef->openFileDialog_onCancel();
    fileRef->dispatchEvent(rt::make<platform::IOErrorEvent>());
    EXPECT_TRUE(calls.empty());

    // Dropping a pending handler without destroy is as safe.
    auto other = rt::make<FileDialogHandler>();
    other->open(std::nullopt, std::nullopt, nullptr, complete, cancel, error);
    const rt::Ref<FileReferenceCustom> otherRef = other->_fileRef;
    // Drops the test's reference to the handler while `otherRef` keeps the file reference alive,
    // so the answers that follow still have an object to arrive at.
    other = nullptr;
    otherRef->openFileDialog_onSelect(file);
    otherRef->openFileDialog_onCancel();
    EXPECT_TRUE(calls.empty());
}

// Each failure has to end in exactly one "error" and an idle handler. The same handler is used
// throughout, so a failed request must also leave it able to start another.
TEST_F(FileDialogHandlerTest, InputErrorsCallOnError) {
    handler->save("a.json", "{}", complete, cancel, error);
    handler->_fileRef->dispatchEvent(rt::make<platform::IOErrorEvent>());
    expectIdleWith({"error"});

    // A chosen file that cannot be read is an input error too, with no data.
    calls.clear();
    handler->open(std::nullopt, std::nullopt, nullptr, complete, cancel, error);
    handler->_fileRef->openFileDialog_onSelect(dir.file("missing.json"));
    expectIdleWith({"error"});
    EXPECT_TRUE(handler->data.isNull());

    // So is a save into a folder that does not exist.
    calls.clear();
    handler->save("a.json", "{}", complete, cancel, error);
    handler->_fileRef->saveFileDialog_onSelect(dir.file("no/such/folder/a.json"));
    expectIdleWith({"error"});
}

TEST_F(FileDialogHandlerTest, WithNoDialogOnTheDesktopTheErrorReachesOnError) {
    // No portal (no session bus) and no zenity on the PATH, though a display is named.
    env.set("GROOBA_NO_FILE_PORTAL", std::nullopt);
    env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    env.set("DISPLAY", ":0");
    // The test's folder is empty, so a search of the PATH finds no program at all.
    env.set("PATH", dir.path());
    std::string reason;
    // The callbacks made by `counter` ignore their arguments, so the message is taken from the
    // event itself, by a listener added before the request starts.
    handler->_fileRef->addEventListener("ioError", platform::EventListener::make([&](platform::Event& e) {
                                            reason = static_cast<platform::IOErrorEvent&>(e).text;
                                        }));
    handler->open(std::nullopt, "Open", nullptr, complete, cancel, error);
    // Here the answer comes by way of the main thread's queue, which nothing else empties in this
    // test. The other tests call the entry points directly and have no need to wait.
    ASSERT_TRUE(dialogtest::drainUntil([&] { return !calls.empty(); }));
    expectIdleWith({"error"});
    EXPECT_NE(reason.find("no file dialog available"), std::string::npos) << reason;
}

TEST_F(FileDialogHandlerTest, ScriptsReachEveryMemberByName) {
    const rt::Value h(handler);
    for (const char* name : {"_fileRef", "onComplete", "onCancel", "onError", "_currentEvent", "data", "path",
                             "completed", "open", "openDirectory", "save", "destroy", "_startUp", "removeEvents",
                             "onLoadComplete", "onLoadDirectoryComplete", "onSaveComplete", "onCancelFn", "onErrorFn"})
        EXPECT_TRUE(rt::hasField(h, name)) << name;
    EXPECT_TRUE(rt::hasField(rt::Value(handler->_fileRef), "_trackSavedPath"));
    EXPECT_TRUE(rt::hasField(rt::Value(handler->_fileRef), "browseEx"));

    // Junk from a script gives script errors, never a crash.
    rt::callMethod(h, "open", std::array<rt::Value, 3>{rt::Value(1e308), rt::Value(std::nan("")), rt::Value()});
    // The open just before was accepted in spite of its odd arguments and is still pending, so
    // this save is refused as overlapping. The onCancelFn call then ends that open by hand.
    EXPECT_THROW(rt::callMethod(h, "save", std::array<rt::Value, 0>{}), rt::Error);
    rt::callMethod(h, "onCancelFn", std::array<rt::Value, 0>{});
    EXPECT_TRUE(handler->completed);
    // A filter list holding a null fails at once and leaves nothing pending.
    auto badFilters = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value()});
    EXPECT_THROW(rt::callMethod(h, "open", std::array<rt::Value, 3>{rt::Value(), rt::Value(), rt::Value(badFilters)}),
                 rt::Error);
    // The request threw while starting, so the handler has to be idle again by now; otherwise
    // every later request would be refused.
    EXPECT_TRUE(handler->completed);
    EXPECT_TRUE(handler->_currentEvent.isNull());
    rt::callMethod(h, "destroy", std::array<rt::Value, 0>{});
    // After destroy() there is no file reference left, so starting a request or finishing one has
    // to raise a script error and not follow a null reference.
    EXPECT_THROW(rt::callMethod(h, "openDirectory", std::array<rt::Value, 0>{}), rt::Error);
    EXPECT_THROW(rt::callMethod(h, "onLoadComplete", std::array<rt::Value, 0>{}), rt::Error);
}

}  // namespace
