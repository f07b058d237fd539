#include "platform/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {
namespace {

using Affine = Transform::Affine;
using Outline = Collider2D::Outline;

constexpr int kVelocityIterations = 8;
constexpr float kMaxGravity = 1000;
constexpr int kPositionIterations = 3;

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(float v) {
  return std::isfinite(v);
}

constexpr float kExtent = Physics2D::kMaxExtent;

bool InRange(float v, float limit = kExtent) {
  return v >= -limit && v <= limit;
}
bool InRange(Vec2 v) {
  return InRange(v.x) && InRange(v.y);
}
Vec2 HeldInRange(Vec2 v) {
  if (!Finite(v)) return {};
  return {std::clamp(v.x, -kExtent, kExtent), std::clamp(v.y, -kExtent, kExtent)};
}
// Box2D keeps angles as they come; a vast one loses every digit in its sweeps. Everyday ones
// pass unchanged, so a spinning body keeps its exact angle.
float Wrapped(float degrees) {
  return std::fabs(degrees) <= 36000.f ? degrees : std::remainder(degrees, 360.f);
}

// Whether a shape, in its body's space (or the world's, without a body), lies within the range.
bool InRange(const Outline& o, const std::vector<Vec2>& many) {
  if (o.circle) return InRange(o.center) && InRange(o.radius);
  if (o.many) {
    for (Vec2 p : many)
      if (!InRange(p)) return false;
    return true;
  }
  for (int i = 0; i < o.count; ++i)
    if (!InRange(o.points[i])) return false;
  return true;
}

// What b2PolygonShape::Set and ComputeMass would make of the points, with the same float
// arithmetic in the same order: true when they build a polygon Box2D takes without asserting
// (points welded closer than half a linear slop, a convex hull of at least 3 points by gift
// wrapping, edges of non-zero length, an area above b2_epsilon).
bool Box2DTakes(const b2Vec2* vertices, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  b2Vec2 ps[b2_maxPolygonVertices];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const b2Vec2 v = vertices[i];
    if (!v.IsValid()) return false;
    bool unique = true;
    for (int j = 0; j < n && unique; ++j)
      unique = b2DistanceSquared(v, ps[j]) >= (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    if (unique) ps[n++] = v;
  }
  if (n < 3) return false;
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    const float x = ps[i].x;
    if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) i0 = i, x0 = x;
  }
  int hull[b2_maxPolygonVertices];
  int m = 0, ih = i0;
  for (;;) {
    if (m >= b2_maxPolygonVertices) return false;
    hull[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const b2Vec2 r = ps[ie] - ps[hull[m]];
      const b2Vec2 v = ps[j] - ps[hull[m]];
      const float c = b2Cross(r, v);
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m < 3) return false;
  b2Vec2 vs[b2_maxPolygonVertices];
  for (int i = 0; i < m; ++i) vs[i] = ps[hull[i]];
  for (int i = 0; i < m; ++i) {
    const b2Vec2 edge = vs[i + 1 < m ? i + 1 : 0] - vs[i];
    if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
  }
  const b2Vec2 s = vs[0];
  float area = 0.0f;
  for (int i = 0; i < m; ++i) {
    const b2Vec2 e1 = vs[i] - s;
    const b2Vec2 e2 = i + 1 < m ? vs[i + 1] - s : vs[0] - s;
    area += 0.5f * b2Cross(e1, e2);
  }
  return area > b2_epsilon;
}

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// Inverse of the rigid pose (translation and rotation, no scale) of a body.
Affine RigidInverse(Vec2 pos, float degrees) {
  const float rad = degrees * mathf::kDeg2Rad;
  const float c = std::cos(rad), s = std::sin(rad);
  Affine r{c, -s, s, c, 0, 0};
  r.tx = -(r.a * pos.x + r.c * pos.y);
  r.ty = -(r.b * pos.x + r.d * pos.y);
  return r;
}

Affine FromArray(const float f[6]) {
  return {f[0], f[1], f[2], f[3], f[4], f[5]};
}
void ToArray(const Affine& m, float f[6]) {
  f[0] = m.a, f[1] = m.b, f[2] = m.c, f[3] = m.d, f[4] = m.tx, f[5] = m.ty;
}

// Sub-micrometre differences (float noise of recomputed matrices) do not rebuild a fixture.
bool Near(float a, float b) {
  return std::fabs(a - b) <= 1e-5f * (1.f + std::fabs(a));
}
bool Near(Vec2 a, Vec2 b) {
  return Near(a.x, b.x) && Near(a.y, b.y);
}

bool SameOutline(const Outline& a, const Outline& b) {
  if (a.circle != b.circle) return false;
  if (a.circle) return Near(a.center, b.center) && Near(a.radius, b.radius);
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (!Near(a.points[i], b.points[i])) return false;
  return true;
}

// A rectangle (any turn, mirrored or not) is made with SetAsBox, which needs no convex hull.
struct BoxForm {
  bool box = false;
  Vec2 centre, half;
  float radians = 0;
};
BoxForm AsBox(const Outline& o) {
  BoxForm f;
  if (o.circle || o.many || o.count != 4) return f;
  const Vec2 e1 = o.points[1] - o.points[0], e2 = o.points[3] - o.points[0];
  const float l1 = e1.SqrLength(), l2 = e2.SqrLength();
  if (!(l1 > 0 && l2 > 0)) return f;
  const float dot = e1.x * e2.x + e1.y * e2.y;
  if (dot * dot > 1e-8f * l1 * l2) return f;
  if (!Near(o.points[2], o.points[0] + e1 + e2)) return f;
  f.box = true;
  f.centre = (o.points[0] + o.points[2]) * 0.5f;
  f.half = {std::sqrt(l1) * 0.5f, std::sqrt(l2) * 0.5f};
  f.radians = std::atan2(e1.y, e1.x);
  return f;
}

// Whether Box2D can take the outline (it welds points closer than half a linear slop and
// refuses polygons without area). Degenerate outlines, e.g. of an object scaled to 0, simply
// have no fixture. `form` is AsBox(o), worked out once for this and for the shape.
bool Buildable(const Outline& o, const BoxForm& form) {
  if (o.circle) return Finite(o.center) && Finite(o.radius) && o.radius > 0.5f * b2_linearSlop;
  // SetAsBox welds nothing and needs no hull: a box only needs its sides (and so its corners
  // apart by more than the weld distance) and an area.
  if (form.box)
    return Finite(form.centre) && Finite(form.radians) && form.half.x > 0.25f * b2_linearSlop &&
           form.half.y > 0.25f * b2_linearSlop && 4 * form.half.x * form.half.y > b2_epsilon;
  const float weld = 0.25f * b2_linearSlop * b2_linearSlop;
  int unique = 0;
  for (int i = 0; i < o.count; ++i) {
    if (!Finite(o.points[i])) return false;
    bool dup = false;
    for (int j = 0; j < i && !dup; ++j) dup = (o.points[i] - o.points[j]).SqrLength() < weld;
    unique += dup ? 0 : 1;
  }
  if (unique < 3) return false;
  float area2 = 0;
  for (int i = 0; i < o.count; ++i) {
    Vec2 p = o.points[i], q = o.points[(i + 1) % o.count];
    area2 += p.x * q.y - p.y * q.x;
  }
  if (!(std::fabs(area2) > 1e-6f)) return false;
  b2Vec2 pts[b2_maxPolygonVertices];
  for (int i = 0; i < o.count; ++i) pts[i].Set(o.points[i].x, o.points[i].y);
  return Box2DTakes(pts, o.count);
}

float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea2(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return a;
}

bool BuildableMany(const std::vector<Vec2>& p) {
  for (Vec2 v : p)
    if (!Finite(v)) return false;
  return p.size() >= 3 && std::fabs(SignedArea2(p)) > 1e-6f;
}

