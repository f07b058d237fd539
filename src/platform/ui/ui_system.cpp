#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/world.h"

namespace cc {

namespace {

bool IsButtonOrSlider(const GameObject& g) {
  for (const auto& c : g.components()) {
    if (!c->enabled) continue;
    if (ComponentAs<Button>(c.get()) || ComponentAs<Slider>(c.get())) return true;
  }
  return false;
}

// Layout and drawing components never handle a press; anything else might.
bool Behaviour(const GameObject& g) {
  for (const auto& c : g.components()) {
    const Component* p = c.get();
    if (ComponentAs<Transform>(p) || ComponentAs<RectTransform>(p) || ComponentAs<Canvas>(p) ||
        ComponentAs<Graphic>(p) || ComponentAs<Outline>(p) || ComponentAs<Shadow>(p))
      continue;
    return true;
  }
  return false;
}

// What the interface's walks look for on a widget, found in one look through its components'
// registered types: the first slider, layout and scroll view (the ones GetComponent finds), and
// every drawing, handed to `graphic` in the object's order.
struct WidgetParts {
  Slider* slider = nullptr;
  RectTransform* rect = nullptr;
  ScrollView* scroll = nullptr;
};

template <class F>
WidgetParts FindParts(const GameObject& g, F&& graphic) {
  const TypeId sliderId = TypeIdOf<Slider>(), rectId = TypeIdOf<RectTransform>(),
               scrollId = TypeIdOf<ScrollView>(), graphicId = TypeIdOf<Graphic>();
  const bool registered = sliderId && rectId && scrollId && graphicId;
  WidgetParts parts;
  for (const auto& owned : g.components()) {
    Component* c = owned.get();
    bool isSlider = false, isRect = false, isScroll = false, isGraphic = false;
    if (const TypeLineage* l = c->lineage(); l && registered) {
      for (int i = 0; i < l->depth; ++i) {
        const TypeId id = l->ids[i];
        isSlider |= id == sliderId;
        isRect |= id == rectId;
        isScroll |= id == scrollId;
        isGraphic |= id == graphicId;
      }
    } else {
      isSlider = ComponentAs<Slider>(c) != nullptr;
      isRect = ComponentAs<RectTransform>(c) != nullptr;
      isScroll = ComponentAs<ScrollView>(c) != nullptr;
      isGraphic = ComponentAs<Graphic>(c) != nullptr;
    }
    if (isSlider && !parts.slider) parts.slider = static_cast<Slider*>(c);
    if (isRect && !parts.rect) parts.rect = static_cast<RectTransform*>(c);
    if (isScroll && !parts.scroll) parts.scroll = static_cast<ScrollView*>(c);
    if (isGraphic) graphic(static_cast<Graphic*>(c));
  }
  return parts;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

UiSystem& UiSystem::Install(World& world) {
  if (UiSystem* existing = world.findSystem<UiSystem>()) return *existing;
  Input::Install(world);
  UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>(world));
  // Canvases made before the service (disabled or inactive ones too) join it now.
  for (Component* c : world.liveComponents())
    if (auto* canvas = ComponentAs<Canvas>(c)) ui.Register(*canvas);
  for (Component* c : world.liveComponents())
    if (auto* o = ComponentAs<Overlay>(c); o && !o->GetComponentInParent<Canvas>())
      ui.RegisterLoose(*o);
  ui.EnsureHook();
  return ui;
}

UiSystem::UiSystem(World& world)
    : world_(world), navigator_(std::make_unique<FocusNavigator>(*this)) {
  items_.reserve(256);
  pointers_.reserve(8);
  passCanvases_.reserve(16);
  passCanvasSizes_.reserve(16);
  rects_.reserve(512);
}

// The render hook is not removed here: the render service may already be gone when the world
// shuts its services down, and no frame is drawn after that.
UiSystem::~UiSystem() = default;

Vec2 UiSystem::screenSize() const {
  if (const RenderSystem* r = world_.findSystem<RenderSystem>()) return r->screenSize();
  if (screen_.x > 0 && screen_.y > 0) return screen_;
  return {1920, 1080};
}

void UiSystem::SetScreenSize(Vec2 pixels) {
  screen_ = pixels;
}

float UiSystem::displayDpi() const {
  // Phones run from about 100 to 600 dpi; anything far outside is a driver's guess.
  return dpi_ >= 50 && dpi_ <= 1200 ? dpi_ : kDefaultDpi;
}

void UiSystem::Register(Canvas& c) {
  for (const auto& r : canvases_)
    if (r.get() == &c) return;
  canvases_.emplace_back(&c);
}

void UiSystem::Unregister(Canvas& c) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void UiSystem::RegisterLoose(Overlay& o) {
  looseOverlays_.emplace_back(&o);
}

void UiSystem::EnsureHook() {
  if (hookId_ != 0) return;
  if (RenderSystem* r = world_.findSystem<RenderSystem>())
    hookId_ = r->AddHook(0, [this](RenderSystem& render) { Draw(render); });
}

void UiSystem::SortCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  sorted_.clear();
  for (const auto& r : canvases_) {
    Canvas* c = r.get();
    if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
  }
  // A stable insertion sort: a handful of canvases, and no scratch buffer every frame.
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0 && sorted_[j - 1]->sortingOrder > sorted_[j]->sortingOrder; --j)
      std::swap(sorted_[j - 1], sorted_[j]);
}

