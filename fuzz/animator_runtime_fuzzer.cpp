// The animator playing the real fighter controllers and clips under any sequence of parameter
// writes, triggers, rebinds, speeds and time steps (negative, zero, huge, NaN included): no
// crash, no hang, and the state it reports is one of its controller's. The clips' events call
// the fighters' own operations, so the fighter around the animator is a real template copy.
// Input: byte 0 picks the fighter template; then two-byte operations [op][arg], with four more
// bytes for a float where the operation takes one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "platform/anim/animator.h"

namespace {

const char* const kFighters[] = {"fighters/trex_green", "fighters/trex_crimson",
                                 "fighters/triceratops_blue", "fighters/triceratops_sand"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cc;
  if (size < 1) return 0;
  static World* const world = fuzz::KeptWorld(fuzz::ContentRoot(), true);
  GameObject* model = world->LoadTemplate(kFighters[data[0] % std::size(kFighters)]);
  if (!model) return 0;
  GameObject* fighter = world->Instantiate(*model, Vec3{0, 0, 0}, 0);
  Animator* anim = fighter->GetComponentInChildren<Animator>(true);
  const AnimatorController* ctrl = anim ? anim->runtimeController() : nullptr;
  world->Frame(1.f / 60.f);  // binds the controller
  ctrl = anim ? anim->runtimeController() : nullptr;
  if (!ctrl || ctrl->parameters.empty()) {
    world->Destroy(fighter);
    world->Frame(1.f / 60.f);
    return 0;
  }
  auto readFloat = [&](size_t& i) {
    float f = 0;
    if (i + 4 <= size) std::memcpy(&f, data + i, 4);
    i += 4;
    return f;
  };
  for (size_t i = 1; i + 2 <= size;) {
    const uint8_t op = data[i], arg = data[i + 1];
    i += 2;
    const int id = arg % static_cast<int>(ctrl->parameters.size());
    const std::string& name = ctrl->parameters[static_cast<size_t>(id)].name;
    switch (op % 9) {
      case 0:
        anim->SetBool(name, arg & 0x80);
        break;
      case 1:
        anim->SetFloat(name, readFloat(i));
        break;
      case 2:
        anim->SetTrigger(name);
        break;
      case 3:
        anim->ResetTrigger(id);
        break;
      case 4:
        anim->Update(static_cast<int8_t>(arg) / 60.f);
        break;
      case 5:
        anim->Update(readFloat(i));
        break;
      case 6:
        anim->Rebind();
        break;
      case 7:
        anim->speed = static_cast<int8_t>(arg) / 16.f;
        break;
      default:
        world->Frame(1.f / 60.f);
        break;
    }
  }
  const std::string& state = anim->currentStateName();
  if (ctrl->FindState(state) < 0) std::abort();  // it plays a state its controller has
  world->Destroy(fighter);
  world->Frame(1.f / 60.f);
  return 0;
}