bool SamePoints(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Near(a[i], b[i])) return false;
  return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool Simple(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

// Ear clipping of a simple polygon of either winding into counter-clockwise triangles. False
// (and no triangles) when it is not simple.
bool Triangulate(const std::vector<Vec2>& p, std::vector<int>& ring,
                 std::vector<std::array<Vec2, 3>>& out) {
  out.clear();
  ring.clear();
  if (!Simple(p)) return false;
  const int n = static_cast<int>(p.size());
  const bool ccw = SignedArea2(p) > 0;
  for (int i = 0; i < n; ++i) ring.push_back(ccw ? i : n - 1 - i);
  while (ring.size() > 3) {
    const int m = static_cast<int>(ring.size());
    bool clipped = false;
    for (int i = 0; i < m && !clipped; ++i) {
      const Vec2 a = p[ring[(i + m - 1) % m]], b = p[ring[i]], c = p[ring[(i + 1) % m]];
      if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (int j = 0; j < m && empty; ++j) {
        const int k = ring[j];
        if (j == i || j == (i + 1) % m || j == (i + m - 1) % m) continue;
        empty = !InTriangle(p[k], a, b, c);
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      ring.erase(ring.begin() + i);
      clipped = true;
    }
    if (clipped) continue;
    // No ear: drop one flat corner (collinear points) if there is one, else give up.
    for (int i = 0; i < m && !clipped; ++i) {
      const Vec2 a = p[ring[(i + m - 1) % m]], b = p[ring[i]], c = p[ring[(i + 1) % m]];
      if (std::fabs(Cross(a, b, c)) <= 1e-9f) {
        ring.erase(ring.begin() + i);
        clipped = true;
      }
    }
    if (!clipped) return out.clear(), false;
  }
  const Vec2 a = p[ring[0]], b = p[ring[1]], c = p[ring[2]];
  if (Cross(a, b, c) > 0) out.push_back({a, b, c});
  return true;
}

// The polygon of a convex outline of at most eight points (Buildable already said yes).
void ShapePolygon(b2PolygonShape& polygon, const Outline& o, const BoxForm& form) {
  if (form.box) {
    polygon.SetAsBox(form.half.x, form.half.y, {form.centre.x, form.centre.y}, form.radians);
    return;
  }
  b2Vec2 pts[b2_maxPolygonVertices];
  for (int i = 0; i < o.count; ++i) pts[i].Set(o.points[i].x, o.points[i].y);
  polygon.Set(pts, o.count);
}

std::string ObjectPath(const GameObject& g) {
  std::string path = g.name;
  for (Transform* t = g.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

// Layers ride in the fixture's filter data; only our filter reads them.
class LayerFilter final : public b2ContactFilter {
 public:
  explicit LayerFilter(const ProjectSettings& p) : project_(p) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return project_.LayersCollide(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
  }

 private:
  const ProjectSettings& project_;
};

// Keeps the relative velocity of pairs as they begin touching, before the solver has
// changed it. Nothing of the game runs here.
class BeginRecorder final : public b2ContactListener {
 public:
  struct Began {
    const b2Contact* contact;
    b2Vec2 relative;  // velocity of B's body minus A's at the contact's centre
  };
  std::vector<Began> began;
  void BeginContact(b2Contact* c) override {
    const b2Body* a = c->GetFixtureA()->GetBody();
    const b2Body* b = c->GetFixtureB()->GetBody();
    began.push_back({c, b->GetLinearVelocity() - a->GetLinearVelocity()});
  }
};

// One contact that began touching in the last step, seen from A (fixture A of the contact).
struct Enter {
  uint64_t key;
  ObjectId a, b;
  bool trigger;
  b2Vec2 normal;  // from A towards B
  int count;
  b2Vec2 points[2];
  float separations[2];
  b2Vec2 relative;  // velocity of B minus A as they met
};

// A trigger's shape, kept out of Box2D: a crowd of animated hitboxes would otherwise make
// the broad phase pair every one of them with everything near it on every step, only for the
// layer filter to turn most pairs away. The service finds a trigger's overlaps itself, with the
// rules Box2D applies to a sensor: parts of one body never meet, at least one of the two bodies
// is dynamic, the layers collide, and the shapes overlap where the step starts.
struct TriggerShape {
  Collider2D* collider = nullptr;
  b2Body* body = nullptr;  // the collider's body, or the ground body
  int layer = 0;
  bool circle = false;
  b2CircleShape round;
  // One, or the convex pieces of a split polygon. The first is held in place, so hitboxes that
  // come and go with their fighters need no memory of their own.
  struct Pieces {
    b2PolygonShape first;
    std::vector<b2PolygonShape> more;
    int count = 0;
    void push_back(const b2PolygonShape& p) {
      if (count++ == 0)
        first = p;
      else
        more.push_back(p);
    }
    size_t size() const { return static_cast<size_t>(count); }
    bool empty() const { return count == 0; }
    b2PolygonShape& operator[](size_t i) { return i == 0 ? first : more[i - 1]; }
    const b2PolygonShape& operator[](size_t i) const { return i == 0 ? first : more[i - 1]; }
  } pieces;
  b2AABB box;          // in the world where the step starts, a little grown
  int sweepRank = -1;  // its place in the last step's sweep
};

// Box2D's overlap test passes shapes up to 10 epsilon apart; boxes grown by far more than that
// never miss a pair it would report.
constexpr float kBoxMargin = 0.01f;

bool Overlap(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
         a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

// A body that is asleep, or static, does not look at its contacts again: between two such,
// Box2D keeps whatever the pair was.
bool Active(const b2Body* b) {
  return b->IsAwake() && b->GetType() != b2_staticBody;
}

// The trigger's box in the world where its body now is.
b2AABB BoxOf(const TriggerShape& t) {
  const b2Transform& xf = t.body->GetTransform();
  b2AABB box;
  if (t.circle) {
    t.round.ComputeAABB(&box, xf, 0);
    return box;
  }
  t.pieces[0].ComputeAABB(&box, xf, 0);
  for (size_t i = 1; i < t.pieces.size(); ++i) {
    b2AABB piece;
    t.pieces[i].ComputeAABB(&piece, xf, 0);
    box.Combine(piece);
  }
  return box;
}

bool Touches(const TriggerShape& t, const b2Shape& other, const b2Transform& xf) {
  const b2Transform& own = t.body->GetTransform();
  if (t.circle) return b2TestOverlap(&t.round, 0, &other, 0, own, xf);
  for (size_t i = 0; i < t.pieces.size(); ++i)
    if (b2TestOverlap(&t.pieces[i], 0, &other, 0, own, xf)) return true;
  return false;
}

bool Touches(const TriggerShape& a, const TriggerShape& b) {
  const b2Transform& xf = b.body->GetTransform();
  if (b.circle) return Touches(a, b.round, xf);
  for (size_t i = 0; i < b.pieces.size(); ++i)
    if (Touches(a, b.pieces[i], xf)) return true;
  return false;
}

// A pair of colliders, one of them a trigger, overlapping where the step starts. `a` is the
// one registered first.
struct TriggerTouch {
  uint64_t key;
  Collider2D* a;
  Collider2D* b;
};

// A trigger, or a fixture that may meet one, in the list the triggers are swept along.
struct SweepEntry {
  b2AABB box;
  const b2Body* body;
  Collider2D* collider;
  TriggerShape* trigger;  // or nullptr for a fixture
  const b2Fixture* fixture;
  int layer;
  int rank;   // its place in the last step's sweep, or -1
  int group;  // the layer (32: one that meets none) twice over, plus one for a trigger
  bool dynamic, active;
};

// Layers beyond the matrix meet nothing and share one group.
int SweepGroup(int layer, bool trigger) {
  return (layer >= 0 && layer < 32 ? layer : 32) * 2 + (trigger ? 1 : 0);
}

// A run of the sweep list: the entries of one group, by the left edges of their boxes.
struct SweepGroupRun {
  int layer;
  bool triggers;
  size_t begin, end;
};

uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
// The layers a layer collides with, as bits.
uint32_t Meets(const ProjectSettings& project, int layer) {
  return layer >= 0 && layer < 32 ? project.collides[layer] : 0u;
}

class OverlapQuery final : public b2QueryCallback {
 public:
  b2CircleShape circle;
  LayerMask mask;
  std::vector<Collider2D*>* all = nullptr;
  Collider2D* first = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    // The layer the fixture was built on sorts out most of a crowd without reaching into each
    // collider's object; a layer changed since the last step counts from the next one, as the
    // shape does.
    if (!mask.Contains(f->GetFilterData().categoryBits)) return true;
    Collider2D* c = ColliderOf(f);
    if (!mask.Contains(c->gameObject().layer) || !c->isActiveAndEnabled()) return true;
    b2Transform identity;
    identity.SetIdentity();
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
      return true;
    if (!all) {
      first = c;
      return false;
    }
    if (std::find(all->begin(), all->end(), c) == all->end()) all->push_back(c);
    return true;
  }
  // The triggers, after the fixtures; false once the first is found.
  bool ReportTrigger(const TriggerShape& t, const b2AABB& box) {
    if (!mask.Contains(t.layer) || !t.body->IsEnabled() || !Overlap(BoxOf(t), box)) return true;
    Collider2D* c = t.collider;
    if (!mask.Contains(c->gameObject().layer) || !c->isActiveAndEnabled()) return true;
    b2Transform identity;
    identity.SetIdentity();
    if (!Touches(t, circle, identity)) return true;
    if (!all) {
      first = c;
      return false;
    }
    if (std::find(all->begin(), all->end(), c) == all->end()) all->push_back(c);
    return true;
  }
};

// Calls hook on every enabled component of self's object and then, if it is another object, of
// the object of self's body, asked for only after the first receivers ran.
template <class BodyOf, class Hook>
void Deliver(Collider2D& self, const BodyOf& bodyOf, const Hook& hook) {
  auto walk = [&](GameObject& g) {
    // Index loops: a receiver may add components while we walk the list.
    for (size_t i = 0; i < g.components().size(); ++i) {
      Component* c = g.components()[i].get();
      if (c->isActiveAndEnabled()) hook(*c);
    }
  };
  GameObject& g = self.gameObject();
  walk(g);
  Rigidbody2D* body = bodyOf();
  if (body && &body->gameObject() != &g) walk(body->gameObject());
}

void DeliverTrigger(Collider2D& self, Collider2D& other) {
  Deliver(
      self, [&] { return self.attachedRigidbody(); },
      [&](Component& c) { c.OnTriggerEnter(other); });
}

void DeliverCollision(Collider2D& self, Collision2D& info) {
  Deliver(
      self, [&] { return info.otherRigidbody; }, [&](Component& c) { c.OnCollisionEnter(info); });
}

}  // namespace

struct Physics2D::Impl {
  explicit Impl(World& w) : b2(b2Vec2(0, -9.81f)), filter(w.project()), project(w.project()) {
    Vec2 g = w.project().gravity;
    if (!Finite(g) || !InRange(g.x, kMaxGravity) || !InRange(g.y, kMaxGravity)) {
      Log::Error(
          "content error: project.json: /gravity: must be two numbers between -1000 and 1000; "
          "using (0, -9.81)");
      g = {0, -9.81f};
    }
    b2.SetGravity({g.x, g.y});
    b2.SetContactFilter(&filter);
    b2.SetContactListener(&recorder);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = b2.CreateBody(&def);
    // Room for a crowded step's contacts at once, so a busier step than any before does not
    // grow these in the middle of a fight.
    recorder.began.reserve(kContactRoom);
    touching.reserve(kContactRoom);
    touchingNext.reserve(kContactRoom);
    enters.reserve(kContactRoom);
  }
  static constexpr size_t kContactRoom = 1024;

  b2World b2;
  LayerFilter filter;
  const ProjectSettings& project;
  BeginRecorder recorder;
  b2Body* ground = nullptr;          // carries every collider without a body, in world coordinates
  std::vector<Rigidbody2D*> bodies;  // registration order: the simulation's order
  std::vector<Collider2D*> colliders;
  uint32_t nextSerial = 1;
  uint32_t bodyEpoch = 1;  // bumped when a body comes or goes; colliders then look again
  std::vector<uint64_t> touching, touchingNext;  // sorted pair keys at the end of a step
  std::vector<Enter> enters;
  // Bodies with a shape changed in place this step: their broad-phase boxes are refreshed
  // before the world steps, so the step already sees the shape where it now is.
  std::vector<b2Body*> reshaped;
  std::vector<TriggerShape> triggers;  // Collider2D::trigger_ indexes it
  std::vector<SweepEntry> entries;     // the triggers and the fixtures that may meet them
  std::vector<int> sweep;              // the entries by the left edge of their boxes
  std::vector<size_t> sweepStarts;     // where each last-step place starts in the sweep
  size_t lastSweepSize = 0;
  std::vector<SweepEntry> sorted;            // the entries in the sweep's order
  std::vector<SweepGroupRun> groupRuns;      // the runs of one group in it
  std::vector<TriggerTouch> triggerTouches;  // found where this step starts, by key
  std::vector<Vec2> scratch;                 // reused buffers of polygon splitting
  std::vector<int> ring;
  std::vector<std::array<Vec2, 3>> triangles;
};

Physics2D::Physics2D(World& world) : impl_(std::make_unique<Impl>(world)) {}

Physics2D::~Physics2D() {
  // Components that outlive the service must not reach back into it.
  for (Rigidbody2D* rb : impl_->bodies) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
  }
  for (Collider2D* c : impl_->colliders) {
    c->physics_ = nullptr;
    c->fixtures_.clear();
    c->trigger_ = -1;
    c->anchor_ = nullptr;
  }
}

void Physics2D::OnSceneBuilding(World& world, const std::string&) {
  if (!impl_->bodies.empty() || !impl_->colliders.empty()) return;
  const b2Vec2 g = impl_->b2.GetGravity();
  impl_ = std::make_unique<Impl>(world);
  impl_->b2.SetGravity(g);
}

Physics2D& Physics2D::Install(World& world) {
  if (Physics2D* p = world.findSystem<Physics2D>()) return *p;
  return world.AddSystem(std::make_unique<Physics2D>(world));
}

const b2World& Physics2D::box2dWorld() const {
  return impl_->b2;
}

void Physics2D::TriggerPieces(std::vector<TriggerPiece>& out) const {
  out.clear();
  for (const TriggerShape& t : impl_->triggers) {
    if (t.circle) out.push_back({t.body, &t.round, t.layer});
    for (size_t i = 0; i < t.pieces.size(); ++i) out.push_back({t.body, &t.pieces[i], t.layer});
  }
}

Vec2 Physics2D::gravity() const {
  b2Vec2 g = impl_->b2.GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
  if (!Finite(g) || !InRange(g.x, kMaxGravity) || !InRange(g.y, kMaxGravity))
    return Log::Error("physics: gravity must be two numbers between -1000 and 1000; unchanged");
  impl_->b2.SetGravity({g.x, g.y});
}

Vec2 Physics2D::HoldInRange(Rigidbody2D& rb, Vec2 pos) {
  const Vec2 held = HeldInRange(pos);
  if (!rb.reported_) {
    Log::Error("physics: " + rb.type().name() + " on " + ObjectPath(rb.gameObject()) + " is at (" +
               NumberText(pos.x) + ", " + NumberText(pos.y) +
               "), beyond 5000 units from the world's origin; held at (" + NumberText(held.x) +
               ", " + NumberText(held.y) + ")");
    rb.reported_ = true;
  }
  Transform& t = rb.transform();
  t.SetPosition({held.x, held.y, t.position().z});
  return held;
}

void Physics2D::ReportContentError(const Component& c, std::string_view message) {
  Log::Error("content error: " + c.type().name() + " on " + ObjectPath(c.gameObject()) + ": " +
             std::string(message));
}

// ---------------------------------------------------------------------------------------------
// Registration

void Physics2D::AddBody(Rigidbody2D& rb) {
  impl_->bodies.push_back(&rb);
  ++impl_->bodyEpoch;
  if (!Finite(rb.mass) || rb.mass < kMinMass) {
    ReportContentError(rb, "mass must be a finite number of at least 0.001; using 1");
    rb.mass = 1;
  }
  if (!Finite(rb.gravityScale)) {
    ReportContentError(rb, "gravityScale must be finite; using 1");
    rb.gravityScale = 1;
  }
  if (!Finite(rb.linearDamping) || rb.linearDamping < 0) {
    ReportContentError(rb, "linearDamping must be a finite number >= 0; using 0");
    rb.linearDamping = 0;
  }
}

void Physics2D::RemoveBody(Rigidbody2D& rb) {
  auto& v = impl_->bodies;
  v.erase(std::remove(v.begin(), v.end(), &rb), v.end());
  ++impl_->bodyEpoch;
  for (Collider2D* c : impl_->colliders) {
    if (c->anchor_ == &rb) {
      c->fixtures_.clear();  // destroyed with the body below
      RemoveTrigger(*c);
      c->anchor_ = nullptr;
    }
    if (c->cachedBody_ == &rb) c->cachedBody_ = nullptr;
  }
  if (rb.body_) {
    b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    impl_->b2.DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
}

void Physics2D::AddCollider(Collider2D& c) {
  c.serial_ = impl_->nextSerial++;
  impl_->colliders.push_back(&c);
  // A thrown weapon kept for later gets its fixture only when first thrown, mid-fight: room
  // for it, and for the parts up to the root its sync notes.
  c.fixtures_.reserve(1);
  size_t depth = 0;
  for (const Transform* t = &c.transform(); t; t = t->parent()) ++depth;
  c.chain_.links.reserve(depth);
  Outline o;
  const char* problem = nullptr;
  if (!c.GetOutline(o, problem)) {
    ReportContentError(c, std::string(problem) + "; the collider is left out of the simulation");
    c.reported_ = true;
  }
}

void Physics2D::RemoveCollider(Collider2D& c) {
  DropFixtures(c);
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), &c), v.end());
}

