#include "platform/render/OpenGL.h"

#include <algorithm>
#include <string_view>

namespace platform {

int glVersion() {
    // "major.minor[.release] [vendor text]", after an "OpenGL ES " prefix on ES contexts.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text) return 0;
    while (*text && (*text < '0' || *text > '9')) ++text;
    int major = 0, minor = 0;
    for (; *text >= '0' && *text <= '9'; ++text) major = major * 10 + (*text - '0');
    if (*text == '.')
        for (++text; *text >= '0' && *text <= '9'; ++text) minor = minor * 10 + (*text - '0');
    return major * 10 + minor;
}

bool hasGlExtension(const char* name) {
    const std::string_view wanted(name);
    if (glVersion() >= 30) {
        // The single extension string is gone from core contexts: ask for them one at a time.
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
            if (extension && wanted == extension) return true;
        }
        return false;
    }
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    for (std::string_view rest(list ? list : ""); !rest.empty();) {
        const size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == wanted) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

}  // namespace platform
