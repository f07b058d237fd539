#include "shell/persistant.h"

#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void Persistant::OnCreate() {
  world().DontDestroyOnLoad(&gameObject());
  const std::vector<Persistant*> all = world().FindObjectsOfType<Persistant>();
  if (all.size() < 2) return;
  for (Persistant* p : all) {
    if (p == this || p->archType != archType) continue;
    if (!alwaysNew && p->type == type)
      world().Destroy(&gameObject());
    else
      world().Destroy(&p->gameObject());
  }
}

void Persistant::UnKeep() {
  world().Destroy(&gameObject());
}

CC_COMPONENT(Persistant) {
  r.Field("archType", &Persistant::archType)
      .Field("type", &Persistant::type)
      // The loader reads a component's "type" key as its type name, so scene files set the
      // variant under this second name (template overrides can use "type" itself).
      .Field("variant", &Persistant::type)
      .Field("alwaysNew", &Persistant::alwaysNew)
      .Op("UnKeep", &Persistant::UnKeep);
}

}  // namespace cc
