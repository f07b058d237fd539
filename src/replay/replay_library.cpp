/*
 * Keeps each replay as one file in a folder and uses the file name as the index: it holds the UTC
 * time of the recording, which gives the list its order, and an optional mark that exempts the
 * file from deletion. Saving picks a free name, writes the file and then prunes; listing parses
 * each replay file in full. The folder is read afresh each time, so no state has to be kept in
 * step with the disk.
 */
#include "replay/replay_library.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/durable_write.h"

namespace cc {
namespace {

namespace fs = std::filesystem;
constexpr const char* kStarMark = ".starred";

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A name that starts with a dot is left out of both the list and the pruning.
bool IsReplayName(const std::string& name) {
  return name.size() > 1 && name[0] != '.' && EndsWith(name, ReplayLibrary::kExtension);
}

// The file name without the star: the order of the list.
std::string Stem(const std::string& name) {
  // The name must end with the extension, since that many characters are cut off unchecked.
  // "fight-X-2.starred.ccreplay" and "fight-X-2.ccreplay" both give "fight-X-2", so starring a
  // replay does not move it in the list.
  std::string s = name.substr(0, name.size() - std::strlen(ReplayLibrary::kExtension));
  if (EndsWith(s, kStarMark)) s.resize(s.size() - std::strlen(kStarMark));
  return s;
}

}  // namespace

std::string ReplayLibrary::FolderBeside(const std::string& prefsPath) {
  if (prefsPath.empty() || prefsPath == ":memory:") return "";
  fs::path dir = fs::path(prefsPath).parent_path();
  // A bare file name has no parent path; the result is then "./replays".
  if (dir.empty()) dir = ".";
  return (dir / "replays").string();
}

std::string ReplayLibrary::Save(const Replay& replay, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = "cannot create " + folder_ + ": " + ec.message();
    return "";
  }
  std::time_t t = static_cast<std::time_t>(replay.recordedAt);
  std::tm tm{};
  // UTC keeps the names in time order when the local time zone or summer time changes.
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // Two fights ended in the same second get -2, -3, ...
  std::string path;
  for (int n = 1; n < 1000; ++n) {
    std::string stem = std::string("fight-") + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    const fs::path plain = fs::path(folder_) / (stem + kExtension);
    const fs::path star = fs::path(folder_) / (stem + kStarMark + kExtension);
    // The starred form counts as taken too; otherwise starring the new file later would rename it
    // over the older one.
    if (!fs::exists(plain, ec) && !fs::exists(star, ec)) {
      path = plain.string();
      break;
    }
  }
  if (path.empty()) {
    error = "no free replay name in " + folder_;
    return "";
  }
  if (!WriteFileDurably(path, replay.Serialize(), error)) return "";
  // Reached only after a successful write, so a failed save costs no older replay.
  Prune();
  return path;
}

std::vector<ReplayLibrary::Entry> ReplayLibrary::List() const {
  std::vector<Entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsReplayName(name) || !it->is_regular_file(ec)) continue;
    Entry e;
    e.path = it->path().string();
    e.starred = IsStarred(e.path);
    std::ifstream in(e.path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that does not parse stays in the list with its reason, so the page can show it as
    // damaged.
    if (auto r = Replay::Parse(bytes, e.why)) {
      e.readable = true;
      e.replay = std::move(*r);
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    return Stem(fs::path(a.path).filename().string()) > Stem(fs::path(b.path).filename().string());
  });
  return out;
}

bool ReplayLibrary::IsStarred(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  return EndsWith(name, std::string(kStarMark) + kExtension);
}

std::string ReplayLibrary::SetStarred(const std::string& path, bool starred) {
  if (IsStarred(path) == starred) return path;
  const fs::path p(path);
  const std::string stem = Stem(p.filename().string());
  const fs::path to = p.parent_path() / (stem + (starred ? kStarMark : "") + kExtension);
  std::error_code ec;
  fs::rename(p, to, ec);
  return ec ? "" : to.string();
}

void ReplayLibrary::Prune() const {
  std::vector<std::string> plain;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsReplayName(name) && !IsStarred(name)) plain.push_back(name);
  }
  // Starred files were left out above and do not use up places. With 23 plain files, indexes 20 to
  // 22, the oldest three, are removed.
  if (plain.size() <= static_cast<size_t>(kKept)) return;
  std::sort(plain.begin(), plain.end(),
            [](const std::string& a, const std::string& b) { return Stem(a) > Stem(b); });
  for (size_t i = kKept; i < plain.size(); ++i) fs::remove(fs::path(folder_) / plain[i], ec);
}

}  // namespace cc
