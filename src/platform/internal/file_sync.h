#pragma once
// Engine-internal: asking the disk to keep what was written to a file, or the names in a folder.
#include <string>

namespace cc {

// False when the file cannot be opened or synced.
bool SyncFile(const std::string& path);
// The folder holding `path` ("." for a bare name). Best effort: a file system that cannot sync
// a folder keeps its names as well as it can anyway.
void SyncFolderOf(const std::string& path);

}  // namespace cc