// --- layout ---

void UiSystem::ApplyLayout() {
  LayOut(false);
}

void UiSystem::LayOut(bool collect) {
  if (++layoutPass_ == 0) layoutPass_ = 1;  // 0 marks a widget no pass placed
  passMovedWidgets_ = false;
  SortCanvases();
  if (collect) {
    itemsDue_ = false;
    items_.clear();
  }
  for (Canvas* c : sorted_) {
    c->Fit();
    const Vec2 s = c->size();
    Walk walk{c, {}, false, nullptr};
    if (collect) CollectOwn(c->transform(), walk);
    LayoutTree(c->transform(), {-s.x / 2, -s.y / 2, s.x, s.y}, collect ? &walk : nullptr);
  }
  // A slider moved parts after the pass had listed them: the list is made again from where
  // everything ended up.
  if (collect && passMovedWidgets_) CollectItems();
  passVersion_ = world_.liveComponentsVersion();
  passCanvases_.assign(sorted_.begin(), sorted_.end());
  passCanvasSizes_.clear();
  for (const Canvas* c : sorted_) passCanvasSizes_.push_back(c->size());
}

bool UiSystem::LayoutHolds() {
  // A slider places its parts in every pass; new or removed parts, or other canvases, may
  // move anything.
  if (layoutPass_ == 0 || passMovedWidgets_ || world_.liveComponentsVersion() != passVersion_)
    return false;
  SortCanvases();
  if (sorted_ != passCanvases_) return false;
  for (size_t i = 0; i < sorted_.size(); ++i) {
    sorted_[i]->Fit();
    if (sorted_[i]->size() != passCanvasSizes_[i]) return false;
  }
  if (rectsVersion_ != passVersion_ || !rectsFound_) {
    rects_.clear();
    for (Component* c : world_.liveComponents())
      if (auto* rt = ComponentAs<RectTransform>(c)) rects_.push_back(rt);
    rectsVersion_ = passVersion_;
    rectsFound_ = true;
  }
  for (const RectTransform* rt : rects_) {
    if (rt->pass_ == layoutPass_) {
      if (!rt->PassInputsHold()) return false;
      continue;
    }
    // Not placed by the pass: shown since (or outside every canvas), unless it is a canvas.
    const GameObject& g = rt->gameObject();
    if (!g.activeInHierarchy()) continue;
    const Canvas* c = g.GetComponent<Canvas>();
    if (!c || !c->isRootCanvas()) return false;
  }
  return true;
}

void UiSystem::LayoutTree(Transform& t, const Rect& rectOfT, const Walk* above) {
  for (Transform* child : t.children()) {
    GameObject& g = child->gameObject();
    if (!g.activeSelf()) continue;
    const WidgetParts parts = FindParts(g, [](Graphic*) {});
    if (parts.slider) {
      // Its fill and handle may be parts this pass already placed.
      parts.slider->UpdateVisuals();
      passMovedWidgets_ = true;
    }
    Rect r{};
    if (RectTransform* rt = parts.rect) {
      // Below a root canvas, so never a root canvas itself.
      rt->ApplyLayoutBelowCanvas(rectOfT);
      r = rt->RectBelowCanvas(rectOfT);
      rt->passRect_ = r;
      rt->pass_ = layoutPass_;
      rt->KeepPassInputs();
    }
    if (!above) {
      LayoutTree(*child, r, nullptr);
      continue;
    }
    // The draw list in the same walk: this object is placed, and so is everything above it.
    Walk walk = *above;
    CollectOwn(*child, walk);
    LayoutTree(*child, r, &walk);
  }
}

// --- the draw list and hit tests ---

void UiSystem::CollectItems() {
  itemsDue_ = false;
  items_.clear();
  for (Canvas* c : sorted_) {
    Walk walk{c, {}, false, nullptr};
    Collect(c->transform(), walk);
  }
}

