/*
 * Registers the campaign scroll record's fields with the type registry, each under its own member
 * name.
 */
#include "shell/campaign_page_scroll_value.h"

#include "platform/type_registry.h"

namespace cc {

CC_STRUCT(CampaignPageScrollValue) {
  r.Field("campaignName", &CampaignPageScrollValue::campaignName)
      .Field("lastLevelKey", &CampaignPageScrollValue::lastLevelKey)
      .Field("scrollValue", &CampaignPageScrollValue::scrollValue);
}

}  // namespace cc
