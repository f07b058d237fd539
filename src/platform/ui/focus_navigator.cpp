/*
 * Lets keyboard and gamepads drive the interface. Update reads the devices into one intent,
 * decides whether the interface or the play controls own the keys, makes sure there is a usable
 * focus, and then clicks, tabs, adjusts a slider or moves. The focus is the UiSystem's selected
 * object, so it is shared with pointer input. Possible targets are gathered from the UiSystem's
 * items and tested by CanFocus, which raycasts to leave out covered widgets. A visible focus that
 * stops being usable goes into a short history, from which it can return later.
 */
#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace cc {

namespace {

constexpr float kRepeatDelay = 0.4f;    // real seconds a direction is held before it repeats
constexpr float kRepeatPeriod = 0.12f;  // then one step every this many
constexpr float kStickOn = 0.5f;        // stick deflection that counts as a press
constexpr float kStickOff = 0.3f;       // and the one below which it is let go
constexpr size_t kHistory = 8;          // focus history kept for closing panels

int Btn(GamepadButton b) {
  return static_cast<int>(b);
}

// A disabled button does not hide an enabled slider on the same object; with both enabled the
// button wins.
Selectable* SelectableOf(const GameObject& g) {
  if (Button* b = g.GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  if (Slider* s = g.GetComponent<Slider>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

// The root counts as being under itself.
bool IsUnder(const GameObject& g, const GameObject& root) {
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

// Where a stick points, with some slack so a stick resting near the threshold does not flicker.
template <class D>
D StickDir(float x, float y, D was) {
  // A deflection of 0.4 keeps the previous answer: None for a stick on its way out, Right for one
  // easing back from Right. Equal axes count as horizontal.
  const float on = std::max(std::fabs(x), std::fabs(y));
  if (on < kStickOff) return D::None;
  if (on < kStickOn) return was;
  if (std::fabs(x) >= std::fabs(y)) return x > 0 ? D::Right : D::Left;
  return y > 0 ? D::Up : D::Down;
}

}  // namespace

FocusNavigator::FocusNavigator(UiSystem& ui) : ui_(ui) {
  candidates_.reserve(64);
  buried_.reserve(kHistory);
  playControls_.reserve(4);
}

void FocusNavigator::Forget() {
  buried_.clear();
  candidates_.clear();
  pressing_.reset();
  // Live play controls stay registered; only dead references are dropped.
  std::erase_if(playControls_, [](const Ref<Component>& c) { return !c; });
}

void FocusNavigator::AddPlayControls(Component& c) {
  for (const Ref<Component>& r : playControls_)
    if (r.get() == &c) return;
  playControls_.emplace_back(&c);
}

// The reference outlives the press, so the held flag decides whether it still counts.
const GameObject* FocusNavigator::pressing() const {
  return submitHeld_ ? pressing_.get() : nullptr;
}

// --- reading the keys ---

FocusNavigator::Intent FocusNavigator::Read(Input& in, float realDelta) {
  Intent it;
  // The edge is a direction that went down this frame, where the last one read wins; held is the
  // first one found still down.
  Dir edge = Dir::None, held = Dir::None;
  auto key = [&](Key k, Dir d) {
    if (in.GetKeyDown(k)) edge = d;
    if (in.GetKey(k) && held == Dir::None) held = d;
  };
  key(Key::UpArrow, Dir::Up);
  key(Key::DownArrow, Dir::Down);
  key(Key::LeftArrow, Dir::Left);
  key(Key::RightArrow, Dir::Right);
  submitHeld_ = in.GetKey(Key::Enter) || in.GetKey(Key::KeypadEnter) || in.GetKey(Key::Space);
  it.submit =
      in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::KeypadEnter) || in.GetKeyDown(Key::Space);
  it.back = in.backDown();
  for (int pad = 0; pad < Input::kMaxGamepads; ++pad) {
    if (!in.gamepadConnected(pad)) {
      // A pad that comes back with its stick pushed then counts as a new press.
      stick_[pad] = Dir::None;
      continue;
    }
    auto button = [&](GamepadButton b, Dir d) {
      if (in.GetGamepadButtonDown(pad, Btn(b))) edge = d;
      if (in.GetGamepadButton(pad, Btn(b)) && held == Dir::None) held = d;
    };
    button(GamepadButton::DpadUp, Dir::Up);
    button(GamepadButton::DpadDown, Dir::Down);
    button(GamepadButton::DpadLeft, Dir::Left);
    button(GamepadButton::DpadRight, Dir::Right);
    const Dir s =
        StickDir(in.GetGamepadAxis(pad, static_cast<int>(GamepadAxis::LeftX)),
                 in.GetGamepadAxis(pad, static_cast<int>(GamepadAxis::LeftY)), stick_[pad]);
    // An axis has no down event, so a press is a change from last frame's direction, including a
    // swing straight from Up to Right.
    if (s != Dir::None && s != stick_[pad]) edge = s;
    if (s != Dir::None && held == Dir::None) held = s;
    stick_[pad] = s;
    it.submit |= in.GetGamepadButtonDown(pad, Btn(GamepadButton::A));
    submitHeld_ |= in.GetGamepadButton(pad, Btn(GamepadButton::A));
    it.back |= in.GetGamepadButtonDown(pad, Btn(GamepadButton::B));
  }
  if (in.GetKeyDown(Key::Tab))
    it.tab = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) ? -1 : 1;

  if (edge != Dir::None) {
    repeatDir_ = edge;
    // A held direction steps at once, again after 0.4 s, then at about 0.52 s, 0.64 s and so on.
    repeatIn_ = kRepeatDelay;
    it.dir = edge;
  } else if (held == Dir::None || held != repeatDir_) {
    // Repeating needs the held direction to be the one last pressed; otherwise it stops until a
    // new press.
    repeatDir_ = Dir::None;
  } else if ((repeatIn_ -= realDelta) <= 0) {
    // Adding keeps the overshoot: a timer at -0.05 becomes 0.07, so the average rate does not
    // depend on frame length.
    repeatIn_ += kRepeatPeriod;
    it.dir = held;
  }
  return it;
}

// Gamepad B is absent because Update uses it up itself on active frames, even when there is no
// other input.
void FocusNavigator::UseKeys(Input& in) {
  for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::Tab, Key::Enter,
                Key::KeypadEnter, Key::Space})
    in.UseKeyDown(k);
  for (int pad = 0; pad < Input::kMaxGamepads; ++pad)
    for (GamepadButton b : {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                            GamepadButton::DpadRight, GamepadButton::A})
      in.UseGamepadButtonDown(pad, Btn(b));
}

