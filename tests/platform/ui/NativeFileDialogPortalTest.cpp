// The portal side of the native dialogs against a file-chooser portal of the test's own, on a
// private session bus (dbus-daemon) that the test starts.
#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "platform/app/MainThreadQueue.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/NativeFileDialog.h"
#include "runtime/Function.h"

// POSIX leaves this declaration to the program; the daemon is spawned with the test's own
// environment.
extern char** environ;

namespace {

// GDBus checks incoming calls against these signatures before onCall() runs, so onCall() can
// unpack its parameters without testing their types. The object path each method returns is the
// request's handle, on which the answer follows as a signal.
constexpr const char* kInterface = R"(<node><interface name="org.freedesktop.portal.FileChooser">
  <method name="OpenFile"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
  <method name="SaveFile"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
</interface></node>)";

// Answers every request with `code` and `uris`, and notes what it was asked.
class FakePortal {
public:
    FakePortal() {
        address_ = startBus();
        // Without a daemon there is no thread either, and ready_ stays false, which makes the
        // fixture skip its tests.
        if (address_.empty()) return;
        std::promise<bool> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, &ready] { serve(ready); });
        // Blocks until serve() has registered the portal or failed to. The promise lives on this
        // stack, so serve() may not use it after setting its value.
        ready_ = started.get();
    }
    ~FakePortal() {
        // The thread ends before the daemon is stopped, since it holds its bus connection until
        // its loop has returned.
        if (thread_.joinable()) {
            while (!loop_) std::this_thread::yield();
            g_main_loop_quit(loop_);
            thread_.join();
        }
        if (busPid_ > 0) {
            kill(busPid_, SIGTERM);
            // Reaps the daemon, which would otherwise stay behind as a zombie while the test
            // program runs.
            waitpid(busPid_, nullptr, 0);
        }
    }

    bool ready() const { return ready_; }
    // Until `wanted` was called (and clears what was noted).
    void waitForCall(const std::string& wanted) {
        // The lock is dropped at the end of each round, before the yield, so onCall() can take the
        // mutex and note its call. Clearing the name makes a second wait for the same method need
        // a new call. There is no time limit.
        for (;; std::this_thread::yield()) {
            std::lock_guard lock(mutex);
            if (method == wanted) {
                method.clear();
                return;
            }
        }
    }
    const std::string& address() const { return address_; }

    // onCall() reads the code and the uris on the portal's thread without the mutex, so a test
    // sets them before it starts a request.
    guint32 code = 0;
    std::vector<std::string> uris;
    // False: the dialog stays open, as while the user has not chosen.
    std::atomic<bool> answers = true;

    // Guards the three strings below, which onCall() writes on the portal's thread while a test
    // may be reading them.
    std::mutex mutex;
    std::string method, title, options;