void Physics2D::ApplyKinematic(Rigidbody2D& rb) {
  if (!rb.body_) return;
  b2BodyType type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
  if (rb.body_->GetType() == type) return;
  b2Vec2 v = rb.body_->GetLinearVelocity();
  rb.body_->SetType(type);
  rb.body_->SetLinearVelocity(v);
  // Box2D drops the body's contacts on a type change; fresh fixtures find them again within
  // the next step, so touching pairs do not enter twice.
  rb.refixture_ = true;
  rb.massDirty_ = true;
}

void Physics2D::ApplySimulated(Rigidbody2D& rb) {
  if (!rb.body_) return;
  const bool want = rb.simulated && rb.isActiveAndEnabled();
  if (rb.body_->IsEnabled() != want) rb.body_->SetEnabled(want);
}

// ---------------------------------------------------------------------------------------------
// Queries

Collider2D* Physics2D::OverlapCircle(Vec2 centre, float radius, LayerMask mask) const {
  if (!Finite(centre) || !Finite(radius) || radius <= 0 || mask.bits == 0) return nullptr;
  // Every shape lies within the range: a wider circle finds no more.
  if (!InRange(centre)) return nullptr;
  radius = std::min(radius, 4 * kExtent);
  OverlapQuery q;
  q.circle.m_p.Set(centre.x, centre.y);
  q.circle.m_radius = radius;
  q.mask = mask;
  b2AABB box;
  box.lowerBound.Set(centre.x - radius, centre.y - radius);
  box.upperBound.Set(centre.x + radius, centre.y + radius);
  impl_->b2.QueryAABB(&q, box);
  for (size_t i = 0; i < impl_->triggers.size() && !q.first; ++i)
    q.ReportTrigger(impl_->triggers[i], box);
  return q.first;
}

