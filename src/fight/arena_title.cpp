/*
 * Registers ArenaTitle's single field, binding the name "title" to the member.
 */
#include "fight/arena_title.h"

#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(ArenaTitle) {
  r.Field("title", &ArenaTitle::title);
}

}  // namespace cc
