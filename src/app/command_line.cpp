/*
 * Turns the argument list into a CommandLine, or into an error text and no value. Parse walks the
 * arguments once, taking a flag's value from the argument after it and checking its form and range
 * on the spot. Rules that tie flags together wait until the loop is done, so flags may come in any
 * order. A repeated flag overwrites its earlier value, except that --species and the --set flags
 * add to their lists. The caller must pass in an empty error, because several number checks keep a
 * text that is already there.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace cc {
namespace {

// Decimal only, in the C locale whatever the user's is: no hexadecimal ("0x10" would be 16),
// no "inf" or "nan", no leading blanks or plus sign.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty() || s.size() > 64) return false;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point from_chars. Its C library knows only
  // the C locale, so strtod reads the same texts once the characters of hexadecimal, "inf" and
  // "nan", blanks and a leading plus are turned away.
  if (s[0] == '+' || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  // The end pointer has to reach the end of the text, so "1.5e" is refused, and isfinite turns
  // away "1e999", which strtod reads as infinity.
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
#else
  // from_chars stops at the first character it can't use, so p is compared with the end to refuse
  // "1.5x". It does accept "inf" and "nan", which isfinite then rejects.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
#endif
}

// Takes a leading minus but no plus or blanks. Trailing text such as "12x" and values beyond 64
// bits are refused.
bool ParseInt64(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 10);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Splits at the first equals sign, so "name=a=b" gives the value "a=b". An empty value is allowed,
// an empty key is not.
bool SplitKeyValue(const std::string& s, std::string& k, std::string& v) {
  size_t eq = s.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  k = s.substr(0, eq);
  v = s.substr(eq + 1);
  return true;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: cretaclash [--headless] [--scene NAME] [--seconds S] [--seed N] "
         "[--prefs PATH|:memory:] [--set-int K=V] [--set-float K=V] [--set-string K=V] "
         "[--input FILE] [--trace FILE] [--dump-prefs] [--screenshot FILE --at S] [--size WxH] "
         "[--content DIR] [--verbose] [--renderer gpu|software] [--frame-stats FILE] "
         "[--record FILE]\n"
         "       cretaclash --replay FILE --verify [--content DIR]\n"
         "       cretaclash --balance --out FILE.json [--seeds N] [--difficulty D] "
         "[--right-difficulty D] "
         "[--species A,B,...] [--jobs J] [--content DIR]";
}

std::vector<std::pair<std::string, std::string>> CommandLine::Outputs() const {
  std::vector<std::pair<std::string, std::string>> out;
  // Pairs each output flag with its path and keeps those that were given, in this fixed order and
  // not that of the command line.
  for (const auto& [flag, path] : {std::pair<const char*, const std::string&>{"--trace", traceFile},
                                   {"--screenshot", screenshot},
                                   {"--frame-stats", frameStats},
                                   {"--out", balanceOut},
                                   {"--record", recordFile}}) {
    if (!path.empty()) out.emplace_back(flag, path);
  }
  return out;
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine c;
  // Needed because 0 is a valid time for --at, so the time alone can't show whether the flag was
  // given.
  bool haveAt = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that starts with dashes, and moves i past it
    // so the loop won't read it as a flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v, k, kv;
    if (a == "--headless") {
      c.headless = true;
    } else if (a == "--dump-prefs") {
      c.dumpPrefs = true;
    } else if (a == "--verify") {
      c.verify = true;
    } else if (a == "--verbose") {
      c.verbose = true;
    } else if (a == "--balance") {
      c.balance = true;
    } else if (a == "--seeds" || a == "--jobs") {
      int64_t n;
      // If the value is missing, value() has already set the error and that text is kept;
      // otherwise the range message is used. Refusing 0 also lets the check after the loop take a
      // non-zero jobs as a sign that the flag was given.
      if (!value(v) || !ParseInt64(v, n) || n < 1 || n > 100000)
        return error = error.empty() ? a + " needs a whole number >= 1" : error, std::nullopt;
      (a == "--seeds" ? c.seeds : c.jobs) = static_cast<int>(n);
    } else if (a == "--difficulty" || a == "--right-difficulty") {
      std::string& into = a == "--difficulty" ? c.difficulty : c.rightDifficulty;
      if (!value(into)) return std::nullopt;
      if (into.empty()) return error = a + " needs a name", std::nullopt;
    } else if (a == "--species") {
      if (!value(v)) return std::nullopt;
      // Running while b <= size gives a trailing comma an empty last piece, which is refused like
      // an empty list. For "rex,tri" the pieces are 0 to 3 and 4 to 7, then b is 8 and the loop
      // ends.
      for (size_t b = 0; b <= v.size();) {
        const size_t e = std::min(v.find(',', b), v.size());
        if (e == b) return error = "--species needs names separated by commas", std::nullopt;
        c.species.push_back(v.substr(b, e - b));
        b = e + 1;
      }
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument elsewhere still gives an error.
      c.help = true;
    } else if (a == "--scene") {
      if (!value(c.scene)) return std::nullopt;
      if (c.scene.empty()) return error = "--scene needs a name", std::nullopt;
    } else if (a == "--seconds" || a == "--at") {
      double d;
      if (!value(v) || !ParseDouble(v, d) || d < 0 || d > 1e7)
        return error = error.empty() ? a + " needs a number of seconds >= 0" : error, std::nullopt;
      (a == "--seconds" ? c.seconds : c.screenshotAt) = d;
      haveAt |= a == "--at";
    } else if (a == "--seed") {
      int64_t n;
      if (!value(v) || !ParseInt64(v, n) || n < 0)
        return error = error.empty() ? "--seed needs a whole number >= 0" : error, std::nullopt;
      // hasSeed keeps an explicit seed of 0 apart from no seed at all.
      c.seed = static_cast<uint64_t>(n);
      c.hasSeed = true;
    } else if (a == "--renderer") {
      if (!value(v)) return std::nullopt;
      if (v != "gpu" && v != "software")
        return error = "--renderer needs gpu or software", std::nullopt;
      c.renderer = v;
    } else if (a == "--prefs" || a == "--input" || a == "--trace" || a == "--screenshot" ||
               a == "--content" || a == "--frame-stats" || a == "--out" || a == "--record" ||
               a == "--replay") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) return error = a + " needs a path", std::nullopt;
      // The last else takes --content. A new path flag needs a branch here as well as a place in
      // the condition above, or its path would land in contentDir.
      if (a == "--prefs")
        c.prefs = v;
      else if (a == "--input")
        c.inputFile = v;
      else if (a == "--trace")
        c.traceFile = v;
      else if (a == "--screenshot")
        c.screenshot = v;
      else if (a == "--frame-stats")
        c.frameStats = v;
      else if (a == "--out")
        c.balanceOut = v;
      else if (a == "--record")
        c.recordFile = v;
      else if (a == "--replay")
        c.replayFile = v;
      else
        c.contentDir = v;
    } else if (a == "--set-int" || a == "--set-float" || a == "--set-string") {
      if (!value(kv)) return std::nullopt;
      if (!SplitKeyValue(kv, k, v)) return error = a + " needs KEY=VALUE", std::nullopt;
      if (a == "--set-string") {
        c.setStrings.emplace_back(k, v);
      } else if (a == "--set-int") {
        int64_t n;
        // The range is checked on the 64-bit value, before the cast to int could change it.
        if (!ParseInt64(v, n) || n < INT32_MIN || n > INT32_MAX)
          return error = "--set-int needs a 32-bit whole number", std::nullopt;
        c.setInts.emplace_back(k, static_cast<int>(n));
      } else {
        double d;
        // The bound lies just under the largest float, about 3.4e38, so the cast below can't
        // overflow.
        if (!ParseDouble(v, d) || std::fabs(d) > 3e38)
          return error = "--set-float needs a number", std::nullopt;
        c.setFloats.emplace_back(k, static_cast<float>(d));
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      size_t x = v.find('x');
      int64_t w = 0, h = 0;
      // Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails on
      // "720x2".
      if (x == std::string::npos || !ParseInt64(v.substr(0, x), w) ||
          !ParseInt64(v.substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192)
        return error = "--size needs WxH (16..8192)", std::nullopt;
      c.width = static_cast<int>(w);
      c.height = static_cast<int>(h);
    } else {
      error = "unknown argument " + a;
      return std::nullopt;
    }
  }
  if (!c.screenshot.empty() && !haveAt) return error = "--screenshot needs --at S", std::nullopt;
  if (haveAt && c.screenshot.empty()) return error = "--at goes with --screenshot", std::nullopt;
  if (c.balance && c.balanceOut.empty()) return error = "--balance needs --out FILE", std::nullopt;
  if (!c.balance && (!c.balanceOut.empty() || !c.species.empty() || c.jobs ||
                     !c.difficulty.empty() || !c.rightDifficulty.empty()))
    return error = "--out, --species, --jobs and the difficulties go with --balance", std::nullopt;
  // Both sides are true or false together when the flags are paired, so either one alone is
  // refused.
  if (c.verify != !c.replayFile.empty())
    return error = "--replay FILE and --verify go together", std::nullopt;
  return c;
}

}  // namespace cc
