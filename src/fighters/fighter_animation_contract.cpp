/*
 * Holds two fixed tables, the animator parameters and the component operations that clips may
 * call, and compares real content and registrations with them. Check tests one controller against
 * the parameter table, and CheckRegistrations tests the type registry against the hook table. Both
 * return readable problem lines rather than stopping at the first mismatch, so one run shows them
 * all.
 */
#include "fighters/fighter_animation_contract.h"

#include <array>

namespace cc {

namespace {

using C = FighterAnimationContract;
using K = AnimParamKind;

// The size must follow the list: an extra entry does not compile, but a size too large leaves
// entries with an empty name at the end.
constexpr std::array<C::Parameter, 15> kParameters{{
    {C::kIsReady, K::Bool},
    {C::kIsOnGround, K::Bool},
    {C::kDirection, K::Float},
    {C::kPainIndex, K::Float},
    {C::kIsDown, K::Bool},
    {C::kDead, K::Trigger},
    {C::kJump, K::Trigger},
    {C::kIsDucking, K::Bool},
    {C::kIsStunned, K::Bool},
    {C::kVictory, K::Trigger},
    {C::kSkill, K::Trigger},
    {C::kHitUp, K::Trigger},
    {C::kHitDown, K::Trigger},
    {C::kHitLeft, K::Trigger},
    {C::kHitRight, K::Trigger},
}};

// FindHook searches by operation alone, so an operation name should stay unique across components.
// The Activate hooks carry a float; the matching Deactivate hooks take nothing.
constexpr std::array<C::Hook, 27> kHooks{{
    {"DinoControl", "LockMovement", ArgKind::None},
    {"DinoControl", "UnlockMovement", ArgKind::None},
    {"DinoControl", "SetDown", ArgKind::None},
    {"DinoControl", "SetUp", ArgKind::None},
    {"DinoControl", "StopGravity", ArgKind::None},
    {"DinoControl", "StartGravity", ArgKind::None},
    {"DinoControl", "TouchGround", ArgKind::None},
    {"DinoControl", "Throw", ArgKind::None},
    {"DinoControl", "ActivateHead", ArgKind::Float},
    {"DinoControl", "DeactivateHead", ArgKind::None},
    {"DinoControl", "ActivateTail", ArgKind::Float},
    {"DinoControl", "DeactivateTail", ArgKind::None},
    {"DinoControl", "ActivateHand1", ArgKind::Float},
    {"DinoControl", "DeactivateHand1", ArgKind::None},
    {"DinoControl", "ActivateHand2", ArgKind::Float},
    {"DinoControl", "DeactivateHand2", ArgKind::None},
    {"DinoControl", "ActivateFoot1", ArgKind::Float},
    {"DinoControl", "DeactivateFoot1", ArgKind::None},
    {"DinoControl", "ActivateFoot2", ArgKind::Float},
    {"DinoControl", "DeactivateFoot2", ArgKind::None},
    {"DinoControl", "DeactivateAllAttack", ArgKind::None},
    {"DinoStats", "CurePain", ArgKind::None},
    {"DinoSound", "PlayAttackSound", ArgKind::None},
    {"DinoSound", "PlayJumpSound", ArgKind::None},
    {"DinoSound", "PlayLandSound", ArgKind::None},
    {"DinoSound", "PlaySkillSound", ArgKind::None},
    {"DinoSound", "PlayKnockOutSound", ArgKind::None},
}};

// The switch has no default, so compilers can warn when a new kind is not handled; a value outside
// the three cases gives "?".
const char* KindName(K k) {
  switch (k) {
    case K::Bool:
      return "bool";
    case K::Float:
      return "float";
    case K::Trigger:
      return "trigger";
  }
  return "?";
}

}  // namespace

// The span looks into a constant table that lives as long as the program, so callers may keep it.
std::span<const FighterAnimationContract::Parameter> FighterAnimationContract::Parameters() {
  return kParameters;
}

std::span<const FighterAnimationContract::Hook> FighterAnimationContract::Hooks() {
  return kHooks;
}

// Matches the exact name, case included, and returns a pointer into the constant table, or nullptr
// for an unknown operation.
const FighterAnimationContract::Hook* FighterAnimationContract::FindHook(
    std::string_view operation) {
  for (const Hook& h : kHooks)
    if (h.operation == operation) return &h;
  return nullptr;
}

std::vector<std::string> FighterAnimationContract::Check(const AnimatorController& controller) {
  std::vector<std::string> problems;
  for (const Parameter& p : kParameters) {
    const int id = controller.FindParameter(p.name);
    // A negative index means the parameter is absent, so the branch below may index the list. A
    // "jump" defined as a bool is reported as 'is a bool, expected a trigger'.
    if (id < 0) {
      problems.push_back(controller.path + ": no " + KindName(p.kind) + " parameter \"" +
                         std::string(p.name) + "\"");
    } else if (controller.parameters[id].kind != p.kind) {
      problems.push_back(controller.path + ": parameter \"" + std::string(p.name) + "\" is a " +
                         KindName(controller.parameters[id].kind) + ", expected a " +
                         KindName(p.kind));
    }
  }
  return problems;
}

std::vector<std::string> FighterAnimationContract::CheckRegistrations() {
  std::vector<std::string> problems;
  for (const Hook& h : kHooks) {
    // The types must be registered before this runs, or every hook is reported. An unknown
    // component and an unknown operation end in the same "is not registered" line.
    const TypeInfo* type = TypeRegistry::Find(h.component);
    const OperationInfo* op = type ? type->FindOperation(h.operation) : nullptr;
    if (!op)
      problems.push_back(std::string(h.component) + "." + std::string(h.operation) +
                         " is not registered");
    else if (op->arg != h.arg)
      problems.push_back(std::string(h.component) + "." + std::string(h.operation) +
                         " is registered with another argument kind");
  }
  return problems;
}

}  // namespace cc
