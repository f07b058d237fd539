#pragma once
// An X display for tests that open real windows: a private Xvfb server started once for the
// test program (stopped when it exits), else the DISPLAY already set. Tests skip, naming
// why(), when neither is there.
#include <string>

namespace cc::test {

class VirtualDisplay {
 public:
  // Starts the display on first use and points DISPLAY and SDL's video driver at it.
  static bool Ready();
  static const std::string& why();
};

}  // namespace cc::test
