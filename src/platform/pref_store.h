#pragma once
// The key-value preference store: one flat map from a string key to an int, a float or a
// string. An absent key, or one read as another kind than it holds, reads the kind's zero.
// Every write is committed at once; Flush() also forces the data to disk.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cc {

enum class PrefKind { Int, Float, String };

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int GetInt(std::string_view key) const = 0;
  virtual float GetFloat(std::string_view key, float absent = 0.f) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void Flush() = 0;
  // Every key with its kind and value as text, sorted by key (for --dump-prefs and tests).
  virtual void ForEach(const std::function<void(const std::string& key, PrefKind,
                                                const std::string& value)>& fn) const = 0;
  // Every key and value as one JSON object, sorted by key, indented (for --dump-prefs). A string
  // holding bytes that are not UTF-8 (a hand-edited store) shows them as U+FFFD.
  std::string ToJsonText() const;

  // Called after every write (the runner traces them).
  using WriteObserver =
      std::function<void(std::string_view key, PrefKind kind, const std::string& valueText)>;
  void SetWriteObserver(WriteObserver o) { observer_ = std::move(o); }

  // ":memory:" for a store that lives only in this process; otherwise a SQLite file. A damaged
  // file is moved aside (one log line) for a fresh store holding what could be read; one that
  // cannot be written now is kept and read, its writes tried again later.
  static std::unique_ptr<PrefStore> Open(const std::string& path);
  // Why a path the player named must not be taken for the store, or "" if it may: anything
  // but a regular file (or a link to one), and a file with bytes in it that is neither one of
  // our stores nor a SQLite database of no particular program. Such a file would be moved
  // aside as damaged; it is somebody else's.
  static std::string Refusal(const std::string& path);
  // The per-user data folder's store file (XDG data home, or ~/.local/share); the folder is
  // created if need be unless `createFolder` is false.
  static std::string DefaultPath(bool createFolder = true);

 protected:
  void NotifyWrite(std::string_view key, PrefKind kind, const std::string& valueText) const {
    if (observer_) observer_(key, kind, valueText);
  }

 private:
  WriteObserver observer_;
};

}  // namespace cc
