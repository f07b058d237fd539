/*
 * Lets the player rearrange three touch layouts held in memory, one for a single player and two
 * for the halves of a shared screen, and writes them to the preferences on Save. OnStart loads
 * them and records the pictures' alphas before ShowView draws anything. Each update follows the
 * fingers first, then either steers the control held by the keys or looks for the back key. Edits
 * change layouts_, and Lay copies the result to the drawn widgets. view_ decides which layouts the
 * edits and Save touch.
 */
#include "shell/controls_editor.h"

#include <algorithm>
#include <cmath>

#include "common/pref_keys.h"
#include "fight/touch_layout_applier.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/project_settings.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "shell/scene_changer.h"

namespace cc {

namespace {

// A layout index is also its TouchLayoutKind value: 0 for one player, 1 for the left half, 2 for
// the right. Widgets and OnPage rely on that order.
constexpr int kLayouts = 3;
constexpr float kKeyMoveSpeed = 420;  // reference pixels per real second
constexpr float kKeySizeSpeed = 160;
// The corner handle: the top-right part of a control's square, this share of its side (and
// never less than a fingertip's worth of reference pixels).
constexpr float kCornerShare = 0.3f;
constexpr float kCornerMin = 40;
// The controls by the name their buttons show, in TouchControl order.
constexpr const char* kLabels[TouchLayout::kControls] = {"STICK", "HEAD",  "FOOT", "HAND",
                                                         "TAIL",  "SKILL", "PAUSE"};

TouchControl Control(int i) {
  return static_cast<TouchControl>(i);
}

}  // namespace

// The minimum size comes first because loading each layout takes it. The alphas must be recorded
// before ShowView, since Lay overwrites them with faded values.
void ControlsEditor::OnStart() {
  minSize_ = TouchLayoutApplier::MinimumSize(*this);
  PrefStore& prefs = world().prefs();
  layouts_.clear();
  for (int k = 0; k < kLayouts; ++k)
    layouts_.push_back(TouchLayout::Load(prefs, static_cast<TouchLayoutKind>(k), minSize_));
  fades_.clear();
  for (int k = 0; k < kLayouts; ++k)
    for (const Ref<GameObject>& w : Widgets(k))
      if (GameObject* g = w.get())
        for (Image* image : g->GetComponentsInChildren<Image>(true))
          fades_.push_back({Ref<Image>(image), image->color.a, k});
  if (Text* hint = keyHint ? keyHint->GetComponentInChildren<Text>(true) : nullptr) {
    // Grab puts a control's label in front of this text each time, so the authored wording is kept
    // apart; otherwise the labels would pile up.
    hintText_ = hint->text;
    if (UiSystem* ui = world().findSystem<UiSystem>()) ui->AddPlayControls(*hint);
  }
  Drop();
  const int view = prefs.GetInt(prefkeys::kControlsView);
  ShowView(view == 1 ? 1 : 0);
}

// Any index other than 0 or 1 gives the right half, so callers must pass only 0 to 2.
std::vector<Ref<GameObject>>& ControlsEditor::Widgets(int layout) {
  return layout == 0 ? onePlayer : layout == 1 ? leftHalf : rightHalf;
}

// The two-player view holds layouts 1 and 2 at once, so edits filtered by this can reach both
// halves.
bool ControlsEditor::OnPage(int layout) const {
  return view_ == 0 ? layout == 0 : layout != 0;
}

void ControlsEditor::Lay(int layout, int control) {
  const TouchLayout& l = layouts_[layout];
  auto& widgets = Widgets(layout);
  // A widget list may be shorter than the full set of controls, and a layout may lack a control;
  // both cases are skipped.
  if (control >= static_cast<int>(widgets.size()) || !l.Has(Control(control))) return;
  if (GameObject* g = widgets[control].get()) {
    const TouchLayout::Place& p = l.place(Control(control));
    TouchLayoutApplier::Place(*g, p.centre, p.size, l.regionSize());
  }
}

// The alpha is worked out from the recorded one, not from the current one, so repeated calls do
// not fade a picture further: 0.8 at opacity 0.5 gives 0.4 every time.
void ControlsEditor::Lay(int layout) {
  for (int c = 0; c < TouchLayout::kControls; ++c) Lay(layout, c);
  for (Fade& f : fades_)
    if (f.layout == layout)
      if (Image* image = f.image.get()) image->color.a = f.alpha * layouts_[layout].opacity;
}

// Held controls and drags are ended first because they may belong to the view being hidden. The
// layouts are not reloaded, so unsaved edits survive a change of view.
void ControlsEditor::ShowView(int view) {
  Drop();
  drags_.clear();
  view_ = view == 1 ? 1 : 0;
  if (GameObject* g = onePlayerView.get()) g->SetActive(view_ == 0);
  if (GameObject* g = twoPlayerView.get()) g->SetActive(view_ == 1);
  if (Text* t = viewCaption.get()) t->text = view_ == 0 ? "ONE PLAYER" : "TWO PLAYERS";
  for (int k = 0; k < kLayouts; ++k) Lay(k);
  // One slider serves both halves; in the two-player view it shows the left half's opacity.
  if (Slider* s = opacitySlider.get())
    s->SetValueWithoutNotify(layouts_[view_ == 0 ? 0 : 1].opacity);
}

void ControlsEditor::SetOpacity(float opacity) {
  const float o = std::clamp(opacity, TouchLayout::kMinOpacity, 1.f);
  for (int k = 0; k < kLayouts; ++k)
    if (OnPage(k)) {
      layouts_[k].opacity = o;
      Lay(k);
    }
}

// A layout that is not on the page is left alone, even when it is named outright.
void ControlsEditor::Mirror(int layout) {
  for (int k = 0; k < kLayouts; ++k)
    if (OnPage(k) && (layout < 0 || layout == k)) {
      layouts_[k].Mirror();
      Lay(k);
    }
}

void ControlsEditor::ResetView() {
  for (int k = 0; k < kLayouts; ++k)
    if (OnPage(k)) {
      layouts_[k] = TouchLayout::Default(static_cast<TouchLayoutKind>(k), minSize_);
      Lay(k);
    }
  // Showing the same view again refreshes the slider and ends any drag, whose starting place was
  // taken before the reset. The stored layouts stay as they were until Save.
  ShowView(view_);
}

void ControlsEditor::Grab(int id) {
  // A tap or a click presses the button too; only a key picks the control up, since a finger
  // drags it instead.
  const UiSystem* ui = world().findSystem<UiSystem>();
  if (!ui || !ui->focusShown()) return;
  // For example, 23 is layout 2, control 3: the right half's HAND.
  const int layout = id / 10, control = id % 10;
  if (layout < 0 || layout >= kLayouts || !OnPage(layout) ||
      !layouts_[layout].Has(Control(control)))
    return;
  heldLayout_ = layout;
  heldControl_ = control;
  if (GameObject* hint = keyHint.get()) {
    if (Text* t = hint->GetComponentInChildren<Text>(true))
      t->text = std::string(kLabels[control]) + ": " + hintText_;
    hint->SetActive(true);
  }
}

void ControlsEditor::Drop() {
  // A heldLayout_ below zero is what OnUpdate and SteerByKeys read as nothing held.
  heldLayout_ = heldControl_ = -1;
  if (GameObject* hint = keyHint.get()) hint->SetActive(false);
}

void ControlsEditor::Save() {
  PrefStore& prefs = world().prefs();
  // Only the layouts of the view on show are written; edits made in the other view are not.
  for (int k = 0; k < kLayouts; ++k)
    if (OnPage(k)) layouts_[k].Save(prefs);
  Leave();
}

void ControlsEditor::Cancel() {
  Leave();
}

void ControlsEditor::Leave() {
  Drop();
  drags_.clear();
  std::string to = world().prefs().GetString(prefkeys::kControlsReturnScene);
  // The store names the way back; only a scene of the game, and never this page, is taken.
  const auto& scenes = world().project().scenes;
  if (to == world().sceneName() || std::find(scenes.begin(), scenes.end(), to) == scenes.end())
    to = fallbackScene;
  if (SceneChanger* sc = sceneChanger.get())
    sc->ChangeScene(to);
  else
    world().LoadScene(to);
}

// Divides by the canvas scale: at scale 2, 100 screen pixels are 50 reference pixels. Without a
// canvas, or with a scale of zero or less, the length comes back unchanged.
float ControlsEditor::ToReference(float screenPixels) const {
  const RectTransform* rt = GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  const float s = canvas ? canvas->scaleFactor() : 1.f;
  return s > 0 ? screenPixels / s : screenPixels;
}

// The region is the parent of the layout's first widget, so that list's first entry must be set
// for the mapping to work. The point becomes a share of the region and is then scaled to the
// layout's size: x 1440 in a region starting at 960 and 960 wide is 0.5, or 400 in a layout 800
// wide.
Vec2 ControlsEditor::ToLayout(int layout, Vec2 screen) const {
  const auto& widgets = const_cast<ControlsEditor*>(this)->Widgets(layout);
  const GameObject* any = widgets.empty() ? nullptr : widgets[0].get();
  const Transform* parent = any ? any->transform().parent() : nullptr;
  const RectTransform* region =
      parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!region) return screen;
  const Rect r = region->screenRect();
  const Vec2 size = layouts_[layout].regionSize();
  // An empty rectangle would mean dividing by zero below.
  if (r.width <= 0 || r.height <= 0) return screen;
  return {(screen.x - r.x) / r.width * size.x, (screen.y - r.y) / r.height * size.y};
}