// --- who may take the focus ---

bool FocusNavigator::PlayControlsActive() {
  // Dropping dead references first lets the loop below dereference without a check.
  std::erase_if(playControls_, [](const Ref<Component>& c) { return !c; });
  for (const Ref<Component>& c : playControls_)
    if (c->isActiveAndEnabled()) return true;
  return false;
}

// A layer is modal if it is an active loose overlay that takes raycasts, or an unclipped raycast
// graphic covering the screen. Edges may fall short by one pixel, so rounding in the layout does
// not matter.
bool FocusNavigator::ModalLayerUp() const {
  for (const Ref<Overlay>& o : ui_.looseOverlays_)
    if (const Overlay* ov = o.get(); ov && ov->isActiveAndEnabled() && ov->raycastTarget)
      return true;
  const Vec2 screen = ui_.screenSize();
  for (const UiSystem::Item& item : ui_.items()) {
    const Graphic* g = item.graphic;
    if (!g->raycastTarget || !g->isActiveAndEnabled() || item.clipped) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    const Rect r = rt->screenRect();
    if (r.x <= 1 && r.y <= 1 && r.x + r.width >= screen.x - 1 && r.y + r.height >= screen.y - 1)
      return true;
  }
  return false;
}

// A widget qualifies when it is interactable, has a positive size and is what a raycast at its
// centre resolves to. One behind a panel therefore fails, though it is still active.
bool FocusNavigator::CanFocus(GameObject& g) const {
  const Selectable* s = SelectableOf(g);
  if (!s || !s->interactable) return false;
  const RectTransform* rt = g.GetComponent<RectTransform>();
  if (!rt) return false;
  const Rect r = rt->screenRect();
  const Vec2 c = r.center();
  if (r.width <= 0 || r.height <= 0) return false;
  // The search starts at the parent, so a scroll view on the widget itself is not taken for its
  // container.
  if (const Transform* parent = g.transform().parent())
    if (const ScrollView* sv = parent->gameObject().GetComponentInParent<ScrollView>();
        sv && sv->isActiveAndEnabled()) {
      const RectTransform* vp =
          sv->viewport ? sv->viewport.get() : sv->GetComponent<RectTransform>();
      if (vp) {
        const Rect view = vp->screenRect();
        if (!view.Contains(c)) {
          // Scrolled out of sight: it counts while its view could be pressed.
          const GameObject* hit = ui_.TargetOf(ui_.RaycastItems(view.center()));
          return hit && IsUnder(*hit, sv->gameObject());
        }
      }
    }
  const Vec2 screen = ui_.screenSize();
  if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;
  return ui_.TargetOf(ui_.RaycastItems(c)) == &g;
}

