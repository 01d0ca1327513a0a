/*
 * Registers the dialog kinds' script names with the runtime, in the enum's order.
 */
#include "platform/ui/FileDialogType.h"

namespace platform {

RT_ENUM(FileDialogType, "lime.ui.FileDialogType", "OPEN", "OPEN_DIRECTORY", "OPEN_MULTIPLE", "SAVE");

}  // namespace platform
