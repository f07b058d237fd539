/*
 * Turns a controller's JSON document into an AnimatorController whose states, parameters and
 * transitions refer to one another by index. Read loads the document and ParseAnimatorController
 * runs a one-shot parser that fills the controller in place. A problem is reported with its JSON
 * path and parsing goes on with whatever is still usable, so a controller may come out with parts
 * left out. Names are resolved during parsing, which fixes the order: parameters, then state
 * names, state bodies, the default state and finally transitions. A result without any states
 * becomes null in Read.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/anim/internal/anim_parse.h"
#include "platform/asset_store.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/world.h"

namespace cc {
namespace {

using json = nlohmann::json;

// The type test must come first, because get<double> throws on a value that is not a number.
bool FiniteNumber(const json& j) {
  return j.is_number() && std::isfinite(j.get<double>());
}

// Returns a view into the caller's text, so that text must outlive the result. Only spaces and
// tabs are cut; blank input gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

const char* KindName(AnimParamKind k) {
  switch (k) {
    case AnimParamKind::Bool:
      return "bool";
    case AnimParamKind::Float:
      return "float";
    default:
      return "trigger";
  }
}

// Fills one controller from one document. A rejected entry is skipped and never gets an index, so
// indices count accepted entries, not positions in the file.
class ControllerParser {
 public:
  ControllerParser(ContentLoader& loader, const std::string& file, AnimatorController& c)
      : loader_(loader), file_(file), c_(c) {}

  void Run(const json& doc) {
    // Unknown keys are reported but do not stop the parse.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& k = it.key();
      if (k != "parameters" && k != "states" && k != "transitions" && k != "defaultState")
        Error("/" + k, "unknown key (expected parameters, states, transitions or defaultState)");
    }
    // Must run before states and transitions: Blend and Condition look parameters up by name and
    // store their index.
    if (doc.contains("parameters")) Parameters(doc["parameters"]);
    if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty()) {
      Error("/states", "expected an object of states {\"Idle\": {\"clip\": \"anim/...\"}}");
      return;
    }
    // Names first, so transitions and the default may name any state.
    for (auto it = doc["states"].begin(); it != doc["states"].end(); ++it) {
      // "any" is reserved because StateRef reads it as "from every state". Skipping here, before
      // both push_backs, keeps c_.states and stateJson_ the same length.
      if (it.key().empty() || it.key() == "any") {
        Error("/states/" + it.key(), "a state may not be called \"" + it.key() + "\"");
        continue;
      }
      AnimState s;
      s.name = it.key();
      c_.states.push_back(std::move(s));
      stateJson_.push_back(&it.value());
    }
    if (c_.states.empty()) return;
    // The names are all in place and c_.states no longer grows, so the reference passed to State
    // stays valid.
    for (size_t i = 0; i < c_.states.size(); ++i)
      State(*stateJson_[i], c_.states[i], "/states/" + c_.states[i].name);
    // nlohmann::json sorts object keys, so the states[0] named in these messages is the first name
    // in sorted order, not in the file: with "Walk" written before "Idle" it is Idle.
    if (doc.contains("defaultState")) {
      const json& d = doc["defaultState"];
      int s = d.is_string() ? c_.FindState(d.get<std::string>()) : -1;
      if (s < 0)
        Error("/defaultState", "names no state; using " + c_.states[0].name);
      else
        c_.defaultState = s;
    } else {
      Error("/defaultState", "missing; using " + c_.states[0].name);
    }
    // Last, because transitions are resolved against the finished state list and their indices are
    // appended to those states.
    if (doc.contains("transitions")) Transitions(doc["transitions"]);
  }

 private:
  void Error(const std::string& jsonPath, const std::string& message) {
    loader_.ReportError(file_, jsonPath, message);
  }

  // The type of the value picks the kind: true gives a bool that starts at 1, 0.5 a float that
  // starts at 0.5, and the strings "bool", "float" and "trigger" declare a kind without giving a
  // default.
  void Parameters(const json& params) {
    if (!params.is_object()) {
      Error("/parameters", "expected {\"name\": false | 0 | \"bool\" | \"float\" | \"trigger\"}");
      return;
    }
    for (auto it = params.begin(); it != params.end(); ++it) {
      const std::string at = "/parameters/" + it.key();
      const json& v = it.value();
      AnimParameter p;
      p.name = it.key();
      if (v.is_boolean()) {
        p.kind = AnimParamKind::Bool;
        // Every kind keeps its default as a float, so a bool is stored as 1 or 0.
        p.defaultValue = v.get<bool>() ? 1.f : 0.f;
      } else if (FiniteNumber(v) && std::fabs(v.get<double>()) < 3e38) {
        // The 3e38 bound lies just under the largest float, so the narrowing below cannot
        // overflow.
        p.kind = AnimParamKind::Float;
        p.defaultValue = v.get<float>();
      } else if (v == "bool") {
        p.kind = AnimParamKind::Bool;
      } else if (v == "float") {
        p.kind = AnimParamKind::Float;
      } else if (v == "trigger") {
        p.kind = AnimParamKind::Trigger;
      } else {
        // Null, arrays, objects, other strings and numbers out of range all end up here.
        Error(at,
              "expected a default (true/false or a number) or \"bool\", \"float\", "
              "\"trigger\"");
        continue;
      }
      if (p.name.empty()) {
        Error(at, "a parameter needs a name");
        continue;
      }
      c_.parameters.push_back(std::move(p));
    }
  }

  // Returns null once the problem is reported. Callers still add a motion with the null clip, so
  // whoever reads motions must allow for one.
  const AnimationClip* Clip(const json& j, const std::string& at) {
    if (!j.is_string() || j.get<std::string>().empty()) {
      Error(at, "expected the path of a clip, e.g. \"anim/trex/idle.clip.json\"");
      return nullptr;
    }
    const std::string p = j.get<std::string>();
    // Checked here so that the error points at the place in the controller that names the clip.
    if (!loader_.AssetExists(p)) {
      Error(at, "missing clip file " + p);
      return nullptr;
    }
    return AnimationClip::Load(loader_, p);
  }

  // Leaves the state with at least one motion whatever the input, if need be an empty one. A bad
  // speed or loop is reported and the state keeps its initial value.
  void State(const json& j, AnimState& s, const std::string& at) {
    if (!j.is_object()) {
      Error(at, "expected {\"clip\": path} or {\"blend\": parameter, \"clips\": [...]}");
      s.motions.push_back({});
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k != "clip" && k != "blend" && k != "clips" && k != "speed" && k != "loop")
        Error(at + "/" + k, "unknown key (expected clip, blend, clips, speed or loop)");
    }
    if (j.contains("speed")) {
      const json& v = j["speed"];
      if (FiniteNumber(v) && v.get<double>() >= 0 && v.get<double>() < 1e6)
        s.speed = v.get<float>();
      else
        Error(at + "/speed", "expected a number of 0 or more");
    }
    if (j.contains("loop")) {
      // Only an explicit true or false writes 1 or 0; otherwise the field keeps its initial value,
      // which lets "not given" differ from both.
      if (j["loop"].is_boolean())
        s.loop = j["loop"].get<bool>() ? 1 : 0;
      else
        Error(at + "/loop", "expected true or false");
    }
    // "blend" wins when a state has both "blend" and "clip"; the latter is then not read.
    if (j.contains("blend")) {
      Blend(j, s, at);
    } else if (j.contains("clip")) {
      s.motions.push_back({Clip(j["clip"], at + "/clip"), 0});
    } else {
      Error(at, "a state needs a \"clip\" (or a \"blend\" with \"clips\")");
    }
    // Covers a state with neither key and a blend whose entries were all rejected.
    if (s.motions.empty()) s.motions.push_back({});
  }

  // A bad parameter name does not stop the clips from loading; blendParameter then keeps its
  // initial value.
  void Blend(const json& j, AnimState& s, const std::string& at) {
    const json& b = j["blend"];
    int p = b.is_string() ? c_.FindParameter(b.get<std::string>()) : -1;
    // The p < 0 test guards the index into parameters on its right.
    if (p < 0 || c_.parameters[p].kind != AnimParamKind::Float)
      Error(at + "/blend", "expected the name of a float parameter");
    else
      s.blendParameter = p;
    if (!j.contains("clips") || !j["clips"].is_array() || j["clips"].empty()) {
      Error(at + "/clips", "expected [{\"clip\": path, \"threshold\": value}, ...]");
      return;
    }
    const json& clips = j["clips"];
    for (size_t i = 0; i < clips.size(); ++i) {
      const std::string cat = at + "/clips/" + std::to_string(i);
      const json& m = clips[i];
      if (!m.is_object() || !m.contains("clip") || !m.contains("threshold") ||
          !FiniteNumber(m["threshold"])) {
        Error(cat, "expected {\"clip\": path, \"threshold\": value}");
        continue;
      }
      s.motions.push_back({Clip(m["clip"], cat + "/clip"), m["threshold"].get<float>()});
    }
    // Motions end up in ascending threshold order however the file lists them: 1, 0, 0.5 becomes
    // 0, 0.5, 1. The stable sort keeps equal thresholds in file order.
    std::stable_sort(
        s.motions.begin(), s.motions.end(),
        [](const AnimMotion& a, const AnimMotion& b) { return a.threshold < b.threshold; });
  }

  // Returns a state index, -1 for "any" where that is allowed, or -2 after reporting an error.
  // Without allowAny, "any" fails the lookup, since Run refuses a state of that name.
  int StateRef(const json& j, const std::string& at, bool allowAny) {
    if (j.is_string()) {
      if (allowAny && j.get<std::string>() == "any") return -1;
      int s = c_.FindState(j.get<std::string>());
      if (s >= 0) return s;
    }
    Error(at, allowAny ? "expected a state name or \"any\"" : "expected a state name");
    return -2;
  }

  // Parses "name", "!name", "name > v" or "name < v" into out. It may have written part of out
  // before failing, so the caller must drop out when this returns false.
  bool Condition(const json& j, AnimCondition& out, const std::string& at) {
    if (!j.is_string()) {
      Error(at, "expected a condition such as \"jump\", \"!isDown\" or \"direction > 0.1\"");
      return false;
    }
    const std::string text = j.get<std::string>();
    // s and name are views into text, which therefore has to stay alive until the end of the
    // function.
    std::string_view s = Trim(text);
    std::string_view name = s;
    if (!s.empty() && s.front() == '!') {
      out.test = AnimCondition::Test::IsNotSet;
      // The second Trim accepts a gap after the mark, so "! isDown" works too.
      name = Trim(s.substr(1));
    } else if (size_t op = s.find_first_of("<>"); op != std::string_view::npos) {
      // For "direction > 0.1" op is 10, which leaves "direction " on the left and " 0.1" on the
      // right, both trimmed before use.
      out.test = s[op] == '>' ? AnimCondition::Test::Greater : AnimCondition::Test::Less;
      name = Trim(s.substr(0, op));
      // Copied into a string because strtod needs a terminating null, which a view does not
      // promise.
      std::string number(Trim(s.substr(op + 1)));
      char* end = nullptr;
      double v = std::strtod(number.c_str(), &end);
      // Empty text needs its own test, as strtod then stops at the terminator just as it does
      // after a full number. The *end test rejects leftovers such as "0.1x", and also "speed >=
      // 1", whose number part is "= 1".
      if (number.empty() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 3e38) {
        Error(at, "expected a number after " + std::string(1, s[op]));
        return false;
      }
      out.value = static_cast<float>(v);
    } else {
      out.test = AnimCondition::Test::IsSet;
    }
    out.parameter = c_.FindParameter(name);
    if (out.parameter < 0) {
      Error(at, "no parameter called \"" + std::string(name) + "\"");
      return false;
    }
    AnimParamKind kind = c_.parameters[out.parameter].kind;
    bool fits = false;
    // The test has to suit the kind: a plain name takes a bool or a trigger, "!" only a bool, and
    // a comparison only a float.
    switch (out.test) {
      case AnimCondition::Test::IsSet:
        fits = kind != AnimParamKind::Float;
        break;
      case AnimCondition::Test::IsNotSet:
        fits = kind == AnimParamKind::Bool;
        break;
      default:
        fits = kind == AnimParamKind::Float;
        break;
    }
    if (!fits) {
      Error(at, "\"" + text + "\" does not fit the " + KindName(kind) + " parameter " +
                    std::string(name) +
                    " (bool: \"name\" / \"!name\", trigger: \"name\", float: \"name > v\" / "
                    "\"name < v\")");
      return false;
    }
    return true;
  }

  // Any error in from, to, when or exitTime drops the whole transition, rather than keeping it
  // with a condition missing. The remaining keys are still checked first, so one pass reports
  // their errors as well.
  void Transitions(const json& list) {
    if (!list.is_array()) {
      Error("/transitions", "expected a list of {\"from\", \"to\", \"when\", \"exitTime\"}");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "/transitions/" + std::to_string(i);
      const json& j = list[i];
      if (!j.is_object()) {
        Error(at, "expected {\"from\", \"to\", \"when\", \"exitTime\"}");
        continue;
      }
      for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "from" && k != "to" && k != "when" && k != "exitTime" &&
            k != "canTransitionToSelf")
          Error(at + "/" + k,
                "unknown key (expected from, to, when, exitTime or canTransitionToSelf)");
      }
      AnimTransition t;
      bool ok = true;
      // The comma expression reports the missing key and yields -2, the same failure value
      // StateRef returns.
      t.from = j.contains("from") ? StateRef(j["from"], at + "/from", true)
                                  : (Error(at + "/from", "missing"), -2);
      t.to = j.contains("to") ? StateRef(j["to"], at + "/to", false)
                              : (Error(at + "/to", "missing"), -2);
      // from may be -1, meaning any state, but to must be a real index.
      ok = t.from != -2 && t.to >= 0;
      if (j.contains("when")) {
        const json& w = j["when"];
        // A single condition may stand without a list. An empty list adds none, so the transition
        // then needs an exitTime.
        if (w.is_array()) {
          for (size_t k = 0; k < w.size(); ++k) {
            AnimCondition c;
            if (Condition(w[k], c, at + "/when/" + std::to_string(k)))
              t.conditions.push_back(c);
            else
              ok = false;
          }
        } else {
          AnimCondition c;
          if (Condition(w, c, at + "/when"))
            t.conditions.push_back(c);
          else
            ok = false;
        }
      }
      if (j.contains("exitTime")) {
        const json& e = j["exitTime"];
        if (FiniteNumber(e) && e.get<double>() >= 0 && e.get<double>() < 1e6) {
          // The flag is needed because 0 is a valid exit time and could not be told from an absent
          // one.
          t.hasExitTime = true;
          t.exitTime = e.get<float>();
        } else {
          Error(at + "/exitTime", "expected a normalised time of 0 or more (1 = the clip's end)");
          ok = false;
        }
      }
      // Unlike the keys above, a bad value here is only reported and the transition is kept.
      if (j.contains("canTransitionToSelf")) {
        if (j["canTransitionToSelf"].is_boolean())
          t.canTransitionToSelf = j["canTransitionToSelf"].get<bool>();
        else
          Error(at + "/canTransitionToSelf", "expected true or false");
      }
      // Tested only while ok, so a transition whose condition failed to parse is not also blamed
      // for having none.
      if (ok && t.conditions.empty() && !t.hasExitTime) {
        // It would fire on every frame.
        Error(at, "needs a \"when\" or an \"exitTime\"");
        ok = false;
      }
      if (!ok) {
        Error(at, "transition ignored");
        continue;
      }
      // The index the transition gets from the push_back below. If entry 1 of three is rejected,
      // entries 0 and 2 become transitions 0 and 1.
      int index = static_cast<int>(c_.transitions.size());
      // -2 was filtered out above, so a negative from can only mean "any". Both lists keep file
      // order.
      if (t.from < 0)
        c_.anyStateTransitions.push_back(index);
      else
        c_.states[t.from].transitions.push_back(index);
      c_.transitions.push_back(std::move(t));
    }
  }

  ContentLoader& loader_;
  // Held by reference like the loader and the controller, so all three must outlive the parser.
  const std::string& file_;
  AnimatorController& c_;
  // Entry i is the JSON body of c_.states[i]. The pointers lead into the document given to Run and
  // are valid only while it lives unchanged.
  std::vector<const json*> stateJson_;
};

}  // namespace

// Exact, case-sensitive linear search; -1 when nothing matches, which callers must test before
// indexing.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns true the first time a name is passed and false afterwards, so a caller can report it
// once. The list belongs to the controller, so everyone using the same controller shares it, and
// it changes even through a const pointer.
bool AnimatorController::FirstComplaintAbout(std::string_view name) const {
  for (const std::string& n : complainedAbout_)
    if (n == name) return false;
  complainedAbout_.emplace_back(name);
  return true;
}

// Never returns null: a document that is not an object gives a controller with only its path set.
std::unique_ptr<AnimatorController> ParseAnimatorController(ContentLoader& loader,
                                                            const std::string& path,
                                                            const json& doc) {
  auto c = std::make_unique<AnimatorController>();
  c->path = path;
  if (!doc.is_object()) {
    loader.ReportError(path, "", "expected a controller object {\"parameters\", \"states\", ...}");
    return c;
  }
  ControllerParser(loader, path, *c).Run(doc);
  return c;
}

// Returns null when the file cannot be read as JSON or yields no states, so a controller from here
// has at least one state.
std::unique_ptr<AnimatorController> AnimatorController::Read(World& world,
                                                             const std::string& path) {
  ContentLoader& loader = world.content();
  json doc;
  if (!loader.ReadJson(path, doc)) return nullptr;
  std::unique_ptr<AnimatorController> c = ParseAnimatorController(loader, path, doc);
  // States are empty only after a non-object document, a bad "states" value or the refusal of
  // every name, and each of these reports an error.
  if (c->states.empty()) c.reset();  // nothing to play; already reported
  return c;
}

// Asks the world's asset store by path instead of calling Read directly.
const AnimatorController* AnimatorController::Load(ContentLoader& loader, const std::string& path) {
  return loader.world().assets().Get<AnimatorController>(path);
}

}  // namespace cc
