#pragma once
// Shows one page of a list at a time behind up and down buttons; the buttons' interactivity
// keeps the index inside the list.
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class Button;
class GameObject;
class Text;

class Scroller : public Component {
 public:
  std::vector<Ref<GameObject>> scrollPage;
  Ref<Button> upButton;
  Ref<Button> downButton;
  Ref<Text> pageText;
  int index = 0;  // current page, from 0

  void OnCreate() override;
  void ScrollUp();
  void ScrollDown();

 private:
  void ShowPage(int page, bool show);
  void ShowPageNumber();
};

}  // namespace cc