void UiSystem::CollectOwn(Transform& t, Walk& walk) {
  GameObject& g = t.gameObject();
  const WidgetParts parts = FindParts(g, [&](Graphic* gr) {
    if (gr->isActiveAndEnabled()) items_.push_back({gr, walk.root, walk.clip, walk.clipped});
  });
  // A scroll view shows its content only inside its viewport.
  if (const ScrollView* sv = parts.scroll; sv && sv->isActiveAndEnabled())
    walk.viewport = sv->viewport ? &sv->viewport->gameObject() : &g;
  if (walk.viewport == &g) {
    if (const auto* rt = g.GetComponent<RectTransform>()) {
      const Rect r = rt->screenRect();
      walk.clip = walk.clipped ? Intersect(walk.clip, r) : r;
      walk.clipped = true;
    }
    walk.viewport = nullptr;
  }
}

void UiSystem::Collect(Transform& t, Walk walk) {
  if (!t.gameObject().activeInHierarchy()) return;
  CollectOwn(t, walk);
  for (Transform* child : t.children()) Collect(*child, walk);
}

const std::vector<UiSystem::Item>& UiSystem::items() {
  if (itemsDue_) CollectItems();
  return items_;
}

Graphic* UiSystem::RaycastItems(Vec2 p) const {
  for (const Ref<Overlay>& o : looseOverlays_)
    if (Overlay* ov = o.get(); ov && ov->isActiveAndEnabled() && ov->raycastTarget) return ov;
  const std::vector<Item>& list = const_cast<UiSystem*>(this)->items();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    if (g->Raycast(p)) return g;
  }
  return nullptr;
}

GameObject* UiSystem::TargetOf(Graphic* hit) const {
  if (!hit) return nullptr;
  GameObject* start = &hit->gameObject();
  for (Transform* t = &start->transform(); t; t = t->parent())
    if (IsButtonOrSlider(t->gameObject())) return &t->gameObject();
  for (Transform* t = &start->transform(); t; t = t->parent())
    if (Behaviour(t->gameObject())) return &t->gameObject();
  return start;
}

Graphic* UiSystem::Raycast(Vec2 screenPoint) const {
  // Objects may have come and gone since the last frame's list.
  auto* self = const_cast<UiSystem*>(this);
  self->ApplyLayout();
  self->CollectItems();
  return RaycastItems(screenPoint);
}

GameObject* UiSystem::PressTarget(Vec2 screenPoint) const {
  return TargetOf(Raycast(screenPoint));
}

GameObject* UiSystem::PressedBy(int fingerId) const {
  for (const Pointer& p : pointers_)
    if (p.fingerId == fingerId) return p.pressed.get();
  return nullptr;
}

bool UiSystem::IsPressing(const GameObject& object) const {
  for (const Pointer& p : pointers_)
    if (p.inside && p.pressed.get() == &object) return true;
  return navigator_->pressing() == &object;
}

GameObject* UiSystem::selected() const {
  return selected_.get();
}
void UiSystem::SetSelected(GameObject* object) {
  selected_ = object;
}
GameObject* UiSystem::hovered() const {
  return hovered_.get();
}

void UiSystem::Focus(GameObject* object) {
  SetSelected(object);
  navigator_->Show();
}

bool UiSystem::focusShown() const {
  return navigator_->shown() && navigator_->active() && selected_;
}

void UiSystem::AddPlayControls(Component& c) {
  navigator_->AddPlayControls(c);
}

// --- pointer routing ---

