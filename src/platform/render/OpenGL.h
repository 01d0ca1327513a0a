#pragma once

// The GL functions, called directly: the GL library the program links dispatches each call to
// the current context's driver, so no loader library (and no table of several thousand bound
// entry points) is needed. The functions above GL 1.1 are declared from glext.h.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace platform {

// The current context's GL version as major * 10 + minor (2.1 is 21); 0 without a context.
int glVersion();
// Whether the current context offers the extension (GL_ARB_sync, ...).
bool hasGlExtension(const char* name);

}  // namespace platform