void ControlsEditor::TrackTouches(Input& input, UiSystem& ui) {
  // New fingers: on a control, a drag (or, on one already dragged, a pinch); on nothing, a
  // pinch of the one control being dragged alone.
  for (const Touch& t : input.touches()) {
    // Only the touch's first frame can start a drag or a pinch; a finger already down is never
    // picked up later.
    if (t.phase != TouchPhase::Began) continue;
    GameObject* pressed = ui.PressedBy(t.fingerId);
    int layout = -1, control = -1;
    for (int k = 0; k < kLayouts && pressed; ++k) {
      if (!OnPage(k)) continue;
      auto& widgets = Widgets(k);
      for (int c = 0; c < static_cast<int>(widgets.size()); ++c)
        if (widgets[c].get() == pressed) layout = k, control = c;
    }
    Drag* partner = nullptr;
    int alone = 0;
    for (Drag& d : drags_) {
      // Drags that already have a second finger are passed over, so they neither take another nor
      // count towards alone.
      if (d.pinchFinger != kNone) continue;
      if (control >= 0 ? (d.layout == layout && d.control == control) : true) {
        partner = &d;
        ++alone;
      }
    }
    // With two controls being dragged singly, a finger on empty space could belong to either, so
    // alone is 2 and nothing starts. A press on some other interface element never starts a pinch.
    if (partner && (control >= 0 || (!pressed && alone == 1))) {
      const Touch* first = input.FindTouch(partner->finger);
      if (!first) continue;
      partner->pinchFinger = t.fingerId;
      partner->pinchStart = ToReference(Vec2::Distance(first->position, t.position));
      // The size is taken afresh because the drag may have changed it already; the pinch then
      // scales from a ratio of 1.
      partner->from = layouts_[partner->layout].place(Control(partner->control));
      continue;
    }
    if (control < 0 || !pressed) continue;
    Drop();  // a finger takes over from the keys
    const RectTransform* rt = pressed->GetComponent<RectTransform>();
    bool corner = false;
    if (rt) {
      const Rect r = rt->screenRect();
      // ToReference(1) is the reference pixels in one screen pixel, so the division turns the
      // minimum into screen pixels. At canvas scale 2 it is 80, and a control 200 pixels wide gets
      // the larger of 60 and 80.
      const float side = std::max(r.width * kCornerShare, kCornerMin / ToReference(1.f));
      corner = t.position.x >= r.x + r.width - side && t.position.y >= r.y + r.height - side;
    }
    // The finger's point and the control's place are both kept as they were at the press; later
    // frames measure from these.
    drags_.push_back({t.fingerId, layout, control, corner, ToLayout(layout, t.position),
                      layouts_[layout].place(Control(control)), kNone, 0});
  }

  // Fingers that moved; fingers that lifted end their drag or pinch.
  for (size_t i = 0; i < drags_.size();) {
    Drag& d = drags_[i];
    const Touch* f = input.FindTouch(d.finger);
    // Losing the first finger ends the whole drag, even if the pinching finger is still down.
    if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) {
      // The next drag moves into this slot, so i must not advance.
      drags_.erase(drags_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    TouchLayout& l = layouts_[d.layout];
    const TouchControl c = Control(d.control);
    if (d.pinchFinger != kNone) {
      const Touch* g = input.FindTouch(d.pinchFinger);
      if (!g || g->phase == TouchPhase::Ended || g->phase == TouchPhase::Canceled) {
        // One finger left: it drags on from where it is now.
        d.pinchFinger = kNone;
        // Without a new start and place, the control would jump by all the finger had moved since
        // the drag began, and lose its pinched size.
        d.start = ToLayout(d.layout, f->position);
        d.from = l.place(c);
      } else if (d.pinchStart > 1) {
        // The size follows the ratio of the distances: a control of 100 whose fingers go from 200
        // to 300 apart asks for 150. A starting distance of 1 or less is ignored, as the ratio
        // would be wild or undefined.
        const float now = ToReference(Vec2::Distance(f->position, g->position));
        l.ResizeToward(c, d.from.size * now / d.pinchStart, minSize_);
      }
    } else {
      const Vec2 at = ToLayout(d.layout, f->position);
      // Movement is measured from the press rather than from the last frame, so a control stopped
      // by an obstacle meets the finger again when it comes back.
      const Vec2 moved{at.x - d.start.x, at.y - d.start.y};
      // On the corner handle both directions add up: 30 right and 10 up ask for 40 more, while 30
      // right and 30 down ask for no change.
      if (d.resize)
        l.ResizeToward(c, d.from.size + moved.x + moved.y, minSize_);
      else
        l.MoveToward(c, {d.from.centre.x + moved.x, d.from.centre.y + moved.y}, minSize_);
    }
    Lay(d.layout, d.control);
    ++i;
  }
}

void ControlsEditor::SteerByKeys(Input& input) {
  if (heldLayout_ < 0) return;
  // True when any connected gamepad has the button: newly pressed if down is set, otherwise held.
  auto pad = [&](GamepadButton b, bool down) {
    for (int p = 0; p < Input::kMaxGamepads; ++p)
      if (input.gamepadConnected(p) && (down ? input.GetGamepadButtonDown(p, static_cast<int>(b))
                                             : input.GetGamepadButton(p, static_cast<int>(b))))
        return true;
    return false;
  };
  if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::KeypadEnter) ||
      input.GetKeyDown(Key::Space) || input.backDown() || pad(GamepadButton::A, true) ||
      pad(GamepadButton::B, true)) {
    // The same press must not also leave the page or press a button.
    for (Key k : {Key::Enter, Key::KeypadEnter, Key::Space, Key::Escape, Key::Back})
      input.UseKeyDown(k);
    for (int p = 0; p < Input::kMaxGamepads; ++p)
      for (GamepadButton b : {GamepadButton::A, GamepadButton::B, GamepadButton::Start})
        input.UseGamepadButtonDown(p, static_cast<int>(b));
    Drop();
    return;
  }
  // Opposite directions cancel out to 0.
  float h = (input.GetKey(Key::RightArrow) || pad(GamepadButton::DpadRight, false) ? 1.f : 0.f) -
            (input.GetKey(Key::LeftArrow) || pad(GamepadButton::DpadLeft, false) ? 1.f : 0.f);
  float v = (input.GetKey(Key::UpArrow) || pad(GamepadButton::DpadUp, false) ? 1.f : 0.f) -
            (input.GetKey(Key::DownArrow) || pad(GamepadButton::DpadDown, false) ? 1.f : 0.f);
  // A stick pushed past 0.3 replaces the arrows and d-pad on that axis, and the last such gamepad
  // wins. Smaller readings are ignored so that a resting stick does not drift.
  for (int p = 0; p < Input::kMaxGamepads; ++p) {
    if (!input.gamepadConnected(p)) continue;
    const float sx = input.GetGamepadAxis(p, static_cast<int>(GamepadAxis::LeftX));
    const float sy = input.GetGamepadAxis(p, static_cast<int>(GamepadAxis::LeftY));
    if (std::fabs(sx) > 0.3f) h = sx;
    if (std::fabs(sy) > 0.3f) v = sy;
  }
  const float grow =
      (input.GetKey(Key::E) || pad(GamepadButton::RightShoulder, false) ? 1.f : 0.f) -
      (input.GetKey(Key::Q) || pad(GamepadButton::LeftShoulder, false) ? 1.f : 0.f);
  // Unscaled time keeps the speed the same when game time is slowed or stopped. A frame of 0.02 s
  // moves a control 420 * 0.02 = 8.4 pixels or sizes it by 3.2.
  const float dt = world().unscaledDeltaTime();
  TouchLayout& l = layouts_[heldLayout_];
  const TouchControl c = Control(heldControl_);
  if (h != 0 || v != 0) {
    const TouchLayout::Place& p = l.place(c);
    l.MoveToward(c, {p.centre.x + h * kKeyMoveSpeed * dt, p.centre.y + v * kKeyMoveSpeed * dt},
                 minSize_);
  }
  // The size is read after the move, so both can happen in one frame.
  if (grow != 0) l.ResizeToward(c, l.place(c).size + grow * kKeySizeSpeed * dt, minSize_);
  Lay(heldLayout_, heldControl_);
}

