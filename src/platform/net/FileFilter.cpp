/*
 * Registers the filter for scripts, with a constructor taking the description and then the
 * extension patterns.
 */
#include "platform/net/FileFilter.h"

namespace platform {

RT_REFLECT(FileFilter, "openfl.net.FileFilter", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<FileFilter>(a.str(0), a.str(1)); });
    r.field("description", &FileFilter::description);
    r.field("extension", &FileFilter::extension);
}

}  // namespace platform