void UiSystem::Dispatch(GameObject& object, Vec2 p, bool down, int fingerId) {
  dispatch_.clear();
  for (const auto& c : object.components()) dispatch_.emplace_back(c.get());
  const PointerEvent e{fingerId, p};
  // A handler may switch objects off or add components; each one is checked as it comes.
  for (size_t i = 0; i < dispatch_.size(); ++i) {
    Component* c = dispatch_[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (down)
      c->OnPointerDown(e);
    else
      c->OnPointerUp(e);
  }
}

void UiSystem::Press(int fingerId, Vec2 p) {
  GameObject* target = TargetOf(RaycastItems(p));
  Pointer ptr{fingerId, target, nullptr, p};
  if (target) {
    const bool selectable = target->GetComponent<Button>() || target->GetComponent<Slider>();
    SetSelected(selectable ? target : nullptr);
    Dispatch(*target, p, true, fingerId);
    if (Slider* s = target->GetComponent<Slider>();
        s && s->isActiveAndEnabled() && s->interactable) {
      ptr.slider = true;
      s->DragTo(p);
    } else if (ScrollView* sv = target->GetComponentInParent<ScrollView>();
               sv && sv->isActiveAndEnabled()) {
      ptr.scroll = sv;
    }
  } else {
    SetSelected(nullptr);
  }
  pointers_.push_back(ptr);
}

void UiSystem::Move(Pointer& ptr, Vec2 p) {
  GameObject* pressed = ptr.pressed.get();
  ptr.inside = pressed && TargetOf(RaycastItems(p)) == pressed;
  if (ptr.dragging) {
    if (ScrollView* sv = ptr.scroll.get()) sv->Drag(p);
    return;
  }
  if (ptr.slider) {
    if (Slider* s = pressed ? pressed->GetComponent<Slider>() : nullptr;
        s && s->isActiveAndEnabled())
      s->DragTo(p);
    return;
  }
  ScrollView* sv = ptr.scroll.get();
  if (!sv || !sv->isActiveAndEnabled() || Vec2::Distance(p, ptr.start) <= dragThreshold) return;
  ptr.dragging = true;
  // The view takes the touch over: whatever was pressed inside it lets go without a click.
  if (pressed && pressed != &sv->gameObject()) {
    Dispatch(*pressed, p, false, ptr.fingerId);
    ptr.pressed.reset();
    ptr.inside = false;
  }
  sv->BeginDrag(ptr.start);
  sv->Drag(p);
}

void UiSystem::Release(Pointer& ptr, Vec2 p, bool canceled) {
  if (ptr.dragging)
    if (ScrollView* sv = ptr.scroll.get()) sv->EndDrag();
  GameObject* pressed = ptr.pressed.get();
  ptr.pressed.reset();
  ptr.inside = false;
  if (!pressed) return;
  Dispatch(*pressed, p, false, ptr.fingerId);
  if (canceled || ptr.dragging || TargetOf(RaycastItems(p)) != pressed) return;
  if (Button* b = pressed->GetComponent<Button>(); b && b->isActiveAndEnabled()) b->Click();
}

void UiSystem::UpdateHover(Input& input) {
  bool fingers = false;
  for (const Touch& t : input.touches()) fingers |= t.fingerId != Input::kMouseFingerId;
  if (!input.mousePresent() || fingers) {
    hovered_.reset();
    return;
  }
  const Vec2 m = input.mouseDevicePosition();
  GameObject* over = TargetOf(RaycastItems(m));
  hovered_ = over;
  const Vec2 wheel = input.mouseScrollDelta();
  if (over && (wheel.x != 0 || wheel.y != 0))
    if (ScrollView* sv = over->GetComponentInParent<ScrollView>(); sv && sv->isActiveAndEnabled())
      sv->Scroll(wheel);
}

void UiSystem::OnInput(World& world) {
  EnsureHook();
  Input* input = world.findSystem<Input>();
  // Usually the last frame's drawing laid everything out and nothing moved since: a pass now
  // would put every widget where it already is.
  if (!LayoutHolds()) ApplyLayout();
  if (!input) return;
  input->SetScreenSize(screenSize());
  // Hit tests and navigation see the widgets as they are now, before any press runs game
  // code. With no finger down or held and no mouse, nothing below runs game code before the
  // navigation's first look at the list, so a fight frame with nobody touching the screen
  // collects it only if the navigation needs it.
  if (input->touches().empty() && pointers_.empty() && !input->mousePresent())
    itemsDue_ = true;
  else
    CollectItems();

  for (const Touch& t : input->touches()) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.fingerId == t.fingerId; });
    switch (t.phase) {
      case TouchPhase::Began:
        navigator_->PointerUsed();
        if (it != pointers_.end()) {
          Release(*it, t.position, true);
          pointers_.erase(it);
        }
        Press(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        if (it != pointers_.end()) Move(*it, t.position);
        break;
      case TouchPhase::Stationary:
        if (it != pointers_.end())
          it->inside = it->pressed && TargetOf(RaycastItems(t.position)) == it->pressed.get();
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (it != pointers_.end()) {
          Pointer ptr = *it;
          pointers_.erase(it);
          Release(ptr, t.position, t.phase == TouchPhase::Canceled);
        }
        break;
    }
  }
  // A finger the input service no longer knows (it never said Ended) lets go quietly.
  for (size_t i = 0; i < pointers_.size();) {
    if (!input->FindTouch(pointers_[i].fingerId)) {
      Pointer ptr = pointers_[i];
      pointers_.erase(pointers_.begin() + static_cast<ptrdiff_t>(i));
      Release(ptr, ptr.start, true);
    } else {
      ++i;
    }
  }
  UpdateHover(*input);
  navigator_->Update(*input, world.unscaledDeltaTime());
}