int Physics2D::OverlapCircleAll(Vec2 centre, float radius, LayerMask mask,
                                std::vector<Collider2D*>& results) const {
  results.clear();
  if (!Finite(centre) || !Finite(radius) || radius <= 0 || mask.bits == 0) return 0;
  if (!InRange(centre)) return 0;
  radius = std::min(radius, 4 * kExtent);
  OverlapQuery q;
  q.circle.m_p.Set(centre.x, centre.y);
  q.circle.m_radius = radius;
  q.mask = mask;
  q.all = &results;
  b2AABB box;
  box.lowerBound.Set(centre.x - radius, centre.y - radius);
  box.upperBound.Set(centre.x + radius, centre.y + radius);
  impl_->b2.QueryAABB(&q, box);
  for (const TriggerShape& t : impl_->triggers) q.ReportTrigger(t, box);
  return static_cast<int>(results.size());
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 centre, float radius,
                                                     LayerMask mask) const {
  std::vector<Collider2D*> out;
  OverlapCircleAll(centre, radius, mask, out);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The step

namespace {

float SaneMass(const Rigidbody2D& rb) {
  return Finite(rb.mass) && rb.mass >= Physics2D::kMinMass && rb.mass <= kExtent ? rb.mass : 1.f;
}

// Mass as authored, centre and inertia from the solid (non-trigger) fixtures' areas.
void ApplyMass(b2Body* body, float mass) {
  float area = 0, inertia = 0;
  b2Vec2 centre(0, 0);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.f);
    area += md.mass;
    centre += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData md;
  md.mass = mass;
  if (area > 0) {
    md.center = (1.f / area) * centre;
    md.I = inertia * (mass / area);
    // Box2D takes the inertia about the body's origin and subtracts the centre's share in
    // float; for solids far from the origin that leaves rounding noise, possibly negative (an
    // assert). Such a body then does not turn rather than spin on noise.
    if (!(md.I - md.mass * b2Dot(md.center, md.center) > 1e-6f * md.I)) md.I = 0;
  } else {
    md.center.SetZero();
    md.I = 0.05f * mass;
  }
  body->SetMassData(&md);
}

}  // namespace

void Physics2D::DropFixtures(Collider2D& c) {
  if (c.fixtures_.empty() && c.trigger_ < 0) return;
  for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
  c.fixtures_.clear();
  RemoveTrigger(c);
  if (c.anchor_) c.anchor_->massDirty_ = true;
  c.anchor_ = nullptr;
}

void Physics2D::RemoveTrigger(Collider2D& c) {
  if (c.trigger_ < 0) return;
  auto& v = impl_->triggers;
  const int last = static_cast<int>(v.size()) - 1;
  if (c.trigger_ != last) {
    std::swap(v[c.trigger_], v[last]);
    v[c.trigger_].collider->trigger_ = c.trigger_;
  }
  v.pop_back();
  c.trigger_ = -1;
}

