// Any bytes handed to the scene loader end as content errors or a built scene, never a crash
// or a hang. What was built is then activated and run for a few frames with every engine and
// game type linked, so creation hooks and first ticks meet whatever field values the bytes
// gave them. One world serves every input; each input's objects are destroyed afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "json_number_mutator.h"
#include "platform/internal/content_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cc;
  static World* const world = fuzz::KeptWorld(fuzz::ContentRoot(), true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<GameObject*> roots;
  world->content().BuildSceneFromText(text, "scenes/Fuzz.json", roots);
  world->content().ClearErrors();
  world->content().Activate(roots);
  for (int i = 0; i < 4; ++i) world->Frame(1.f / 60.f);
  // Everything goes, persistent objects too, so no input leaves anything to the next.
  for (GameObject* r : world->roots()) world->Destroy(r);
  world->SetTimeScale(1);
  world->Frame(1.f / 60.f);
  return 0;
}
