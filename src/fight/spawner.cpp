/*
 * Builds the decor once, at the first tick, in two passes. The first places the buildings and
 * records them in order; the second walks neighbouring pairs and lays coins between their facing
 * anchors, so it needs the buildings in place.
 */
#include "fight/spawner.h"

#include <cmath>
#include <string>

#include "fight/point_saver.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
// Takes the building's own PointSaver first, then one from its children; null when neither has
// one.
PointSaver* AnchorsOf(GameObject* building) {
  if (!building) return nullptr;
  if (auto* p = building->GetComponent<PointSaver>()) return p;
  return building->GetComponentInChildren<PointSaver>(true);
}
}  // namespace

void Spawner::OnStart() {
  if (!modelBuilding) {
    Log::Error("Spawner on '" + gameObject().name + "': modelBuilding is not set; no decor");
    return;
  }
  const float rot = transform().rotation();
  // The decor joins the spawner's own part of the scene (at the same world places), so it hides
  // and shows with the arena it dresses; a spawner at the root spawns roots.
  Transform* holder = transform().parent();
  for (int x = -20; x <= 20; x += 10) {
    // The upper bound is exclusive, so y is a whole number from -5 to -1.
    const int y = world().random().Range(-5, 0);
    GameObject* b = world().Instantiate(
        *modelBuilding, Vec3(static_cast<float>(x), static_cast<float>(y), 0), rot, holder);
    buildings.emplace_back(b);
  }
  if (!modelCoin) return;
  for (size_t k = 0; k + 1 < buildings.size(); ++k) {
    PointSaver* left = AnchorsOf(buildings[k].get());
    PointSaver* right = AnchorsOf(buildings[k + 1].get());
    if (!left || !right || !left->point2 || !right->point1) {
      Log::Error("Spawner on '" + gameObject().name +
                 "': building template lacks a PointSaver with point1 and point2; pair " +
                 std::to_string(k) + " gets no coins");
      continue;
    }
    const Vec3 a = left->point2->position();
    const Vec3 b = right->point1->position();
    // One coin per whole unit of gap: 4.7 gives 4 coins. A gap under 1 or a negative one gives
    // none, so the division by n below never meets zero.
    const int n = static_cast<int>(b.x - a.x);  // truncated toward zero
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      // The straight line between the anchors plus a tent: with n = 4 the coins sit 1.5, 2.5, 3.5
      // and 2.5 above it.
      const float y = a.y + t * (b.y - a.y) + 3.5f - 4.f * std::fabs(0.5f - t);
      world().Instantiate(*modelCoin, Vec3(a.x + static_cast<float>(i), y, 0), rot, holder);
    }
  }
}

CC_COMPONENT(Spawner) {
  r.Field("modelBuilding", &Spawner::modelBuilding)
      .Field("modelCoin", &Spawner::modelCoin)
      .Field("buildings", &Spawner::buildings);
}

}  // namespace cc