// A moved limb or hitbox keeps its fixture, and with it its contacts (their warm-started
// impulses and touching state): only the shape changes, to `piece`, made for the outline in
// c.built_. Split polygons are built again.
bool Physics2D::ReshapeInPlace(Collider2D& c, const b2Shape& piece) {
  if (c.built_.many) return false;
  Impl& m = *impl_;
  const bool circle = piece.GetType() == b2Shape::e_circle;
  if (c.trigger_ >= 0) {
    TriggerShape& t = m.triggers[c.trigger_];
    if (t.circle != circle) return false;
    if (circle) {
      t.round = static_cast<const b2CircleShape&>(piece);
    } else {
      if (t.pieces.size() != 1) return false;
      t.pieces[0] = static_cast<const b2PolygonShape&>(piece);
    }
    // As a fixture's would: the body is refreshed and woken as when its parts move.
    if (m.reshaped.empty() || m.reshaped.back() != t.body) m.reshaped.push_back(t.body);
    if (Rigidbody2D* rb = c.anchor_) rb->body_->SetAwake(true);
    return true;
  }
  if (c.fixtures_.size() != 1) return false;
  b2Fixture* f = c.fixtures_[0];
  if (f->GetType() != piece.GetType()) return false;
  if (circle)
    *static_cast<b2CircleShape*>(f->GetShape()) = static_cast<const b2CircleShape&>(piece);
  else
    *static_cast<b2PolygonShape*>(f->GetShape()) = static_cast<const b2PolygonShape&>(piece);
  b2Body* body = f->GetBody();
  // Colliders of one body are mostly registered together: one refresh each.
  if (m.reshaped.empty() || m.reshaped.back() != body) m.reshaped.push_back(body);
  if (Rigidbody2D* rb = c.anchor_) {
    rb->body_->SetAwake(true);
    if (!c.isTrigger) rb->massDirty_ = true;
  }
  return true;
}

namespace {

using mathf::Bits;

// Bit for bit, as the shape is worked out from them.
bool SameBits(const Outline& a, const Outline& b) {
  if (a.circle != b.circle || a.count != b.count || a.many != b.many ||
      Bits(a.center.x) != Bits(b.center.x) || Bits(a.center.y) != Bits(b.center.y) ||
      Bits(a.radius) != Bits(b.radius))
    return false;
  for (int i = 0; i < a.count; ++i)
    if (Bits(a.points[i].x) != Bits(b.points[i].x) || Bits(a.points[i].y) != Bits(b.points[i].y))
      return false;
  return true;
}

}  // namespace

// Notes each part from the collider's up to the body's (or to the root) and its pose; true when
// the parts are those of the last walk. A changed pose marks what was made of it, and the
// collider's fixtures, out of date.
bool Physics2D::WalkChain(Collider2D& c, const Rigidbody2D* rb) {
  Collider2D::SyncedChain& chain = c.chain_;
  auto& links = chain.links;
  const Transform* until = rb ? &rb->transform() : nullptr;
  bool sameParts = chain.onBody == (rb != nullptr);
  if (!sameParts) {
    chain.onBody = rb != nullptr;
    chain.made = 0;
  }
  size_t k = 0;
  for (const Transform* t = &c.transform(); t && t != until; t = t->parent(), ++k) {
    const uint32_t pose[5] = {Bits(t->localPosition.x), Bits(t->localPosition.y),
                              Bits(t->localRotation), Bits(t->localScale.x), Bits(t->localScale.y)};
    if (k == links.size()) links.emplace_back();  // room was made as the collider came
    auto& l = links[k];
    if (l.transform == t && std::memcmp(l.pose, pose, sizeof pose) == 0) continue;
    sameParts &= l.transform == t;
    l.transform = t;
    std::memcpy(l.pose, pose, sizeof pose);
    l.localMade = false;
    chain.made = std::min(chain.made, static_cast<int>(k));
    c.synced_ = false;
  }
  if (k != links.size()) {
    sameParts = false;
    links.resize(k);
    chain.made = std::min(chain.made, static_cast<int>(k));
  }
  if (!sameParts) c.synced_ = false;
  return sameParts;
}

// The body the collider is part of (nullptr: static), looked for again only when its parts up
// to it changed or a body came or went; false when that body is out of the simulation.
bool Physics2D::FindBody(Collider2D& c, Rigidbody2D*& rb) {
  Impl& m = *impl_;
  rb = c.cachedBody_;
  if (!WalkChain(c, rb) || c.bodyEpoch_ != m.bodyEpoch) {
    c.cachedBody_ = c.attachedRigidbody();
    c.bodyEpoch_ = m.bodyEpoch;
    if (c.cachedBody_ != rb) {
      rb = c.cachedBody_;
      WalkChain(c, rb);
    }
  }
  return !rb || (rb->body_ && rb->body_->IsEnabled());
}

// The collider's outline in its own object's space; false (reported once) when its values
// cannot make one.
bool Physics2D::ReadOutline(Collider2D& c, Outline& local) {
  const char* problem = nullptr;
  if (!(Finite(c.offset) && Finite(c.friction) && c.friction >= 0 && Finite(c.bounciness) &&
        c.bounciness >= 0))
    problem = "offset, friction and bounciness must be finite (friction and bounciness >= 0)";
  else if (c.GetOutline(local, problem))
    return true;
  if (problem && !c.reported_) {
    ReportContentError(c, std::string(problem) + "; the collider is left out of the simulation");
    c.reported_ = true;
  }
  return false;
}

// The parts' local matrices multiplied from the collider's part up (the body's frame not yet
// applied), as Transform::localToWorld does for a static collider and from the identity for one
// on a body. The leading products and the matrices of parts whose pose did not change are those
// made from the same bits in an earlier step, so the result is the same to the bit.
Affine Physics2D::ChainMatrix(Collider2D& c, bool onBody) {
  Collider2D::SyncedChain& chain = c.chain_;
  auto& links = chain.links;
  size_t k = static_cast<size_t>(chain.made);
  Affine m = k > 0 ? links[k - 1].upTo : Affine{};
  for (; k < links.size(); ++k) {
    auto& l = links[k];
    if (!l.localMade) {
      l.local = l.transform->localMatrix();
      l.localMade = true;
    }
    m = k == 0 && !onBody ? l.local : l.local * m;
    l.upTo = m;
  }
  chain.made = static_cast<int>(links.size());
  return m;
}

// Notes the body's frame and the outline; true when they and the parts' poses are what the
// fixtures were last synced from: the same values make the same shape.
bool Physics2D::SameInputs(Collider2D& c, const Rigidbody2D* rb, const Outline& local) {
  uint32_t frame[6] = {};
  if (rb)
    for (int i = 0; i < 6; ++i) frame[i] = Bits(rb->frame_[i]);
  if (std::memcmp(frame, c.syncedFrame_, sizeof frame) != 0) {
    std::memcpy(c.syncedFrame_, frame, sizeof frame);
    c.synced_ = false;
  }
  if (!SameBits(local, c.syncedOutline_)) {
    c.syncedOutline_ = local;
    c.synced_ = false;
  }
  return c.synced_;
}

// The outline in its body's space (the world's, for a static collider); a split polygon's points
// go to `many`. False (reported once) when it reaches beyond the range.
bool Physics2D::PlaceShape(Collider2D& c, const Rigidbody2D* rb, const Outline& local,
                           Outline& shape, std::vector<Vec2>& many) {
  const Affine chain = ChainMatrix(c, rb != nullptr);
  const Affine rel = rb ? FromArray(rb->frame_) * chain : chain;
  if (local.many) {
    shape.many = local.many;
    many.clear();
    for (Vec2 p : *local.many) many.push_back(rel.Apply(p + local.center));
  } else {
    shape = local.Transformed(rel);
  }
  if (InRange(shape, many)) return true;
  if (!c.reported_) {
    ReportContentError(c, rb ? "the shape reaches beyond 5000 units from its body; the collider "
                               "is left out of the simulation"
                             : "the shape reaches beyond 5000 units from the world's origin; the "
                               "collider is left out of the simulation");
    c.reported_ = true;
  }
  return false;
}