void UiSystem::OnSceneLoaded(World& world) {
  for (GameObject* root : world.roots())
    root->ForEachComponentInChildren<Image>(true,
                                            [&world](const Image& i) { i.sprite.get(world); });
}

void UiSystem::OnSceneUnloading(World& /*world*/) {
  pointers_.clear();
  selected_.reset();
  hovered_.reset();
  navigator_->Forget();
}

// --- drawing ---

void UiSystem::KeepAll(RenderSystem& render) {
  std::vector<const Transform*> stack;
  for (const Ref<Canvas>& r : canvases_) {
    const Canvas* c = r.get();
    if (!c || !c->isRootCanvas()) continue;
    stack.push_back(&c->transform());
    while (!stack.empty()) {
      const Transform& t = *stack.back();
      stack.pop_back();
      for (const auto& comp : t.gameObject().components())
        if (const auto* gr = ComponentAs<Graphic>(comp.get())) gr->Keep(render, *c);
      for (const Transform* child : t.children()) stack.push_back(child);
    }
  }
}

void UiSystem::Draw(RenderSystem& render) {
  LayOut(true);
  // From here to the end of the drawing no game code runs: each widget stays where the pass
  // just put it (unless a slider moved parts the pass had placed already).
  drawPass_ = passMovedWidgets_ ? 0 : layoutPass_;
  struct EndOfDraw {
    uint32_t& pass;
    ~EndOfDraw() { pass = 0; }
  } endOfDraw{drawPass_};
  // After the layout: the shown widgets' sizes are the ones they are drawn at.
  if (render.surveying()) KeepAll(render);
  graphicsDrawn_ = 0;
  // The ring goes right after the focused widget's last drawing.
  const GameObject* ring = focusShown() ? selected_.get() : nullptr;
  size_t ringAfter = items_.size();
  if (ring)
    for (size_t i = 0; i < items_.size(); ++i)
      for (const Transform* t = &items_[i].graphic->transform(); t; t = t->parent())
        if (&t->gameObject() == ring) {
          ringAfter = i;
          break;
        }
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.clipped) {
      if (item.clip.width <= 0 || item.clip.height <= 0) continue;
      render.PushClip(item.clip);
    }
    item.graphic->Draw(render, *item.root);
    if (i == ringAfter) DrawFocusRing(render, *ring, item);
    if (item.clipped) render.PopClip();
    ++graphicsDrawn_;
  }
  std::erase_if(looseOverlays_, [](const Ref<Overlay>& o) { return !o; });
  for (const Ref<Overlay>& o : looseOverlays_) {
    const Overlay* ov = o.get();
    if (!ov->isActiveAndEnabled()) continue;
    Color c = ov->drawColor();
    c.a *= mathf::Clamp01(ov->opacity);
    const Vec2 s = screenSize();
    if (c.a > 0) render.FillRect({0, 0, s.x, s.y}, c);
    ++graphicsDrawn_;
  }
}

float UiSystem::FocusRingOutset(const GameObject& object) const {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  Canvas* c = rt ? rt->canvas() : nullptr;
  const float k = c ? c->rootCanvas()->scaleFactor() : 1.f;
  return (focusRingPadding + focusRingWidth) * k + 2;
}

void UiSystem::DrawFocusRing(RenderSystem& render, const GameObject& target, const Item& over) {
  const RectTransform* rt = target.GetComponent<RectTransform>();
  if (!rt) return;
  const float k = over.root->scaleFactor();
  const Rect r = rt->screenRect();
  const float pad = focusRingPadding * k, w = std::max(2.f, focusRingWidth * k);
  const float edge = std::max(1.f, w / 3);
  // A frame of four bars between an inner and an outer rect.
  auto frame = [&](float inset, float width, const Color& c) {
    const Rect o{r.x - inset - width, r.y - inset - width, r.width + 2 * (inset + width),
                 r.height + 2 * (inset + width)};
    render.FillRect({o.x, o.y, o.width, width}, c);
    render.FillRect({o.x, o.y + o.height - width, o.width, width}, c);
    render.FillRect({o.x, o.y + width, width, o.height - 2 * width}, c);
    render.FillRect({o.x + o.width - width, o.y + width, width, o.height - 2 * width}, c);
  };
  frame(pad + w, edge, focusRingEdgeColor);
  frame(pad, w, focusRingColor);
}

}  // namespace cc
