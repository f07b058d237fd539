#pragma once
// Scratch files and folders of tests. Several test programs run at once (copies of one, or the
// suites of two build folders on one machine), so a fixed name in the shared temporary folder
// would be written, read and removed by both: each name carries the process's id.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace cc::test {

inline std::string ScratchPath(const std::string& name) {
  std::string dir = ::testing::TempDir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "cc_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace cc::test
