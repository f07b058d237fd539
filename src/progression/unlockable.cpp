/*
 * Opens a menu page's locks. At its start a campaign lock hides its overlays and enables the next
 * button, while a lock of the other sort can ask the selector manager to reselect. Check does the
 * same opening on demand and ignores the id it is given.
 */
#include "progression/unlockable.h"

#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/world.h"

namespace cc {

void Unlockable::OnStart() {
  if (showInitial && !isCampaignLocker) {
    if (Component* m = selectorManager.get()) {
      // The operation is found by its registered name, so renaming it in the manager's
      // registration still compiles but ends in the log line below.
      if (const OperationInfo* op = m->type().FindOperation("Reselect"))
        m->type().Call(*m, *op, {});
      else
        Log::Info("Unlockable on " + gameObject().name + ": selectorManager (" + m->type().name() +
                  ") has no Reselect operation");
    }
  }
  if (isCampaignLocker) CampaignChecker();
}

bool Unlockable::Check(int /*id*/) {
  HideLockers();
  EnableNextButton();
  return true;
}

void Unlockable::CampaignChecker() {
  EnableNextButton();
  HideLockers();
}

void Unlockable::HideLockers() {
  for (const Ref<GameObject>& l : locker)
    if (GameObject* g = l.get()) g->SetActive(false);
}

void Unlockable::EnableNextButton() {
  // Both the object and its Button may be absent; then nothing is enabled and no message is
  // logged.
  if (GameObject* g = nextButton.get())
    if (Button* b = g->GetComponent<Button>()) b->interactable = true;
}

CC_COMPONENT(Unlockable) {
  r.Field("selectorManager", &Unlockable::selectorManager)
      .Field("locker", &Unlockable::locker)
      .Field("showInitial", &Unlockable::showInitial)
      .Field("isCampaignLocker", &Unlockable::isCampaignLocker)
      .Field("nextButton", &Unlockable::nextButton)
      .Op("Check", &Unlockable::Check)
      .Op("CampaignChecker", &Unlockable::CampaignChecker);
}

}  // namespace cc