// New fixtures (or a trigger's pieces) for the shape; `piece` is its one Box2D shape, or nullptr
// for a split polygon.
void Physics2D::BuildFixtures(Collider2D& c, Rigidbody2D* rb, const Outline& shape,
                              const std::vector<Vec2>& many, const b2Shape* piece, int layer) {
  Impl& m = *impl_;
  DropFixtures(c);
  b2FixtureDef def;
  // Density 0 keeps Box2D from recomputing the mass on every fixture; ApplyMass sets it.
  def.density = 0;
  def.friction = c.friction;
  def.restitution = c.bounciness;
  def.isSensor = c.isTrigger;
  def.filter.categoryBits = static_cast<uint16>(layer);
  def.filter.maskBits = 0xffff;
  def.filter.groupIndex = 0;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  b2Body* anchor = rb ? rb->body_ : m.ground;
  TriggerShape* trigger = nullptr;
  if (c.isTrigger) {
    trigger = &m.triggers.emplace_back();
    trigger->collider = &c;
    trigger->body = anchor;
    trigger->layer = layer;
    trigger->circle = shape.circle;
  }
  auto add = [&](const b2Shape& one) {
    if (trigger) {
      if (one.GetType() == b2Shape::e_circle)
        trigger->round = static_cast<const b2CircleShape&>(one);
      else
        trigger->pieces.push_back(static_cast<const b2PolygonShape&>(one));
      return;
    }
    def.shape = &one;
    c.fixtures_.push_back(anchor->CreateFixture(&def));
  };
  if (piece) {
    add(*piece);
  } else {
    if (!Triangulate(many, m.ring, m.triangles) && !c.reported_) {
      ReportContentError(c,
                         "points must form a simple polygon (no crossing edges); the collider is "
                         "left out of the simulation");
      c.reported_ = true;
    }
    for (const auto& tri : m.triangles) {
      Outline part;
      part.count = 3;
      for (int i = 0; i < 3; ++i) part.points[i] = tri[i];
      if (!Buildable(part, AsBox(part))) continue;
      b2PolygonShape polygon;
      b2Vec2 pts[3] = {{tri[0].x, tri[0].y}, {tri[1].x, tri[1].y}, {tri[2].x, tri[2].y}};
      polygon.Set(pts, 3);
      add(polygon);
    }
    c.builtPoints_.assign(many.begin(), many.end());
  }
  if (trigger) {
    if (trigger->circle || !trigger->pieces.empty()) {
      c.trigger_ = static_cast<int>(m.triggers.size()) - 1;
    } else {
      m.triggers.pop_back();  // no piece Box2D could take: like a fixture-less collider
    }
  }
  c.anchor_ = rb;
  c.built_ = shape;
  c.builtTrigger_ = c.isTrigger;
  c.builtFriction_ = c.friction;
  c.builtBounciness_ = c.bounciness;
  c.layer_ = layer;
  if (rb) {
    // A sleeping body would not update the new fixture's contacts: a moved limb wakes it.
    rb->body_->SetAwake(true);
    if (!c.isTrigger) rb->massDirty_ = true;
  }
}

// Present exactly while active, enabled and on a simulated body (or static); passed over when
// nothing its shape follows from changed, reshaped in place when only the shape did, rebuilt when
// its body, material or layer changed.
void Physics2D::SyncCollider(Collider2D& c) {
  Rigidbody2D* rb = nullptr;
  Outline local;
  if (!c.isActiveAndEnabled() || !FindBody(c, rb) || !ReadOutline(c, local)) {
    c.synced_ = false;
    return DropFixtures(c);
  }
  const int layer = c.gameObject().layer;
  const bool sameBody = (!c.fixtures_.empty() || c.trigger_ >= 0) && c.anchor_ == rb &&
                        !(rb && rb->refixture_) && c.layer_ == layer &&
                        c.builtTrigger_ == c.isTrigger && c.builtFriction_ == c.friction &&
                        c.builtBounciness_ == c.bounciness;
  if (SameInputs(c, rb, local) && sameBody) return;
  c.synced_ = false;

  Outline shape;
  std::vector<Vec2>& many = impl_->scratch;
  if (!PlaceShape(c, rb, local, shape, many)) return DropFixtures(c);
  const bool sameKind = (shape.many != nullptr) == (c.built_.many != nullptr);
  // The built shape was buildable; only a changed one needs asking again. A split polygon is
  // always looked at again (its points are not among the values noted).
  if (sameBody && sameKind &&
      (shape.many ? SamePoints(c.builtPoints_, many) : SameOutline(c.built_, shape))) {
    c.synced_ = !shape.many;
    return;
  }
  const BoxForm form = AsBox(shape);
  if (!(shape.many ? BuildableMany(many) : Buildable(shape, form))) return DropFixtures(c);
  b2CircleShape circle;
  b2PolygonShape polygon;
  const b2Shape* piece = nullptr;
  if (shape.circle) {
    circle.m_p.Set(shape.center.x, shape.center.y);
    circle.m_radius = shape.radius;
    piece = &circle;
  } else if (!shape.many) {
    ShapePolygon(polygon, shape, form);
    piece = &polygon;
  }
  if (sameBody && sameKind && piece) {
    c.built_ = shape;
    if (ReshapeInPlace(c, *piece)) {
      c.synced_ = true;
      return;
    }
  }
  BuildFixtures(c, rb, shape, many, piece, layer);
  c.synced_ = !shape.many;
}

void Physics2D::OnPhysicsStep(World&, float dt) {
  SyncBodies(dt);
  SyncColliders();
  ApplyMasses();
  FindTriggerTouches();
  StepWorld(dt);
  WriteBackPoses();
  CollectEnters();
  DeliverEnters();
}

// Bodies follow their components and transforms.
void Physics2D::SyncBodies(float dt) {
  Impl& m = *impl_;
  for (Rigidbody2D* rb : m.bodies) {
    const bool want = rb->simulated && rb->isActiveAndEnabled();
    if (!rb->body_) {
      if (!want) continue;
      Transform& t = rb->transform();
      Vec2 pos = t.position().xy();
      float rot = t.rotation();
      if (!Finite(pos) || !Finite(rot)) pos = {}, rot = 0;
      if (!InRange(pos)) pos = HoldInRange(*rb, pos);
      b2BodyDef def;
      def.type = rb->isKinematic ? b2_kinematicBody : b2_dynamicBody;
      def.position.Set(pos.x, pos.y);
      def.angle = Wrapped(rot) * mathf::kDeg2Rad;
      def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
      def.angularVelocity = rb->angularVelocity_;
      def.fixedRotation = rb->freezeRotation;
      def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
      rb->body_ = m.b2.CreateBody(&def);
      rb->syncedPosition_ = pos;
      rb->syncedRotation_ = rot;
      rb->bodyPose_[0] = pos.x, rb->bodyPose_[1] = pos.y, rb->bodyPose_[2] = def.angle;
      rb->massDirty_ = true;
    }
    b2Body* b = rb->body_;
    if (b->IsEnabled() != want) b->SetEnabled(want);
    if (!want) continue;

    ApplyKinematic(*rb);  // the field may have been written directly
    if (b->IsFixedRotation() != rb->freezeRotation) b->SetFixedRotation(rb->freezeRotation);
    const float gs = InRange(rb->gravityScale) ? rb->gravityScale : 1.f;
    if (b->GetGravityScale() != gs) {
      b->SetGravityScale(gs);
      b->SetAwake(true);  // a sleeping body would not notice its new gravity
    }
    const float damping =
        InRange(rb->linearDamping) && rb->linearDamping >= 0 ? rb->linearDamping : 0.f;
    if (b->GetLinearDamping() != damping) b->SetLinearDamping(damping);
    if (b->GetType() == b2_dynamicBody && b->GetMass() != SaneMass(*rb)) rb->massDirty_ = true;

    // A transform moved by a script or an animation carries the body with it.
    Transform& t = rb->transform();
    Affine world = t.localToWorld();
    Vec2 pos{world.tx, world.ty};
    const float rot = t.rotation();
    if ((pos != rb->syncedPosition_ || rot != rb->syncedRotation_) && Finite(pos) && Finite(rot)) {
      if (!InRange(pos)) {
        pos = HoldInRange(*rb, pos);
        world = t.localToWorld();
      }
      b->SetTransform({pos.x, pos.y}, Wrapped(rot) * mathf::kDeg2Rad);
      b->SetAwake(true);
      rb->syncedPosition_ = pos;
      rb->syncedRotation_ = rot;
      rb->bodyPose_[0] = pos.x, rb->bodyPose_[1] = pos.y;
      rb->bodyPose_[2] = b->GetAngle();
    }
    ToArray(RigidInverse(rb->syncedPosition_, rb->syncedRotation_) * world, rb->frame_);

    if (rb->pendingForce_ != Vec2{}) {
      // No step's worth of force makes the body faster than the speed limit.
      const float most = kMaxSpeed * SaneMass(*rb) / std::max(dt, 1e-6f);
      const Vec2 f{std::clamp(rb->pendingForce_.x, -most, most),
                   std::clamp(rb->pendingForce_.y, -most, most)};
      if (b->GetType() == b2_dynamicBody) b->ApplyForceToCenter({f.x, f.y}, true);
      rb->pendingForce_ = {};
    }
  }
}

