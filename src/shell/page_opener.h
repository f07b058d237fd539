#pragma once
// Reopens a scroll page where the player left it (a saved vertical position, or the furthest
// campaign reached on the horizontal level page) and glides the view to a chosen position.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "shell/campaign_page_scroll_value.h"

namespace cc {

class ScrollView;

class PageOpener : public Component {
 public:
  bool isVerticalScroll = false;           // the axis of the glide and of ChangeValue
  bool isDuelSelectorMenuScroller = true;  // true: vertical restore from pageKey
  float value = 0;                         // last position read by ChangeValue
  Ref<ScrollView> scrollRect;
  std::string pageKey;  // float key of the saved vertical position; may be empty
  std::vector<CampaignPageScrollValue> campaignKey;
  float scrollSpeed = 0.1f;  // glide rate per second
  float targetValue = 0;
  bool isFastScrolling = false;

  void OnCreate() override;
  void OnUpdate() override;

  void ChangeValue();
  void ChangeScrollValue(float scrollValue);
  void StopScrolling();
  void ChangeSavedScrollValue(float scrollValue);

 private:
  void Restore();
  void RestoreVertical();
  void RestoreHorizontal();
  bool isRestoring_ = false;  // the restore routine is pending
};

}  // namespace cc
