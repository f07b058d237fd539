/*
 * Puts a scroll view at its remembered place a few frames after creation, and later glides it
 * toward a target on request. Restore uses one of two sources: the float saved under pageKey for
 * the vertical case, or the integer level keys of the campaign rows for the horizontal one.
 * ChangeScrollValue sets the target and turns the glide on, OnUpdate closes part of the remaining
 * distance each frame, and a delayed StopScrolling turns it off. Gliding stores nothing by itself;
 * a position is saved through ChangeSavedScrollValue.
 */
#include "shell/page_opener.h"

#include "platform/log.h"
#include "platform/math.h"
#include "platform/number_text.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/scroll_view.h"
#include "platform/world.h"

namespace cc {

namespace {
// Lets the page's layout settle before the position is set.
constexpr int kRestoreDelayFrames = 3;
constexpr float kGlideTime = 0.5f;
}  // namespace

void PageOpener::OnCreate() {
  isRestoring_ = true;
  WaitFrames(kRestoreDelayFrames, [this] { Restore(); });
}

void PageOpener::Restore() {
  if (!isRestoring_) return;
  isRestoring_ = false;
  if (isDuelSelectorMenuScroller)
    RestoreVertical();
  else
    RestoreHorizontal();
}

void PageOpener::RestoreVertical() {
  PrefStore& prefs = world().prefs();
  // Kept when pageKey is empty or nothing has been saved under it yet.
  float position = 1;
  if (!pageKey.empty() && prefs.HasKey(pageKey)) position = prefs.GetFloat(pageKey);
  targetValue = position;
  if (ScrollView* s = scrollRect.get()) s->SetVerticalNormalizedPosition(position);
  Log::Info("Set vertical scroll to: " + NumberText(position));
}

void PageOpener::RestoreHorizontal() {
  PrefStore& prefs = world().prefs();
  // Kept when no row's level key holds a non-zero value.
  float position = 0;
  // The last campaign reached wins: the page opens at the furthest one.
  for (const CampaignPageScrollValue& c : campaignKey)
    if (prefs.GetInt(c.lastLevelKey) != 0) position = c.scrollValue;
  if (ScrollView* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(position);
  Log::Info("Set horizontal scroll to: " + NumberText(position));
}

void PageOpener::OnUpdate() {
  if (!isFastScrolling) return;
  ScrollView* s = scrollRect.get();
  if (!s) return;
  // The share of the remaining gap closed in this frame: a scrollSpeed of 6 and a frame of 0.02 s
  // give 0.12. The clamp keeps a long frame from carrying the view past the target.
  const float k = mathf::Clamp(scrollSpeed * world().deltaTime(), 0.f, 1.f);
  if (isVerticalScroll) {
    const float p = s->verticalNormalizedPosition();
    s->SetVerticalNormalizedPosition(p + (targetValue - p) * k);
  } else {
    const float p = s->horizontalNormalizedPosition();
    s->SetHorizontalNormalizedPosition(p + (targetValue - p) * k);
  }
}

void PageOpener::ChangeValue() {
  if (const ScrollView* s = scrollRect.get())
    value = isVerticalScroll ? s->verticalNormalizedPosition() : s->horizontalNormalizedPosition();
}

void PageOpener::ChangeScrollValue(float scrollValue) {
  isFastScrolling = true;
  targetValue = scrollValue;
  // Not cancelling an earlier stop: the glide ends 0.5 s after the first of several calls.
  Invoke("StopScrolling", kGlideTime);
}

// Ends the glide where the view stands, without jumping to targetValue.
void PageOpener::StopScrolling() {
  isFastScrolling = false;
  Log::Info("Scrolling Stopped");
}

// RestoreVertical reads this float back from the same pageKey when the page is next created.
void PageOpener::ChangeSavedScrollValue(float scrollValue) {
  world().prefs().SetFloat(pageKey, scrollValue);
  world().prefs().Flush();
}

CC_COMPONENT(PageOpener) {
  r.Field("isVerticalScroll", &PageOpener::isVerticalScroll)
      .Field("isDuelSelectorMenuScroller", &PageOpener::isDuelSelectorMenuScroller)
      .Field("scrollRect", &PageOpener::scrollRect)
      .Field("pageKey", &PageOpener::pageKey)
      .Field("campaignKey", &PageOpener::campaignKey)
      .Field("scrollSpeed", &PageOpener::scrollSpeed)
      .Op("ChangeValue", &PageOpener::ChangeValue)
      .Op("ChangeScrollValue", &PageOpener::ChangeScrollValue)
      .Op("StopScrolling", &PageOpener::StopScrolling)
      .Op("ChangeSavedScrollValue", &PageOpener::ChangeSavedScrollValue);
}

}  // namespace cc
