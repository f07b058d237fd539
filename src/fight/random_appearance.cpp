#include "fight/random_appearance.h"

#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void RandomAppearance::OnStart() {
  // r in 0..99; the object stays for r <= randomPercentage (31 of 100 draws at 30).
  const int r = world().random().Range(0, 100);
  if (randomPercentage < static_cast<float>(r)) gameObject().SetActive(false);
}

CC_COMPONENT(RandomAppearance) {
  r.Field("randomPercentage", &RandomAppearance::randomPercentage);
}

}  // namespace cc
