#pragma once
// A number as log lines and content messages show it: printf's "%g", six significant digits
// without trailing zeros (0.5, 2, 1e+06), the text a default-formatted stream gives too.
#include <cstdio>
#include <string>

namespace cc {

inline std::string NumberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace cc
