// The zenity side of NativeFileDialog: zenity, found on the request's PATH, runs with an
// argument vector (no shell) in the request's environment; its answer is read from its standard
// output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ui/NativeFileDialog.h"

namespace platform {

namespace {

// zenity's filter: "png, ogg | *.png *.ogg".
std::string zenityFilter(const std::vector<std::string>& group) {
    // Names and patterns grow together, so the label shows the same extensions that the patterns
    // match.
    std::string names, patterns;
    for (const auto& ext : group) {
        if (!names.empty()) {
            names += ", ";
            patterns += ' ';
        }
        names += ext;
        patterns += "*." + ext;
    }
    return "--file-filter=" + names + " | " + patterns;
}

// Builds the argument vector with the program's name first, as argv needs. Path and title are
// joined to their option by "=", so one that begins with a dash is not read as an option of its
// own.
std::vector<std::string> zenityArguments(const FileDialogRequest& request) {
    std::vector<std::string> args{"zenity", "--file-selection"};
    switch (request.type) {
        case FileDialogType::OPEN: break;
        case FileDialogType::OPEN_DIRECTORY: args.emplace_back("--directory"); break;
        case FileDialogType::OPEN_MULTIPLE:
            args.emplace_back("--multiple");
            // Puts each chosen path on its own line, which splitLines takes apart again.
            args.emplace_back("--separator=\n");
            break;
        case FileDialogType::SAVE:
            args.emplace_back("--save");
            args.emplace_back("--confirm-overwrite");
            break;
    }
    if (!request.defaultPath.empty()) args.push_back("--filename=" + request.defaultPath);
    if (!request.title.empty()) args.push_back("--title=" + request.title);
    for (const auto& group : NativeFileDialog::filterGroups(request.filter)) args.push_back(zenityFilter(group));
    return args;
}

// The executable `name` in the folders of `path` (the system's folders when it is unset). An
// empty or relative entry is skipped: the program is never taken from the working folder.
std::string findProgram(const std::string& name, std::string path) {
    if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        if (end > start && path[start] == '/') {
            const std::string candidate = path.substr(start, end - start) + "/" + name;
            // The first folder with an executable match wins: "bin::/usr/bin" can only give
            // /usr/bin/zenity.
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Empty lines are dropped, so the line feed that ends the output adds no path.
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::optional<FileDialogAnswer> NativeFileDialog::showZenity(const FileDialogRequest& request) {
    // zenity needs an X or Wayland display, so without either name it is not started.
    if (request.env("DISPLAY").empty() && request.env("WAYLAND_DISPLAY").empty()) return std::nullopt;
    const std::string program = findProgram("zenity", request.env("PATH"));
    if (program.empty()) return std::nullopt;

    // argv points into these strings, so args must stay unchanged until the spawn is done; envp
    // leans on request.environment in the same way.
    const std::vector<std::string> args = zenityArguments(request);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : request.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of programs that other threads start meanwhile; the
    // child's dup2 copies do not carry the flag.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // Nothing else of the game's (sockets, files) reaches the dialog.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    // Returns an error number instead of setting errno. The program is a full path, so no second
    // search takes place.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must go, or the reads below would never see the end of the output
    // after zenity exits.
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        return std::nullopt;
    }

    // The answer comes on standard output, GTK's complaints on standard error; a cancel ends the
    // dialog, whose pipes then close.
    std::string output, errors;
    // poll skips negative descriptors, so -1 turns an entry off: here when there is no cancel,
    // later for each pipe that has ended.
    const int cancelFd = request.cancel ? request.cancel->fd() : -1;
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {cancelFd, POLLIN, 0}};
    std::string* sinks[2] = {&output, &errors};
    constexpr size_t kLimit = 1u << 20;
    // Counts the pipes still open. Both are read in one loop, since zenity could block on a full
    // error pipe while only its output was awaited.
    int remaining = 2;
    bool cancelled = false;
    while (remaining > 0) {
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[2].fd >= 0 && fds[2].revents) {
            kill(pid, SIGTERM);
            cancelled = true;
            // Taken out after the first signal, or a descriptor that stays readable would make
            // every poll return at once. The loop still runs until the pipes close.
            fds[2].fd = -1;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report only POLLHUP; the read then returns 0 and the pipe is
            // retired.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                // Text past the limit is read but dropped, so zenity does not block. The test
                // comes before the append, so a sink can end up to one chunk over kLimit, and that
                // is how too long an output is recognised below.
                if (sinks[i]->size() <= kLimit) sinks[i]->append(chunk, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // End of file or a real error retires the pipe; after EINTR it stays and is polled
                // again.
                close(fds[i].fd);
                fds[i].fd = -1;
                --remaining;
            }
        }
    }
    // Finds something to close only when poll failed and broke the loop.
    for (int i = 0; i < 2; ++i)
        if (fds[i].fd >= 0) close(fds[i].fd);
    int status = 0;
    // Collects the child so that no zombie remains, and tries again when a signal interrupts the
    // wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    FileDialogAnswer answer;
    // Must come before the status is judged: a zenity ended by SIGTERM has no exit code and would
    // count as Failed.
    if (cancelled) return answer;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0 && output.size() > kLimit) {
        answer.kind = FileDialogAnswer::Kind::Failed;
        answer.error = "the file dialog chose more than it can pass on";
    } else if (code == 0) {
        answer.paths = splitLines(output);
        if (request.type != FileDialogType::OPEN_MULTIPLE && !answer.paths.empty()) {
            // One path, which may itself hold a line feed: all but the final one.
            if (!output.empty() && output.back() == '\n') output.pop_back();
            // So "/a\nb\n" stays the one path "/a\nb" instead of becoming two.
            answer.paths = {output};
        }
        // A successful exit that names no path counts as Cancelled.
        answer.kind = answer.paths.empty() ? FileDialogAnswer::Kind::Cancelled : FileDialogAnswer::Kind::Selected;
    } else if (code == 1 && errors.find("cannot open display") != std::string::npos) {
        // zenity also ends with 1 when the user cancels, so GTK's message tells the two apart;
        // without a display, show goes on to its "no file dialog available" answer.
        return std::nullopt;
    } else if (code == 1) {
        answer.kind = FileDialogAnswer::Kind::Cancelled;
    } else {
        answer.kind = FileDialogAnswer::Kind::Failed;
        answer.error = "the file dialog failed (zenity ended with status " + std::to_string(code) + ")";
    }
    return answer;
}

}  // namespace platform