private:
    // A session bus of our own; its address.
    std::string startBus() {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copy on stdout loses the close-on-exec flag, so the daemon keeps that one alone and
        // both original pipe ends close in it.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // With --nofork the spawned process is the daemon itself, so busPid_ is the one to signal
        // and wait for later.
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
        const int spawned =
            posix_spawnp(&busPid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With this end still open here, a daemon that exits without printing a line would leave
        // the read below waiting forever instead of meeting the end of the pipe.
        close(out[1]);
        std::string line;
        char c;
        while (spawned == 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        // After a failed spawn the pid is unspecified, and the destructor must not signal whatever
        // process it happens to name.
        if (spawned != 0) busPid_ = -1;
        return line;
    }

    // Runs in serve()'s loop. It notes the call first, then returns the handle, then sends the
    // response signal on that handle, so whoever sees the noted method cannot assume the caller
    // has its reply yet.
    static void onCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakePortal*>(data);
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // The two strings are borrowed from the parameters, but the options come as a reference of
        // our own, released on both ways out.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        const gchar* token = "t";
        g_variant_lookup(options, "handle_token", "&s", &token);
        {
            std::lock_guard lock(self->mutex);
            self->method = method;
            self->title = title;
            gchar* printed = g_variant_print(options, FALSE);
            self->options = printed;
            g_free(printed);
        }
        // A unique bus name is made to fit an object path: ":1.5" becomes "1_5", and with the
        // token "t" the handle ends in "request/1_5/t".
        std::string name = sender + 1;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        const std::string handle = "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
        if (!self->answers) {
            g_variant_unref(options);
            return;
        }

        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        std::vector<const gchar*> list;
        for (const auto& uri : self->uris) list.push_back(uri.c_str());
        // The length of -1 below means the list ends at a null pointer. With no uris the list is
        // that null alone and the result an empty array.
        list.push_back(nullptr);
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(list.data(), -1));
        // Addressed to the caller's unique name, so it goes to that connection and is not
        // broadcast on the bus.
        g_dbus_connection_emit_signal(connection, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", self->code, &results), nullptr);
        g_variant_unref(options);
    }

    void serve(std::promise<bool>& ready) {
        GMainContext* context = g_main_context_new();
        // GDBus delivers calls to the context that was the thread's default when the object was
        // registered. Without this push they would go to the global default context, which the
        // loop below does not run.
        g_main_context_push_thread_default(context);
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
        bool ok = connection && info &&
                  g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop", info->interfaces[0],
                                                    &vtable, this, nullptr, nullptr) > 0;
        if (ok) {
            // The name is requested after the object is registered, so a client that finds the
            // name also finds the object.
            GVariant* owned = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            ok = owned != nullptr;
            if (owned) g_variant_unref(owned);
        }
        // Made even when the setup failed: the destructor needs a loop to quit before it can join
        // this thread.
        loop_ = g_main_loop_new(context, FALSE);
        ready.set_value(ok);
        g_main_loop_run(loop_);
        g_main_loop_unref(loop_);
        if (info) g_dbus_node_info_unref(info);
        if (connection) g_object_unref(connection);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::string address_;
    // Stays at -1 until a daemon was spawned; the destructor tests for it because kill() with -1
    // would signal every process it may reach.
    pid_t busPid_ = -1;
    std::thread thread_;
    std::atomic<GMainLoop*> loop_{nullptr};
    bool ready_ = false;
};

// GoogleTest builds a new fixture for each test, so each has a bus and a portal of its own and
// nothing noted carries over.
class NativeFileDialogPortal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!portal.ready()) GTEST_SKIP() << "no dbus-daemon";
    }
    platform::FileDialogAnswer ask(platform::FileDialogRequest request) {
        // The address is passed in the request, leaving the process environment alone. The PATH
        // without programs keeps zenity from being found, so an answer can come only through the
        // portal.
        request.environment = {"DBUS_SESSION_BUS_ADDRESS=" + portal.address(), "PATH=/nonexistent"};
        return platform::NativeFileDialog::show(request);
    }
    FakePortal portal;
};

TEST_F(NativeFileDialogPortal, TheChosenFileComesBackAsAPath) {
    portal.uris = {"file:///tmp/some%20dir/chart.json"};
    const auto answer = ask({platform::FileDialogType::OPEN, "png,ogg;json", "", "Open a chart", {}, {}});
    EXPECT_EQ(answer.kind, platform::FileDialogAnswer::Kind::Selected);
    EXPECT_EQ(answer.paths, std::vector<std::string>{"/tmp/some dir/chart.json"});
    std::lock_guard lock(portal.mutex);
    EXPECT_EQ(portal.method, "OpenFile");
    EXPECT_EQ(portal.title, "Open a chart");
    // The semicolon separates filters and the comma the extensions within one, so "png,ogg;json"
    // gives two filters, named after their extensions. GVariant prints the number's type on the
    // first element of an array only, hence "uint32 0" and then a plain 0.
    EXPECT_NE(portal.options.find("'filters': <[('png, ogg', [(uint32 0, '*.png'), (0, '*.ogg')]), ('json', [(0, '*.json')])]>"),
              std::string::npos)
        << portal.options;
}