// Several items can resolve to one target, so duplicates are skipped. Item order is kept, and Step
// and FirstOfLayer depend on it.
void FocusNavigator::Collect() {
  candidates_.clear();
  for (const UiSystem::Item& item : ui_.items()) {
    GameObject* t = ui_.TargetOf(item.graphic);
    if (!t || !SelectableOf(*t)) continue;
    if (std::find(candidates_.begin(), candidates_.end(), t) == candidates_.end())
      candidates_.push_back(t);
  }
}

// The first focusable candidate is only a fallback; one marked focusFirst wins even when it comes
// later.
GameObject* FocusNavigator::FirstOfLayer() {
  Collect();
  GameObject* first = nullptr;
  for (GameObject* g : candidates_) {
    if (!CanFocus(*g)) continue;
    if (SelectableOf(*g)->focusFirst) return g;
    if (!first) first = g;
  }
  return first;
}

void FocusNavigator::Bury(GameObject& g) {
  // Removing an earlier entry for the same object moves it to the newest place instead of listing
  // it twice.
  std::erase_if(buried_, [&](const Ref<GameObject>& r) { return !r || r.get() == &g; });
  if (buried_.size() >= kHistory) buried_.erase(buried_.begin());
  buried_.emplace_back(&g);
}

// Searches from the newest entry back and drops the one found with all newer ones: from A, B, C
// with C unusable, B is returned and A remains. If none qualifies, the history is untouched.
GameObject* FocusNavigator::Unbury() {
  for (size_t i = buried_.size(); i-- > 0;) {
    GameObject* g = buried_[i].get();
    if (g && CanFocus(*g)) {
      buried_.resize(i);
      return g;
    }
  }
  return nullptr;
}

// --- moving ---

GameObject* FocusNavigator::Nearest(GameObject& from, Dir d) {
  if (const Selectable* s = SelectableOf(from)) {
    // A neighbour named on the widget beats geometry, but only while it can take the focus;
    // otherwise the search by position goes on.
    const Ref<GameObject>* named = d == Dir::Up     ? &s->selectOnUp
                                   : d == Dir::Down ? &s->selectOnDown
                                   : d == Dir::Left ? &s->selectOnLeft
                                                    : &s->selectOnRight;
    if (GameObject* n = named->get(); n && n != &from && CanFocus(*n)) return n;
  }
  const RectTransform* frt = from.GetComponent<RectTransform>();
  if (!frt) return nullptr;
  const Rect a = frt->screenRect();
  const int axis = d == Dir::Left || d == Dir::Right ? 0 : 1;
  // Screen y grows upwards here, so Up is positive like Right.
  const float sign = d == Dir::Right || d == Dir::Up ? 1.f : -1.f;
  auto lo = [](const Rect& r, int ax) { return ax == 0 ? r.x : r.y; };
  auto hi = [](const Rect& r, int ax) { return ax == 0 ? r.x + r.width : r.y + r.height; };
  auto mid = [](const Rect& r, int ax) { return ax == 0 ? r.center().x : r.center().y; };
  const int side = 1 - axis;
  Collect();
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (GameObject* g : candidates_) {
    if (g == &from || !CanFocus(*g)) continue;
    const Rect b = g->GetComponent<RectTransform>()->screenRect();
    if (sign * (mid(b, axis) - mid(a, axis)) <= 0.5f) continue;  // not that way
    const float gap =
        std::max(0.f, sign > 0 ? lo(b, axis) - hi(a, axis) : lo(a, axis) - hi(b, axis));
    // Moving right from a 100×40 widget at (0, 0): one of the same size at (150, 0) scores its
    // gap, 50. One at (110, 100) scores 10 + 2·60 + 0.25·100 = 155, so the nearer but offset one
    // loses.
    const float sideGap =
        std::max(0.f, std::max(lo(a, side), lo(b, side)) - std::min(hi(a, side), hi(b, side)));
    // Among widgets level with each other, the one more in line wins.
    const float score = gap + 2 * sideGap + 0.25f * std::fabs(mid(b, side) - mid(a, side));
    // On a tie the earlier candidate stays.
    if (score < bestScore) {
      bestScore = score;
      best = g;
    }
  }
  return best;
}

GameObject* FocusNavigator::Step(GameObject& from, int tab) {
  Collect();
  // The starting widget is kept even if it cannot take the focus, as its place in the order is
  // needed to step from.
  std::erase_if(candidates_, [&](GameObject* g) { return g != &from && !CanFocus(*g); });
  if (candidates_.empty()) return nullptr;
  const auto at = std::find(candidates_.begin(), candidates_.end(), &from);
  if (at == candidates_.end()) return candidates_.front();
  const int n = static_cast<int>(candidates_.size());
  const int i = static_cast<int>(at - candidates_.begin());
  // The second modulo handles stepping back from the start: with 3 widgets, index 0 and tab -1, -1
  // % 3 is -1, and adding 3 gives index 2.
  return candidates_[static_cast<size_t>(((i + tab) % n + n) % n)];
}

