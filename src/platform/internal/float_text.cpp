#include "platform/internal/float_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace cc {

std::string ShortestFloatText(float value) {
  char buf[32];
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point to_chars or from_chars: the fewest
  // significant digits that read back as the same float, found by trying each count.
  for (int digits = 1; digits <= 9; ++digits) {
    const int n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (n > 0 && (std::strtof(buf, nullptr) == value || digits == 9 || value != value))
      return std::string(buf, static_cast<size_t>(n));
  }
  return "nan";
#else
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
#endif
}

double ShortestFloatAsDouble(float value) {
  const std::string text = ShortestFloatText(value);
#ifdef __EMSCRIPTEN__
  return std::strtod(text.c_str(), nullptr);
#else
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
#endif
}

}  // namespace cc