TEST_F(NativeFileDialogPortal, FoldersSavesAndCancels) {
    portal.uris = {"file:///tmp"};
    auto answer = ask({platform::FileDialogType::OPEN_DIRECTORY, "", "", "Pick", {}, {}});
    EXPECT_EQ(answer.paths, std::vector<std::string>{"/tmp"});
    {
        std::lock_guard lock(portal.mutex);
        EXPECT_NE(portal.options.find("'directory': <true>"), std::string::npos) << portal.options;
    }

    portal.uris = {"file:///tmp/out.json"};
    answer = ask({platform::FileDialogType::SAVE, "json", "/tmp/chart.json", "", {}, {}});
    EXPECT_EQ(answer.paths, std::vector<std::string>{"/tmp/out.json"});
    {
        std::lock_guard lock(portal.mutex);
        EXPECT_EQ(portal.method, "SaveFile");
        // Only the last part of the suggested path is expected as the name, while the path
        // returned above is the portal's choice and not the suggestion.
        EXPECT_NE(portal.options.find("'current_name': <'chart.json'>"), std::string::npos) << portal.options;
    }

    portal.code = 1;
    portal.uris = {};
    answer = ask({platform::FileDialogType::OPEN, "", "", "", {}, {}});
    EXPECT_EQ(answer.kind, platform::FileDialogAnswer::Kind::Cancelled);
}

// A dialog still open ends when cancelled, before it was asked for or while it waits.
TEST_F(NativeFileDialogPortal, ACancelEndsTheWait) {
    portal.answers = false;
    for (const bool beforeAsking : {true, false}) {
        SCOPED_TRACE(beforeAsking ? "before it was asked for" : "while it waits");
        const auto cancel = std::make_shared<platform::FileDialogCancel>();
        if (beforeAsking) cancel->cancel();
        // ask() blocks until the dialog ends, so it runs on a thread of its own while this one
        // cancels.
        auto answer = std::async(std::launch::async, [&] { return ask({platform::FileDialogType::OPEN, "", "", "", {}, cancel}); });
        if (!beforeAsking) {
            // Asked: the portal was called.
            portal.waitForCall("OpenFile");
            cancel->cancel();
        }
        // Waits for the asking thread, so the next round starts with no request still running.
        EXPECT_EQ(answer.get().kind, platform::FileDialogAnswer::Kind::Cancelled);
    }
}

// The game's dialogs through this portal: one answers on the main thread's turn; one still open
// when the program closes its dialogs (as its exit does) answers nothing and its thread is gone,
// the dialog object held by its owner alone.
TEST_F(NativeFileDialogPortal, TheGamesDialogsAnswerOrAreClosed) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because the setenv() below may invalidate the pointer getenv() returned.
    const std::optional<std::string> previousBus = bus ? std::optional<std::string>(bus) : std::nullopt;
    // browse() is given no environment, so the process's own has to point at the private bus until
    // the end of the test.
    setenv("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str(), 1);
    std::vector<std::string> heard;
    const auto listen = [&heard](const char* what) {
        return rt::Value(rt::makeFunction(what, -1, [&heard, what](std::span<const rt::Value>) {
            heard.push_back(what);
            return rt::Value();
        }));
    };
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answered" : "closed while open");
        portal.answers = answers;
        portal.uris = {"file:///tmp/a.json"};
        heard.clear();
        const auto dialog = rt::make<platform::FileDialog>();
        dialog->onSelect = listen("select");
        dialog->onCancel = listen("cancel");
        ASSERT_TRUE(dialog->browse(platform::FileDialogType::OPEN));
        portal.waitForCall("OpenFile");
        if (answers) {
            while (heard.empty()) platform::MainThreadQueue::drain();
            EXPECT_EQ(heard, std::vector<std::string>{"select"});
        } else {
            platform::FileDialog::closeAll();
            // Runs anything the closed dialog might have queued, so that an empty record proves it
            // stayed silent and was not merely late.
            platform::MainThreadQueue::drain();
            EXPECT_TRUE(heard.empty());
        }
        // A dialog thread or queued task still holding the object would make this 2 or more.
        EXPECT_EQ(dialog->refCount(), 1);
    }
    if (previousBus) setenv("DBUS_SESSION_BUS_ADDRESS", previousBus->c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
