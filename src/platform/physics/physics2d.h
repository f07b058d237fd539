#pragma once
// The 2D physics service (Box2D behind it). Each fixed step: bodies and colliders are synced
// from their transforms, the world steps, dynamic and kinematic bodies write their pose back,
// and enter notifications are delivered (after the step, never from inside the solver).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine_system.h"
#include "platform/math.h"
#include "platform/physics/collider2d.h"

class b2Body;
class b2Shape;
class b2World;

namespace cc {

class World;
class Component;
class Rigidbody2D;

class Physics2D final : public EngineSystem {
 public:
  // Box2D is exact for sizes and positions of a few thousand units and asserts (ending the game)
  // on values far beyond. Content sizes, offsets and points are held within +-kMaxExtent as they
  // load, shapes and body positions again here whatever moved them, speeds within +-kMaxSpeed.
  static constexpr float kMaxExtent = 5000;
  static constexpr float kMaxSpeed = 10000;
  static constexpr float kMinMass = 0.001f;

  explicit Physics2D(World& world);
  ~Physics2D() override;
  // Adds the service to the world (once; a second call returns the installed one).
  static Physics2D& Install(World& world);

  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  // A collider whose object's layer is in the mask overlapping the circle, or nullptr. Which
  // one, when several do, is the broad phase's order (the first found, not the nearest).
  // Triggers count. Shapes and layers are where the last step left them.
  Collider2D* OverlapCircle(Vec2 centre, float radius, LayerMask mask) const;
  std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius, LayerMask mask) const;
  // Fills `results` (cleared first) without allocating once it has grown; returns the count.
  int OverlapCircleAll(Vec2 centre, float radius, LayerMask mask,
                       std::vector<Collider2D*>& results) const;

  void OnPhysicsStep(World& world, float dt) override;
  // A scene that starts with no body or collider left starts on a fresh physics world, so its
  // simulation does not depend on what earlier scenes added and removed (Box2D's contact order
  // follows its broad-phase tree, which keeps the shape of past scenes).
  void OnSceneBuilding(World& world, const std::string& name) override;

  // The Box2D world behind the service, read by benchmarks that step a bare copy of it.
  const b2World& box2dWorld() const;
  // The triggers, which are not in that world: a bare copy holds them as sensors to do the same
  // work. Each piece of a split one is a shape of its own; static ones are on the ground body.
  struct TriggerPiece {
    const b2Body* body;
    const b2Shape* shape;
    int layer;
  };
  void TriggerPieces(std::vector<TriggerPiece>& out) const;

  // Engine internals for the components.
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void ApplyKinematic(Rigidbody2D& body);
  void ApplySimulated(Rigidbody2D& body);
  // One content-error line naming the component's type and object path.
  static void ReportContentError(const Component& c, std::string_view message);

 private:
  // The step, in order.
  void SyncBodies(float dt);
  void SyncColliders();
  void ApplyMasses();
  void StepWorld(float dt);
  void WriteBackPoses();
  void CollectEnters();
  void DeliverEnters();

  // One collider's sync, in its steps.
  void SyncCollider(Collider2D& c);
  bool FindBody(Collider2D& c, Rigidbody2D*& rb);
  static bool WalkChain(Collider2D& c, const Rigidbody2D* rb);
  static bool ReadOutline(Collider2D& c, Collider2D::Outline& local);
  static bool SameInputs(Collider2D& c, const Rigidbody2D* rb, const Collider2D::Outline& local);
  static bool PlaceShape(Collider2D& c, const Rigidbody2D* rb, const Collider2D::Outline& local,
                         Collider2D::Outline& shape, std::vector<Vec2>& many);
  static Transform::Affine ChainMatrix(Collider2D& c, bool onBody);
  // Gives the collider's one fixture (or trigger piece) the shape `piece`; false when it must be
  // rebuilt.
  bool ReshapeInPlace(Collider2D& c, const b2Shape& piece);
  void BuildFixtures(Collider2D& c, Rigidbody2D* rb, const Collider2D::Outline& shape,
                     const std::vector<Vec2>& many, const b2Shape* piece, int layer);
  // pos held within the range, with one log line per body; its transform follows.
  Vec2 HoldInRange(Rigidbody2D& rb, Vec2 pos);
  void DropFixtures(Collider2D& c);
  void RemoveTrigger(Collider2D& c);
  // The trigger pairs overlapping where the step starts, into the touches for this step.
  void FindTriggerTouches();
  void CollectSweepEntries();
  void SortSweep();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc
