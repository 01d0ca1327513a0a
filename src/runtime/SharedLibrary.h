#pragma once

#include <string>

namespace rt {

// A shared library opened while the program runs instead of linked to it, so that neither it nor
// what it pulls in is loaded and bound before it is first wanted. It is opened in a scope of its
// own: its symbols do not join the ones every later look-up of the process searches. It stays
// open until the process ends.
class SharedLibrary {
public:
    // Opens the library of that file name (a soname such as "libcurl.so.4").
    explicit SharedLibrary(const char* name);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Points `function` at the library's function `name`, with the type of its declaration;
    // null when the library or the function is missing, which `error` then tells.
    template <class F>
    void bind(F*& function, const char* name) {
        function = reinterpret_cast<F*>(symbol(name));
    }

    // Why the library or one of the functions bound so far could not be found; empty when all
    // were.
    const std::string& error() const noexcept { return error_; }

private:
    void* symbol(const char* name);

    void* handle_;
    std::string error_;
};

}  // namespace rt