// Colliders: present exactly while active, enabled and on a simulated body (or static);
// reshaped or rebuilt when their outline in body space, material or layer changed.
void Physics2D::SyncColliders() {
  Impl& m = *impl_;
  m.reshaped.clear();
  for (Collider2D* c : m.colliders) SyncCollider(*c);
  for (b2Body* b : m.reshaped) b->SetTransform(b->GetPosition(), b->GetAngle());
}

// Masses of the bodies whose solid fixtures changed.
void Physics2D::ApplyMasses() {
  Impl& m = *impl_;
  for (Rigidbody2D* rb : m.bodies) {
    rb->refixture_ = false;
    if (!rb->massDirty_ || !rb->body_ || !rb->body_->IsEnabled()) continue;
    rb->massDirty_ = false;
    if (rb->body_->GetType() == b2_dynamicBody) ApplyMass(rb->body_, SaneMass(*rb));
  }
}

// The triggers, with their boxes where the step starts, and the fixtures that may meet one.
void Physics2D::CollectSweepEntries() {
  Impl& m = *impl_;
  uint32_t triggerLayers = 0;
  m.entries.clear();
  for (TriggerShape& t : m.triggers) {
    t.box = BoxOf(t);
    t.box.lowerBound -= b2Vec2(kBoxMargin, kBoxMargin);
    t.box.upperBound += b2Vec2(kBoxMargin, kBoxMargin);
    triggerLayers |= LayerBit(t.layer);
    m.entries.push_back({t.box, t.body, t.collider, &t, nullptr, t.layer, t.sweepRank,
                         SweepGroup(t.layer, true), t.body->GetType() == b2_dynamicBody,
                         Active(t.body)});
  }
  for (b2Body* b = m.b2.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    const bool dynamic = b->GetType() == b2_dynamicBody, active = Active(b);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const int layer = f->GetFilterData().categoryBits;
      if (!(Meets(m.project, layer) & triggerLayers)) continue;
      Collider2D* c = ColliderOf(f);
      m.entries.push_back({f->GetAABB(0), b, c, nullptr, f, layer, c->sweepRank_,
                           SweepGroup(layer, false), dynamic, active});
    }
  }
}

// Box2D tests a sensor where the step starts, before the solver moves anything: so are the
// triggers, against the fixtures in the broad phase and against each other along x.
void Physics2D::FindTriggerTouches() {
  Impl& m = *impl_;
  m.triggerTouches.clear();
  if (m.triggers.empty()) return;
  // The triggers and the fixtures that may meet one, in groups by layer and kind, each along x:
  // only groups whose layers collide and of which one holds triggers are swept against each
  // other (a pair of fixtures is left to Box2D).
  CollectSweepEntries();
  SortSweep();
  const std::vector<SweepEntry>& sorted = m.sorted;
  m.groupRuns.clear();
  for (size_t i = 0; i < sorted.size(); ++i)
    if (i == 0 || sorted[i].group != sorted[i - 1].group)
      m.groupRuns.push_back({sorted[i].layer, sorted[i].trigger != nullptr, i, i + 1});
    else
      m.groupRuns.back().end = i + 1;
  // Worth a closer look: parts of two bodies, one of them dynamic, whose boxes overlap.
  auto candidate = [](const SweepEntry& a, const SweepEntry& b) {
    return a.body != b.body && (a.dynamic || b.dynamic) && Overlap(a.box, b.box);
  };
  // `a` is the one whose box starts first (or, starting together, the one registered first), as
  // Box2D's test is given the two shapes in that order.
  auto pair = [&](const SweepEntry* a, const SweepEntry* b) {
    if (b->box.lowerBound.x < a->box.lowerBound.x ||
        (b->box.lowerBound.x == a->box.lowerBound.x && b->collider->serial_ < a->collider->serial_))
      std::swap(a, b);
    Collider2D* ca = a->collider;
    Collider2D* cb = b->collider;
    const uint64_t key = PairKey(ca->serial_, cb->serial_);
    // Between two sleeping or static bodies a pair stays as it was, as Box2D leaves it.
    bool touching;
    if (!(a->active || b->active)) {
      touching = std::binary_search(m.touching.begin(), m.touching.end(), key);
    } else if (a->trigger && b->trigger) {
      touching = Touches(*a->trigger, *b->trigger);
    } else {
      const SweepEntry& t = a->trigger ? *a : *b;
      const b2Fixture* f = a->trigger ? b->fixture : a->fixture;
      touching = Touches(*t.trigger, *f->GetShape(), f->GetBody()->GetTransform());
    }
    if (!touching) return;
    if (cb->serial_ < ca->serial_) std::swap(ca, cb);
    m.triggerTouches.push_back({key, ca, cb});
  };
  for (size_t g = 0; g < m.groupRuns.size(); ++g) {
    const SweepGroupRun& ga = m.groupRuns[g];
    const uint32_t meets = Meets(m.project, ga.layer);
    for (size_t h = g; h < m.groupRuns.size(); ++h) {
      const SweepGroupRun& gb = m.groupRuns[h];
      if (!(ga.triggers || gb.triggers) || !(meets & LayerBit(gb.layer))) continue;
      if (g == h) {
        for (size_t i = ga.begin; i < ga.end; ++i)
          for (size_t j = i + 1;
               j < ga.end && sorted[j].box.lowerBound.x <= sorted[i].box.upperBound.x; ++j)
            if (candidate(sorted[i], sorted[j])) pair(&sorted[i], &sorted[j]);
        continue;
      }
      // Two runs merged along x: each entry meets the other run's entries that start after it
      // and before it ends.
      size_t i = ga.begin, j = gb.begin;
      while (i < ga.end && j < gb.end) {
        if (sorted[i].box.lowerBound.x <= sorted[j].box.lowerBound.x) {
          for (size_t k = j; k < gb.end && sorted[k].box.lowerBound.x <= sorted[i].box.upperBound.x;
               ++k)
            if (candidate(sorted[i], sorted[k])) pair(&sorted[i], &sorted[k]);
          ++i;
        } else {
          for (size_t k = i; k < ga.end && sorted[k].box.lowerBound.x <= sorted[j].box.upperBound.x;
               ++k)
            if (candidate(sorted[k], sorted[j])) pair(&sorted[k], &sorted[j]);
          ++j;
        }
      }
    }
  }
  std::sort(m.triggerTouches.begin(), m.triggerTouches.end(),
            [](const TriggerTouch& x, const TriggerTouch& y) { return x.key > y.key; });
  m.triggerTouches.erase(
      std::unique(m.triggerTouches.begin(), m.triggerTouches.end(),
                  [](const TriggerTouch& x, const TriggerTouch& y) { return x.key == y.key; }),
      m.triggerTouches.end());
}

