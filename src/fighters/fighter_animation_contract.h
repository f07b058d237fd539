#pragma once
// The contract between the fighter components and every fighter's animation content: the
// parameters the controller must define (name and kind), and the operations the clips may call
// (animation hooks, hitbox switches, Throw, CurePain, PlayAttackSound) with their argument kind.
// Content checks use it to catch a controller that lacks a parameter or a clip naming a hook
// that does not exist.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/type_registry.h"

namespace cc {

class FighterAnimationContract {
 public:
  struct Parameter {
    std::string_view name;
    AnimParamKind kind;
  };
  struct Hook {
    std::string_view component;  // registered type that carries the operation
    std::string_view operation;
    ArgKind arg;
  };

  // Parameter names, used by the controller when it writes them.
  static constexpr std::string_view kIsReady = "isReady";
  static constexpr std::string_view kIsOnGround = "isOnGround";
  static constexpr std::string_view kDirection = "direction";
  static constexpr std::string_view kPainIndex = "painIndex";
  static constexpr std::string_view kIsDown = "isDown";
  static constexpr std::string_view kDead = "dead";
  static constexpr std::string_view kJump = "jump";
  static constexpr std::string_view kIsDucking = "isDucking";
  static constexpr std::string_view kIsStunned = "isStunned";
  static constexpr std::string_view kVictory = "victory";
  static constexpr std::string_view kSkill = "skill";
  static constexpr std::string_view kHitUp = "hitUp";
  static constexpr std::string_view kHitDown = "hitDown";
  static constexpr std::string_view kHitLeft = "hitLeft";
  static constexpr std::string_view kHitRight = "hitRight";

  static std::span<const Parameter> Parameters();
  static std::span<const Hook> Hooks();
  static const Hook* FindHook(std::string_view operation);

  // One line per parameter the controller lacks or defines with another kind; empty when it
  // fulfils the contract.
  static std::vector<std::string> Check(const AnimatorController& controller);
  // One line per hook whose operation is not registered on its component with that argument
  // kind (guards the registrations themselves).
  static std::vector<std::string> CheckRegistrations();
};

}  // namespace cc
