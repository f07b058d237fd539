#pragma once
// One entry of a widget's notification list (a button's onClick, a slider's onValueChanged):
// a registered operation of a target component, called through the type registry. In content:
//   "onClick": [{"target": {"ref": "Canvas/Flow", "component": "SceneChanger"},
//                "operation": "ChangeScene", "argument": "string", "stringValue": "Menu"}]
// argument "none" (the default): an operation without a parameter is called bare; one with a
// parameter gets the sender's value (a slider's value, a scroll view's position) when the sender
// has one, else the value field of the operation's own kind (intValue, floatValue, stringValue,
// boolValue). argument "int", "float", "string" or "bool": that value field is passed (the
// registry converts between int, float and bool). A destroyed target counts as no target.
// The operation "SetActive" (with a bool) shows or hides the target's object, as no component
// of its own needs to offer that.
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/type_registry.h"

namespace cc {

class Component;

enum class BindingArgument : int { None, Int, Float, String, Bool };

struct UiBinding {
  Ref<Component> target;
  std::string operation;
  BindingArgument argument = BindingArgument::None;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  bool boolValue = false;

  static UiBinding To(Component& target, std::string operation);
  // Calls the operation; `sent` is the sender's value or std::monostate. False when the target
  // is gone or the operation unknown (logged once per binding).
  bool Invoke(const OpArg& sent = {}) const;
  // Calls every binding of the list in order (on a copy, so handlers may edit the list).
  static void InvokeAll(const std::vector<UiBinding>& list, const OpArg& sent = {});
  // Removes every binding of the list to that target and operation.
  static void Remove(std::vector<UiBinding>& list, const Component& target,
                     std::string_view operation);

 private:
  mutable bool reported_ = false;
};

}  // namespace cc