// The sweep list: the entries by group, and in a group by the left edges of their boxes, copied
// in that order to m.sorted. It starts in the last step's order (entries that came since at its
// end) and is finished by insertion, which costs little for a list that is nearly in order: from
// one step to the next few boxes pass each other, whatever came or went. The order changes no
// result: the pairs found are sorted by key.
void Physics2D::SortSweep() {
  Impl& m = *impl_;
  const size_t n = m.entries.size();
  const size_t last = m.lastSweepSize;
  auto slot = [&](const SweepEntry& e) {
    return e.rank >= 0 && static_cast<size_t>(e.rank) < last ? static_cast<size_t>(e.rank) : last;
  };
  m.sweepStarts.assign(last + 2, 0);
  for (const SweepEntry& e : m.entries) ++m.sweepStarts[slot(e) + 1];
  for (size_t i = 1; i < m.sweepStarts.size(); ++i) m.sweepStarts[i] += m.sweepStarts[i - 1];
  m.sweep.resize(n);
  for (size_t i = 0; i < n; ++i) m.sweep[m.sweepStarts[slot(m.entries[i])]++] = static_cast<int>(i);
  auto before = [&](int a, int b) {
    const SweepEntry &x = m.entries[a], &y = m.entries[b];
    return x.group != y.group ? x.group < y.group : x.box.lowerBound.x < y.box.lowerBound.x;
  };
  for (size_t i = 1; i < n; ++i) {
    const int v = m.sweep[i];
    size_t j = i;
    for (; j > 0 && before(v, m.sweep[j - 1]); --j) m.sweep[j] = m.sweep[j - 1];
    m.sweep[j] = v;
  }
  m.sorted.clear();
  for (size_t i = 0; i < n; ++i) {
    SweepEntry& e = m.entries[m.sweep[i]];
    if (e.trigger)
      e.trigger->sweepRank = static_cast<int>(i);
    else
      e.collider->sweepRank_ = static_cast<int>(i);
    m.sorted.push_back(e);
  }
  m.lastSweepSize = n;
}

void Physics2D::StepWorld(float dt) {
  Impl& m = *impl_;
  m.recorder.began.clear();
  m.b2.Step(dt, kVelocityIterations, kPositionIterations);
}

// Moving bodies write their pose back.
void Physics2D::WriteBackPoses() {
  Impl& m = *impl_;
  for (Rigidbody2D* rb : m.bodies) {
    b2Body* b = rb->body_;
    if (!b || !b->IsEnabled()) continue;
    b2Vec2 p = b->GetPosition();
    float a = b->GetAngle();
    if (p.x == rb->bodyPose_[0] && p.y == rb->bodyPose_[1] && a == rb->bodyPose_[2]) continue;
    if (!InRange(Vec2{p.x, p.y}) || !Finite(a)) {
      // Flung out of the range (or worse): held at its edge, at rest.
      const Vec2 held = HoldInRange(*rb, {p.x, p.y});
      a = Finite(a) ? a : 0;
      b->SetTransform({held.x, held.y}, a);
      b->SetLinearVelocity({0, 0});
      b->SetAngularVelocity(0);
      p = b->GetPosition();
    }
    rb->bodyPose_[0] = p.x, rb->bodyPose_[1] = p.y, rb->bodyPose_[2] = a;
    Transform& t = rb->transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (!rb->freezeRotation) t.SetRotation(a * mathf::kRad2Deg);
    rb->syncedPosition_ = t.position().xy();
    rb->syncedRotation_ = t.rotation();
  }
}

// Pairs touching now and not at the end of the previous step enter.
void Physics2D::CollectEnters() {
  Impl& m = *impl_;
  m.touchingNext.clear();
  m.enters.clear();
  for (b2Contact* k = m.b2.GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching()) continue;
    Collider2D* a = ColliderOf(k->GetFixtureA());
    Collider2D* b = ColliderOf(k->GetFixtureB());
    const uint64_t key = PairKey(a->serial_, b->serial_);
    m.touchingNext.push_back(key);
    if (std::binary_search(m.touching.begin(), m.touching.end(), key)) continue;
    // A split polygon touches with several pieces: one enter for the pair.
    bool seen = false;
    for (const Enter& other : m.enters) seen |= other.key == key;
    if (seen) continue;
    Enter e{};
    e.key = key;
    e.a = a->id();
    e.b = b->id();
    e.trigger = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
    if (!e.trigger) {
      b2WorldManifold wm;
      k->GetWorldManifold(&wm);
      e.normal = wm.normal;
      e.count = std::min(k->GetManifold()->pointCount, 2);
      for (int i = 0; i < e.count; ++i) {
        e.points[i] = wm.points[i];
        e.separations[i] = wm.separations[i];
      }
      e.relative = k->GetFixtureB()->GetBody()->GetLinearVelocity() -
                   k->GetFixtureA()->GetBody()->GetLinearVelocity();
      for (const auto& began : m.recorder.began)
        if (began.contact == k) e.relative = began.relative;
    }
    m.enters.push_back(e);
  }
  for (const TriggerTouch& t : m.triggerTouches) {
    m.touchingNext.push_back(t.key);
    if (std::binary_search(m.touching.begin(), m.touching.end(), t.key)) continue;
    Enter e{};
    e.key = t.key;
    e.a = t.a->id();
    e.b = t.b->id();
    e.trigger = true;
    m.enters.push_back(e);
  }
  std::sort(m.touchingNext.begin(), m.touchingNext.end());
  m.touchingNext.erase(std::unique(m.touchingNext.begin(), m.touchingNext.end()),
                       m.touchingNext.end());
  m.touching.swap(m.touchingNext);
}

// Notifications, outside the solver. Receivers may create and destroy freely: the colliders
// are looked up again by handle for every entry.
void Physics2D::DeliverEnters() {
  Impl& m = *impl_;
  for (size_t i = 0; i < m.enters.size(); ++i) {
    const Enter e = m.enters[i];
    auto* a = static_cast<Collider2D*>(Object::Resolve(e.a));
    auto* b = static_cast<Collider2D*>(Object::Resolve(e.b));
    if (!a || !b) continue;
    if (e.trigger) {
      DeliverTrigger(*a, *b);
      if (Object::Resolve(e.a) && Object::Resolve(e.b)) DeliverTrigger(*b, *a);
      continue;
    }
    Collision2D forA;
    forA.collider = b;
    forA.otherCollider = a;
    forA.rigidbody = b->attachedRigidbody();
    forA.otherRigidbody = a->attachedRigidbody();
    forA.relativeVelocity = {e.relative.x, e.relative.y};
    forA.normal = {-e.normal.x, -e.normal.y};
    forA.contactCount = e.count;
    for (int j = 0; j < e.count; ++j)
      forA.contacts[j] = {{e.points[j].x, e.points[j].y}, forA.normal, e.separations[j]};
    Collision2D forB = forA;
    forB.collider = a;
    forB.otherCollider = b;
    std::swap(forB.rigidbody, forB.otherRigidbody);
    forB.relativeVelocity = -forA.relativeVelocity;
    forB.normal = {e.normal.x, e.normal.y};
    for (int j = 0; j < e.count; ++j) forB.contacts[j].normal = forB.normal;
    DeliverCollision(*a, forA);
    if (Object::Resolve(e.a) && Object::Resolve(e.b)) DeliverCollision(*b, forB);
  }
}

}  // namespace cc
