/*
 * Looks a name up before storing it, and returns a view of the stored copy.
 */
#include "platform/name_pool.h"

namespace cc {

std::string_view NamePool::Intern(std::string_view name) {
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.emplace(name).first;
  return *it;
}

}  // namespace cc
