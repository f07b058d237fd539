/*
 * Lets a widget call a component's operation by its registered name. Invoke looks up the target
 * and operation on each call, chooses between the sender's value and the binding's own fields, and
 * leaves the call to the type registry. InvokeAll runs the bindings from a copy and carries the
 * already-logged mark back to the list.
 */
#include "platform/ui/ui_binding.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

namespace cc {

CC_STRUCT(UiBinding) {
  r.Field("target", &UiBinding::target)
      .Field("operation", &UiBinding::operation)
      .EnumField("argument", &UiBinding::argument,
                 {{"none", 0}, {"int", 1}, {"float", 2}, {"string", 3}, {"bool", 4}})
      .Field("intValue", &UiBinding::intValue)
      .Field("floatValue", &UiBinding::floatValue)
      .Field("stringValue", &UiBinding::stringValue)
      .Field("boolValue", &UiBinding::boolValue);
}

UiBinding UiBinding::To(Component& target, std::string operation) {
  UiBinding b;
  // The argument kind stays None, so an operation with a parameter receives what the sender sends.
  b.target = &target;
  b.operation = std::move(operation);
  return b;
}

bool UiBinding::Invoke(const OpArg& sent) const {
  Component* c = target.get();
  if (!c) return false;
  // A registered operation comes first; the built-in SetActive below applies only if the type has
  // none of that name.
  const OperationInfo* op = c->type().FindOperation(operation);
  if (!op) {
    // Showing and hiding a panel needs no component of its own, as authors expect.
    if (operation == "SetActive") {
      bool on = boolValue;
      // Only a sent bool replaces boolValue; a slider's float is ignored here.
      if (argument == BindingArgument::None && std::holds_alternative<bool>(sent))
        on = std::get<bool>(sent);
      c->gameObject().SetActive(on);
      return true;
    }
    if (!reported_) {
      Log::Error("interface binding on '" + c->gameObject().name + "': " + c->type().name() +
                 " has no operation '" + operation + "'; binding skipped");
      // Mutable because Invoke is const; it stops a binding that fires repeatedly from filling the
      // log.
      reported_ = true;
    }
    return false;
  }
  // Stays empty for an operation without a parameter, even if the sender has a value.
  OpArg arg;
  if (op->arg != ArgKind::None) {
    switch (argument) {
      case BindingArgument::None:
        if (!std::holds_alternative<std::monostate>(sent)) {
          arg = sent;
        } else {
          switch (op->arg) {
            case ArgKind::Int:
              arg = intValue;
              break;
            case ArgKind::Float:
              arg = floatValue;
              break;
            case ArgKind::String:
              arg = stringValue;
              break;
            case ArgKind::Bool:
              arg = boolValue;
              break;
            case ArgKind::None:
              break;
          }
        }
        break;
      // A named kind wins over the sender: with Int and intValue 3, a slider at 0.7 still passes
      // 3.
      case BindingArgument::Int:
        arg = intValue;
        break;
      case BindingArgument::Float:
        arg = floatValue;
        break;
      case BindingArgument::String:
        arg = stringValue;
        break;
      case BindingArgument::Bool:
        arg = boolValue;
        break;
    }
  }
  return c->type().Call(*c, *op, arg);
}

void UiBinding::InvokeAll(const std::vector<UiBinding>& list, const OpArg& sent) {
  if (list.empty()) return;
  if (list.size() == 1) {
    // The common case; a handler may still clear the list, so read it once.
    const UiBinding b = list.front();
    b.Invoke(sent);
    // The mark was set on the copy and would be lost with it; the handler may have emptied the
    // list meanwhile.
    if (b.reported_ && !list.empty()) list.front().reported_ = true;
    return;
  }
  // A binding that an earlier handler removes is still called in this round.
  const std::vector<UiBinding> copy = list;
  for (size_t i = 0; i < copy.size(); ++i) {
    copy[i].Invoke(sent);
    if (copy[i].reported_ && i < list.size()) list[i].reported_ = true;
  }
}

void UiBinding::Remove(std::vector<UiBinding>& list, const Component& target,
                       std::string_view operation) {
  // The argument is not compared, so bindings that differ only in intValue all go.
  std::erase_if(list, [&](const UiBinding& b) {
    return b.target.get() == &target && b.operation == operation;
  });
}

}  // namespace cc
