/*
 * Shows a scroll view's vertical position as text and sends the view to the top one frame after
 * creation.
 */
#include "shell/log_value.h"

#include <cstdio>

#include "platform/type_registry.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace cc {

void LogValue::OnCreate() {
  WaitFrames(1, [this] {
    if (ScrollView* s = scrollRect.get()) s->SetVerticalNormalizedPosition(1);
  });
  // This first reading is taken before the delayed reset above.
  ChangeValue();
}

// Without a scroll view the last value is shown again; 0.456 prints as 0.46.
void LogValue::ChangeValue() {
  if (const ScrollView* s = scrollRect.get()) value = s->verticalNormalizedPosition();
  if (Text* t = valueText.get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    t->text = buf;
  }
}

CC_COMPONENT(LogValue) {
  r.Field("scrollRect", &LogValue::scrollRect)
      .Field("valueText", &LogValue::valueText)
      .Op("ChangeValue", &LogValue::ChangeValue);
}

}  // namespace cc
