/*
 * Rebuilds a world through Box2D's getters: each body's definition is read back, its fixtures and
 * then its triggers are attached, and its mass is set last. The source is only read, and the
 * caller owns the result. Joints and contacts are not carried over, so the copy finds its contacts
 * when it first steps.
 */
#include "bare_box2d_copy.h"

#include "platform/project_settings.h"

namespace cc::bench {

namespace {
// The game keeps a fixture's layer index in categoryBits and filters with the matrix.
b2Filter NativeFilter(const b2Filter& game, const ProjectSettings& project) {
  // A layer index becomes one bit: layer 3 gives category 8, and if it collides with layers 0 and
  // 5 the mask is 1 + 32 = 33.
  const int layer = game.categoryBits;
  b2Filter f;
  f.categoryBits = static_cast<uint16>(1u << (layer % 16));
  f.maskBits = 0;
  for (int other = 0; other < 16; ++other)
    if (project.LayersCollide(layer, other)) f.maskBits |= static_cast<uint16>(1u << other);
  f.groupIndex = 0;
  return f;
}
}  // namespace

std::unique_ptr<b2World> CopyBox2DWorld(const b2World& source, const ProjectSettings& project,
                                        const std::vector<Physics2D::TriggerPiece>& triggers) {
  auto out = std::make_unique<b2World>(source.GetGravity());
  for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    b2Body* copy = out->CreateBody(&def);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      // CreateFixture clones the shape, so the copy does not depend on the source's shapes
      // afterwards.
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = NativeFilter(f->GetFilterData(), project);
      copy->CreateFixture(&fd);
    }
    for (const Physics2D::TriggerPiece& t : triggers) {
      // Pieces are matched by the source body's address, not the copy's.
      if (t.body != b) continue;
      b2FixtureDef fd;
      fd.shape = t.shape;
      fd.density = 0;
      fd.isSensor = true;
      b2Filter game;
      game.categoryBits = static_cast<uint16>(t.layer);
      fd.filter = NativeFilter(game, project);
      copy->CreateFixture(&fd);
    }
    // Must follow the fixtures, because adding one with density recomputes the body's mass and
    // would overwrite these values.
    if (def.type == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      copy->SetMassData(&md);
    }
  }
  return out;
}

}  // namespace cc::bench
