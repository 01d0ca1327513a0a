// The portal side of NativeFileDialog: org.freedesktop.portal.FileChooser on the session bus,
// through a private GDBus connection and a main context of the calling thread's own.
#include <gio/gio.h>
#include <glib-unix.h>

#include <atomic>
#include <memory>

#include "platform/ui/NativeFileDialog.h"
#include "runtime/SharedLibrary.h"

namespace platform {

namespace {

// How long the portal may take to answer the call that opens its dialog; the dialog itself
// stays open for as long as the user wants.
constexpr int kCallTimeoutMs = 3000;

// The GIO and GObject functions the portal calls, from GIO opened when the first dialog asks for
// the portal: a program that shows no dialog never loads GIO, nor GObject and the mount and
// SELinux libraries it pulls in. (GLib itself is in the process anyway, for the text shaper.)
struct GioApi {
    decltype(&g_dbus_connection_new_for_address_sync) connectionForAddress = nullptr;
    decltype(&g_dbus_connection_call_sync) callSync = nullptr;
    decltype(&g_dbus_connection_signal_subscribe) signalSubscribe = nullptr;
    decltype(&g_dbus_connection_signal_unsubscribe) signalUnsubscribe = nullptr;
    decltype(&g_bus_watch_name_on_connection) watchName = nullptr;
    decltype(&g_bus_unwatch_name) unwatchName = nullptr;
    decltype(&g_signal_connect_data) signalConnect = nullptr;
    decltype(&g_signal_handler_disconnect) signalDisconnect = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    bool loaded = false;

    // The process's one table, loaded on the first call (any thread).
    static const GioApi& get() {
        static const GioApi api = [] {
            static rt::SharedLibrary library("libgio-2.0.so.0");
            GioApi a;
            library.bind(a.connectionForAddress, "g_dbus_connection_new_for_address_sync");
            library.bind(a.callSync, "g_dbus_connection_call_sync");
            library.bind(a.signalSubscribe, "g_dbus_connection_signal_subscribe");
            library.bind(a.signalUnsubscribe, "g_dbus_connection_signal_unsubscribe");
            library.bind(a.watchName, "g_bus_watch_name_on_connection");
            library.bind(a.unwatchName, "g_bus_unwatch_name");
            library.bind(a.signalConnect, "g_signal_connect_data");
            library.bind(a.signalDisconnect, "g_signal_handler_disconnect");
            library.bind(a.objectUnref, "g_object_unref");
            a.loaded = library.error().empty();
            return a;
        }();
        return api;
    }
};

template <class T, void (*Free)(T*)>
struct GFree {
    void operator()(T* p) const { Free(p); }
};
template <class T>
void unrefObject(T* p) {
    GioApi::get().objectUnref(p);
}
using Connection = std::unique_ptr<GDBusConnection, GFree<GDBusConnection, unrefObject<GDBusConnection>>>;
using Variant = std::unique_ptr<GVariant, GFree<GVariant, g_variant_unref>>;

struct Response {
    bool done = false;
    guint32 code = 2;
    std::vector<std::string> paths;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
    auto* response = static_cast<Response*>(data);
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response->code, &results);
    const gchar** uris = nullptr;
    if (results && g_variant_lookup(results, "uris", "^a&s", &uris)) {
        for (const gchar** uri = uris; *uri; ++uri) {
            if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
                response->paths.emplace_back(path);
                g_free(path);
            }
        }
        g_free(uris);
    }
    if (results) g_variant_unref(results);
    response->done = true;
}

void onClosed(GDBusConnection*, gboolean, GError*, gpointer data) { static_cast<Response*>(data)->done = true; }
gboolean onCancelled(gint, GIOCondition, gpointer data) {
    static_cast<Response*>(data)->done = true;
    return G_SOURCE_REMOVE;
}
void onVanished(GDBusConnection*, const gchar*, gpointer data) { static_cast<Response*>(data)->done = true; }

GVariant* filterList(const std::string& filter) {
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    for (const auto& group : NativeFileDialog::filterGroups(filter)) {
        std::string name;
        GVariantBuilder patterns;
        g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
        for (const auto& ext : group) {
            if (!name.empty()) name += ", ";
            name += ext;
            g_variant_builder_add(&patterns, "(us)", 0u, ("*." + ext).c_str());
        }
        g_variant_builder_add(&filters, "(sa(us))", name.c_str(), &patterns);
    }
    return g_variant_builder_end(&filters);
}

GVariant* options(const FileDialogRequest& request, const std::string& token) {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&b, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&b, "{sv}", "modal", g_variant_new_boolean(TRUE));
    if (request.type == FileDialogType::OPEN_MULTIPLE)
        g_variant_builder_add(&b, "{sv}", "multiple", g_variant_new_boolean(TRUE));
    if (request.type == FileDialogType::OPEN_DIRECTORY)
        g_variant_builder_add(&b, "{sv}", "directory", g_variant_new_boolean(TRUE));
    if (!request.filter.empty()) g_variant_builder_add(&b, "{sv}", "filters", filterList(request.filter));
    if (!request.defaultPath.empty()) {
        const bool isFolder = g_file_test(request.defaultPath.c_str(), G_FILE_TEST_IS_DIR);
        gchar* folder = isFolder ? g_strdup(request.defaultPath.c_str()) : g_path_get_dirname(request.defaultPath.c_str());
        gchar* absolute = g_canonicalize_filename(folder, nullptr);
        if (g_file_test(absolute, G_FILE_TEST_IS_DIR))
            g_variant_builder_add(&b, "{sv}", "current_folder", g_variant_new_bytestring(absolute));
        g_free(absolute);
        g_free(folder);
        if (request.type == FileDialogType::SAVE && !isFolder) {
            gchar* name = g_path_get_basename(request.defaultPath.c_str());
            g_variant_builder_add(&b, "{sv}", "current_name", g_variant_new_string(name));
            g_free(name);
        }
    }
    return g_variant_builder_end(&b);
}

}  // namespace

void NativeFileDialog::prepare() { GioApi::get(); }

std::optional<FileDialogAnswer> NativeFileDialog::showPortal(const FileDialogRequest& request) {
    // Without a session bus there is no portal; GDBus would otherwise try to start a bus.
    const std::string bus = request.env("DBUS_SESSION_BUS_ADDRESS");
    // Without GIO there is no way to the portal either.
    const GioApi& gio = GioApi::get();
    if (bus.empty() || !gio.loaded) return std::nullopt;

    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    std::optional<FileDialogAnswer> answer;
    [&] {
        Connection connection(gio.connectionForAddress(
            bus.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr));
        if (!connection) return;

        // The connection is ours alone, so every Response on it answers this request; listening
        // before the call means the answer cannot be missed.
        static std::atomic<unsigned> counter{0};
        const std::string token = "grooba" + std::to_string(++counter);
        Response response;
        const guint subscription = gio.signalSubscribe(
            connection.get(), "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request", "Response", nullptr,
            nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &response, nullptr);
        // A portal that goes away ends the wait.
        const gulong closed =
            gio.signalConnect(connection.get(), "closed", G_CALLBACK(onClosed), &response, nullptr, GConnectFlags(0));

        const bool save = request.type == FileDialogType::SAVE;
        Variant reply(gio.callSync(
            connection.get(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
            "org.freedesktop.portal.FileChooser", save ? "SaveFile" : "OpenFile",
            g_variant_new("(ss@a{sv})", "", request.title.c_str(), options(request, token)), G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr));
        if (reply) {
            // A portal that quits without answering ends the wait too (watched once it has
            // answered the call, so that a portal started for the call is not taken as gone).
            const guint watch = gio.watchName(connection.get(), "org.freedesktop.portal.Desktop",
                                              G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr, onVanished, &response, nullptr);
            // A cancel ends the wait too; the portal closes the dialog as the connection goes.
            GSource* cancelled = nullptr;
            if (request.cancel && request.cancel->fd() >= 0) {
                cancelled = g_unix_fd_source_new(request.cancel->fd(), G_IO_IN);
                g_source_set_callback(cancelled, G_SOURCE_FUNC(onCancelled), &response, nullptr);
                g_source_attach(cancelled, context);
            }
            while (!response.done) g_main_context_iteration(context, TRUE);
            if (cancelled) {
                g_source_destroy(cancelled);
                g_source_unref(cancelled);
            }
            gio.unwatchName(watch);
            FileDialogAnswer result;
            if (response.code == 0 && !response.paths.empty()) {
                result.kind = FileDialogAnswer::Kind::Selected;
                result.paths = std::move(response.paths);
            }
            answer = std::move(result);
        }
        gio.signalDisconnect(connection.get(), closed);
        gio.signalUnsubscribe(connection.get(), subscription);
    }();
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return answer;
}

}  // namespace platform