// Returns true for any direction along the slider's axis, whatever SetValue does, so such a key
// never moves the focus away. A direction across the axis returns false and is left to Nearest.
bool FocusNavigator::Adjust(Slider& s, Dir d) {
  const bool vertical =
      s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
  const bool along = vertical ? d == Dir::Up || d == Dir::Down : d == Dir::Left || d == Dir::Right;
  if (!along) return false;
  const bool reversed =
      s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::TopToBottom;
  float step = s.wholeNumbers ? 1.f : (s.maxValue - s.minValue) / 10;
  // With maxValue below minValue the step is negative, also for whole numbers, so the forward
  // direction still heads for maxValue.
  if (s.maxValue < s.minValue) step = -std::fabs(step);
  const bool up = d == Dir::Right || d == Dir::Up;
  // Right on a RightToLeft slider steps back: from 0.5 in a 0 to 1 range it asks for 0.4.
  s.SetValue(s.value + (up != reversed ? step : -step));
  return true;
}

void FocusNavigator::MoveTo(GameObject& g) {
  ui_.SetSelected(&g);
  const Transform* parent = g.transform().parent();
  ScrollView* sv = parent ? parent->gameObject().GetComponentInParent<ScrollView>() : nullptr;
  if (const RectTransform* rt = g.GetComponent<RectTransform>(); sv && sv->isActiveAndEnabled())
    sv->ScrollIntoView(rt->screenRect(), ui_.FocusRingOutset(g));
}

// --- one frame ---

void FocusNavigator::Update(Input& in, float realDelta) {
  // Read runs before any early return, so stick directions and the held submit stay current while
  // play controls own the keys.
  const Intent it = Read(in, realDelta);
  if (it.back) shown_ = true;
  bool padB = false;
  for (int pad = 0; pad < Input::kMaxGamepads; ++pad)
    padB |= in.gamepadConnected(pad) && in.GetGamepadButton(pad, Btn(GamepadButton::B));
  // With play controls in charge, only a modal layer takes the keys; looked for only when a
  // key could matter, as the fight frame loop runs through here.
  active_ = !PlayControlsActive() || ((it.any() || padB || shown_) && ModalLayerUp());
  in.gamepadBOnBack = active_;
  if (!active_) {
    pressing_.reset();
    // A walk key held on into a panel does not start stepping through it.
    repeatDir_ = Dir::None;
    return;
  }
  // B is the back key here, not the strike it is in play.
  for (int pad = 0; pad < Input::kMaxGamepads; ++pad)
    in.UseGamepadButtonDown(pad, Btn(GamepadButton::B));
  // Until a key is used, a selection made by pointer is left alone.
  if (!shown_ && !it.any()) return;

  GameObject* focus = ui_.selected();
  if (focus && !CanFocus(*focus)) {
    if (shown_) {
      // Remembered so that the focus can come back here once the widget is reachable again, for
      // example when a panel over it closes.
      Bury(*focus);
      ui_.SetSelected(nullptr);
      focus = nullptr;
    } else {
      // A pointer player's last press: a key shows the focus anew.
      focus = nullptr;
    }
  }
  if (!focus) {
    // The most recent usable entry of the history comes before a fresh pick from the layer.
    focus = Unbury();
    if (!focus) focus = FirstOfLayer();
    if (!focus) return;
    MoveTo(*focus);
    if (it.any()) {
      // The first press shows where the focus is; it neither moves nor clicks.
      shown_ = true;
      UseKeys(in);
      return;
    }
  }
  if (!it.any()) return;
  UseKeys(in);
  // The focus was valid but hidden, so this press only reveals it, as above.
  if (!shown_) {
    shown_ = true;
    return;
  }
  // One action a frame: submit comes before tab, and tab before a direction.
  if (it.submit) {
    pressing_ = focus;
    // Nothing reads focus after the click, whose listeners can run arbitrary code. A focused
    // slider has no click action.
    if (Button* b = focus->GetComponent<Button>()) b->Click();
  } else if (it.tab != 0) {
    if (GameObject* next = Step(*focus, it.tab)) MoveTo(*next);
  } else if (it.dir != Dir::None) {
    Slider* s = focus->GetComponent<Slider>();
    if (!(s && Adjust(*s, it.dir)))
      if (GameObject* next = Nearest(*focus, it.dir)) MoveTo(*next);
  }
}

}  // namespace cc
