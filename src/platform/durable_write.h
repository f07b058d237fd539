#pragma once
// Writing a whole file so that a crash or a power cut leaves the old file or the new one, never
// a mix or a short one. The bytes go to a temporary file beside it, ".<name>.<process id>.tmp"
// (a leading dot, so listings of the folder can pass over it), which is synced to disk and
// renamed over the target; then the folder is synced, so the new name lasts too.
#include <string>
#include <string_view>

namespace cc {

// False, with `error` naming the step and the system's reason, when the file could not be
// written; the file at `path` is then as it was, and no temporary is left behind.
bool WriteFileDurably(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace cc
