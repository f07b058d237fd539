#pragma once
// Engine-internal: a float written as the shortest text that reads back as the same float
// ("0.85", not "0.8500000238418579"), for stored values and documents a person may read.
// Not-a-number is "nan" and the infinities "inf" / "-inf". The browser build, whose C++
// library has no floating-point to_chars, writes the fewest significant digits in printf's %g
// form instead ("1e+02" for 100): longer at times, but it reads back the same.
#include <string>

namespace cc {

std::string ShortestFloatText(float value);
// The double that text reads as: what a JSON writer is handed so it prints the short form.
double ShortestFloatAsDouble(float value);

}  // namespace cc
