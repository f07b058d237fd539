/*
 * Pages through a list of objects by activating one and deactivating the one before it. Creation
 * hides all pages, shows the first and disables the up button; a step re-enables the opposite
 * button, swaps the two pages and disables its own button on reaching an end. The range checks in
 * ScrollUp and ScrollDown hold the index even when they are called while their button should be
 * off.
 */
#include "shell/scroller.h"

#include <string>

#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace cc {

void Scroller::OnCreate() {
  index = 0;
  if (Button* up = upButton.get()) up->interactable = false;
  // A page may arrive active from the scene, so all are hidden before the first is shown.
  for (int i = 0; i < static_cast<int>(scrollPage.size()); ++i) ShowPage(i, false);
  ShowPage(0, true);
  ShowPageNumber();
}

void Scroller::ScrollUp() {
  // A control left usable at the first page would step outside the list.
  if (index <= 0) {
    Log::Info("Scroller on " + gameObject().name + ": already at the first page; ScrollUp ignored");
    return;
  }
  if (Button* down = downButton.get()) down->interactable = true;
  ShowPage(index, false);
  --index;
  if (index <= 0)
    if (Button* up = upButton.get()) up->interactable = false;
  ShowPage(index, true);
  ShowPageNumber();
}

void Scroller::ScrollDown() {
  // This is -1 for an empty list, so index 0 already counts as past the end and nothing moves.
  const int last = static_cast<int>(scrollPage.size()) - 1;
  if (index >= last) {
    Log::Info("Scroller on " + gameObject().name + ": already at the last page of " +
              std::to_string(scrollPage.size()) + "; ScrollDown ignored");
    return;
  }
  if (Button* up = upButton.get()) up->interactable = true;
  ShowPage(index, false);
  ++index;
  if (index >= last)
    if (Button* down = downButton.get()) down->interactable = false;
  ShowPage(index, true);
  ShowPageNumber();
}

void Scroller::ShowPage(int page, bool show) {
  // Lets OnCreate ask for page 0 of an empty list without reading outside it.
  if (page < 0 || page >= static_cast<int>(scrollPage.size())) return;
  if (GameObject* g = scrollPage[page].get()) g->SetActive(show);
}

void Scroller::ShowPageNumber() {
  if (Text* t = pageText.get()) t->text = std::to_string(index + 1);
}

CC_COMPONENT(Scroller) {
  r.Field("scrollPage", &Scroller::scrollPage)
      .Field("upButton", &Scroller::upButton)
      .Field("downButton", &Scroller::downButton)
      .Field("pageText", &Scroller::pageText)
      .Op("ScrollUp", &Scroller::ScrollUp)
      .Op("ScrollDown", &Scroller::ScrollDown);
}

}  // namespace cc
