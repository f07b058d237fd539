#pragma once
// Small stored documents of the game's own (a saved touch layout) read and written through the
// registered fields of a struct declared with CC_STRUCT, so that no game source parses JSON.
//
// Reading is strict, as a stored document must be whole: every registered field must be there
// (those of nested structs too) unless its JSON path is listed in `mayLack`, and fit its codec;
// keys that name no field are passed over, since a later version may add some. Writing gives
// one compact JSON object with its keys in name order; a float is written as the shortest
// decimal that reads back as the same float. Numbers, flags, text and nested structs are
// written; fields of other kinds are left out.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace cc {

namespace detail {
bool ReadFieldsText(std::string_view text, const std::type_info& type, void* out,
                    const std::vector<std::string>& mayLack, std::string& fault);
std::string WriteFieldsText(const std::type_info& type, const void* in,
                            const std::vector<std::string>& leaveOut);
}  // namespace detail

// False, with the first fault in `fault` ("not a JSON object", or "<JSON path>: <what>"), when
// `text` does not hold every field of T in a form it reads; `out` may then be partly filled.
template <class T>
bool ReadFieldsText(std::string_view text, T& out, std::string& fault,
                    const std::vector<std::string>& mayLack = {}) {
  return detail::ReadFieldsText(text, typeid(T), &out, mayLack, fault);
}
// The fields of `in` as JSON text, without those at the JSON paths in `leaveOut`.
template <class T>
std::string WriteFieldsText(const T& in, const std::vector<std::string>& leaveOut = {}) {
  return detail::WriteFieldsText(typeid(T), &in, leaveOut);
}

}  // namespace cc
