/*
 * Reduces the fighters' state to one number that two runs can compare. Of feeds the values in a
 * fixed order to Hasher, which mixes their bytes and can also log them as text. Adding, removing
 * or reordering a value changes the results, so stored hashes would no longer match.
 */
#include "replay/fight_state_hash.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/world.h"

namespace cc {
namespace {

// FNV-1a over the exact bits: a difference in the last place of a float is a desync too.
class Hasher {
 public:
  explicit Hasher(std::string* log) : log_(log) {}
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  void Float(float f) {
    if (f == 0) f = 0;           // -0 and +0 are the same state
    if (std::isnan(f)) f = NAN;  // one NaN
    if (log_) {
      char buf[32];
      // Nine significant digits are enough to tell any two different floats apart, so a drift in
      // the last bit is visible in the log.
      std::snprintf(buf, sizeof buf, " %.9g", f);
      *log_ += buf;
    }
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  // Takes 64 bits whatever the argument's type, so a flag and a frame count both add eight bytes.
  void Int(int64_t v) {
    if (log_) *log_ += " " + std::to_string(v);
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    if (log_) *log_ += " " + s;
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" hash differently.
    const auto n = static_cast<int64_t>(s.size());
    Bytes(&n, sizeof n);
    Bytes(s.data(), s.size());
  }
  uint64_t value() const { return h_; }

 private:
  std::string* log_;
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

uint64_t FightStateHash::Of(World& world, std::string* log) {
  Hasher h(log);
  // The frame number is part of the state, so equal fighters one frame apart still give different
  // hashes.
  h.Int(world.frameCount());
  for (DinoStats* stats : world.FindObjectsOfType<DinoStats>()) {
    GameObject& g = stats->gameObject();
    h.Text(g.name);
    h.Text(stats->fighterName);
    const Vec3 p = g.transform().position();
    h.Float(p.x);
    h.Float(p.y);
    h.Float(g.transform().localScale.x);  // facing
    h.Float(stats->curHp);
    h.Float(stats->pain);
    h.Float(stats->curSkill);
    h.Float(stats->curCombo);
    const auto* ctrl = g.GetComponent<DinoControl>();
    // Prefers the body the control refers to and falls back to one on the fighter's own object.
    // Without either, no velocity is hashed.
    const Rigidbody2D* body = ctrl && ctrl->body ? ctrl->body.get() : g.GetComponent<Rigidbody2D>();
    if (body) {
      const Vec2 v = body->velocity();
      h.Float(v.x);
      h.Float(v.y);
    }
    if (ctrl) {
      h.Int(ctrl->isDead);
      h.Float(ctrl->direction);
      if (const Animator* anim = ctrl->anim.get()) {
        h.Text(anim->currentStateName());
        h.Float(anim->normalizedTime());
      }
    }
  }
  return h.value();
}

std::string FightStateHash::Hex(uint64_t h) {
  // Sixteen digits and the closing NUL. Leading zeros are kept, so 255 becomes 00000000000000ff
  // and the texts have equal length.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace cc