void ControlsEditor::OnUpdate() {
  Input* input = world().findSystem<Input>();
  UiSystem* ui = world().findSystem<UiSystem>();
  // layouts_ is empty until OnStart has filled it, and the code below indexes it.
  if (!input || !ui || layouts_.empty()) return;
  // Touches go first because a finger landing on a control drops the one held by the keys, which
  // decides the branch below.
  TrackTouches(*input, *ui);
  // While a control is held, the back key only puts it down; it takes another press to leave the
  // page.
  if (heldLayout_ >= 0) {
    SteerByKeys(*input);
  } else if (input->backDown()) {
    Log::Info("Controls: back without saving");
    Cancel();
  }
}

CC_COMPONENT(ControlsEditor) {
  r.Field("sceneChanger", &ControlsEditor::sceneChanger)
      .Field("fallbackScene", &ControlsEditor::fallbackScene)
      .Field("onePlayer", &ControlsEditor::onePlayer)
      .Field("leftHalf", &ControlsEditor::leftHalf)
      .Field("rightHalf", &ControlsEditor::rightHalf)
      .Field("onePlayerView", &ControlsEditor::onePlayerView)
      .Field("twoPlayerView", &ControlsEditor::twoPlayerView)
      .Field("viewCaption", &ControlsEditor::viewCaption)
      .Field("opacitySlider", &ControlsEditor::opacitySlider)
      .Field("keyHint", &ControlsEditor::keyHint)
      .Op("ShowView", &ControlsEditor::ShowView)
      .Op("SetOpacity", &ControlsEditor::SetOpacity)
      .Op("Mirror", &ControlsEditor::Mirror)
      .Op("ResetView", &ControlsEditor::ResetView)
      .Op("Grab", &ControlsEditor::Grab)
      .Op("Save", &ControlsEditor::Save)
      .Op("Cancel", &ControlsEditor::Cancel);
}

}  // namespace cc
