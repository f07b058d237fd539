#pragma once
// The training lab's hitbox view: over the arena and under the interface, the body colliders a
// strike can land on (hurtboxes) and the strike colliders armed this moment (hitboxes) of the
// watched fighters, as coloured outlines. Drawn through the render system's own lines, so it
// shows in the window (either backend) and in headless screenshots alike.
#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Collider2D;
class DinoControl;
class RenderSystem;
class Text;
template <class T>
struct PrivateRegistration;

class HitboxOverlay : public Component {
 public:
  bool shown = false;
  Color hitColor{1, 0.18f, 0.22f, 1};     // an armed strike
  Color hurtColor{0.3f, 1, 0.45f, 0.9f};  // where a strike lands
  float lineWidth = 4;                    // reference pixels (1920×1080)
  Ref<Text> caption;                      // the switch's caption
  std::string onCaption = "HITBOXES ON";
  std::string offCaption = "HITBOXES OFF";

  // The fighters whose boxes are drawn (the lab's two).
  void Watch(DinoControl& a, DinoControl& b);
  void Toggle();
  void SetShown(bool on);
  // Outlines drawn in the last frame: armed hitboxes and hurtboxes.
  int hitboxesDrawn() const { return hitsDrawn_; }
  int hurtboxesDrawn() const { return hurtsDrawn_; }

  void OnStart() override;
  void OnDestroy() override;

 private:
  friend struct PrivateRegistration<HitboxOverlay>;
  struct Watched {
    Ref<DinoControl> fighter;
    std::vector<Ref<Collider2D>> hurtboxes;  // found once: a fighter's colliders never change
  };
  void Draw(RenderSystem& render);
  bool Outline(RenderSystem& render, const Collider2D& c, const Color& color, float width);
  void RefreshCaption();

  std::array<Watched, 2> watched_;
  int hook_ = -1;
  int hitsDrawn_ = 0, hurtsDrawn_ = 0;
};

}  // namespace cc
