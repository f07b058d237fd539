// Any bytes in a template file end as content errors or a template, never a crash or a hang.
// The template is loaded the way a scene asks for it (a template instance with overrides),
// copied once more with Instantiate, and both copies run a few frames. Templates are cached per
// world, so each input gets a fresh world over a scratch copy of the content folder whose
// templates/ holds the input as "fuzz.json" beside links to the real templates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "json_number_mutator.h"
#include "platform/internal/content_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cc;
  static fuzz::ScratchContent scratch("templates");
  scratch.Write("fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  auto world = fuzz::MakeWorld(scratch.root(), true);
  std::vector<GameObject*> roots;
  world->content().BuildSceneFromText(
      R"({"objects":[{"template":"fuzz","name":"A","position":[1,0],
          "overrides":{"":{"Transform":{"localScale":[-1,1]}}}}]})",
      "scenes/Fuzz.json", roots);
  world->content().Activate(roots);
  if (GameObject* t = world->LoadTemplate("fuzz")) world->Instantiate(*t, Vec3{-1, 0, 0}, 0);
  for (int i = 0; i < 4; ++i) world->Frame(1.f / 60.f);
  return 0;
}
