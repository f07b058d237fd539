#include "platform/render/sprite.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/internal/content_loader.h"
#include "platform/world.h"

namespace cc {
namespace {

uint64_t NextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

bool IsPng(const std::vector<unsigned char>& b) {
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 24 && std::equal(kSig, kSig + 8, b.begin());
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The value of attribute `name` inside the <svg ...> tag text, or "" when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t p = pos + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (startsWord && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char q = tag[p];
        const size_t end = tag.find(q, p + 1);
        if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
      }
      return {};
    }
    pos += name.size();
  }
  return {};
}

// A length as the SVG rasteriser reads it (96 dpi); 0 when absent, relative or unparsable.
float Length(std::string_view text) {
  if (text.empty()) return 0;
  std::string s(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return 0;
  std::string_view unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front())))
    unit.remove_prefix(1);
  if (unit.empty() || unit.starts_with("px")) return v;
  if (unit.starts_with("pt")) return v * 96.f / 72.f;
  if (unit.starts_with("pc")) return v * 16.f;
  if (unit.starts_with("mm")) return v * 96.f / 25.4f;
  if (unit.starts_with("cm")) return v * 96.f / 2.54f;
  if (unit.starts_with("in")) return v * 96.f;
  return 0;  // %, em, ex: fall back to the viewBox
}

// Width and height as the SVG rasteriser sizes the image: the width/height attributes, else the
// viewBox's size.
bool SvgSize(const std::vector<unsigned char>& bytes, Vec2& size) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t start = text.find("<svg");
  if (start == std::string_view::npos) return false;
  const size_t end = text.find('>', start);
  if (end == std::string_view::npos) return false;
  const std::string_view tag = text.substr(start, end - start);
  float w = Length(Attribute(tag, "width"));
  float h = Length(Attribute(tag, "height"));
  if (w <= 0 || h <= 0) {
    std::string box(Attribute(tag, "viewBox"));
    for (char& c : box)
      if (c == ',') c = ' ';
    float v[4] = {0, 0, 0, 0};
    const char* p = box.c_str();
    for (float& x : v) {
      char* e = nullptr;
      x = std::strtof(p, &e);
      if (e == p) break;
      p = e;
    }
    if (w <= 0) w = v[2];
    if (h <= 0) h = v[3];
  }
  if (w <= 0 || h <= 0) return false;
  size = {w, h};
  return true;
}

bool Space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the text is one whole XML element tree with an <svg> root: every tag closed, in order,
// with nothing before the root but a declaration, comments and a doctype, and nothing after it
// but comments and space. The rasteriser draws whatever part of a truncated or garbled file it
// can read, without a word; such a file is refused here instead.
bool WellFormedSvg(std::string_view t) {
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);  // a UTF-8 byte order mark
  std::vector<std::string_view> open;
  bool rootSeen = false, rootClosed = false;
  size_t i = 0;
  auto skipPast = [&](std::string_view end) {
    const size_t e = t.find(end, i);
    if (e == std::string_view::npos) return false;
    i = e + end.size();
    return true;
  };
  while (i < t.size()) {
    if (t[i] != '<') {
      if (open.empty() && !Space(t[i])) return false;  // text outside the root
      ++i;
      continue;
    }
    const std::string_view rest = t.substr(i);
    if (rest.starts_with("<!--")) {
      if (!skipPast("-->")) return false;
    } else if (rest.starts_with("<![CDATA[")) {
      if (open.empty() || !skipPast("]]>")) return false;
    } else if (rest.starts_with("<?")) {
      if (rootSeen || !skipPast("?>")) return false;
    } else if (rest.starts_with("<!")) {  // a doctype, maybe with an internal subset
      if (rootSeen) return false;
      int depth = 0;
      for (++i; i < t.size() && !(t[i] == '>' && depth == 0); ++i)
        depth += t[i] == '[' ? 1 : t[i] == ']' ? -1 : 0;
      if (i++ >= t.size()) return false;
    } else {
      // A start or end tag, up to the first '>' outside quoted attribute values.
      size_t j = i + 1;
      char quote = 0;
      for (; j < t.size(); ++j) {
        const char c = t[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        } else if (c == '<') {
          return false;
        }
      }
      if (j >= t.size()) return false;
      std::string_view tag = t.substr(i + 1, j - i - 1);
      i = j + 1;
      const bool closing = tag.starts_with('/');
      const bool empty = tag.ends_with('/');
      if (closing) tag.remove_prefix(1);
      size_t n = 0;
      while (n < tag.size() && !Space(tag[n]) && tag[n] != '/') ++n;
      const std::string_view name = tag.substr(0, n);
      if (name.empty()) return false;
      if (closing) {
        if (open.empty() || open.back() != name) return false;
        open.pop_back();
        rootClosed = open.empty();
        continue;
      }
      if (open.empty()) {
        if (rootSeen || name != "svg") return false;
        rootSeen = true;
      }
      if (!empty)
        open.push_back(name);
      else if (open.empty())
        rootClosed = true;
    }
  }
  return rootSeen && rootClosed;
}

}  // namespace

std::unique_ptr<Sprite> Sprite::FromBytes(std::string path, std::vector<unsigned char> bytes) {
  auto s = std::make_unique<Sprite>();
  if (IsPng(bytes)) {
    s->format_ = Format::Png;
    s->size_ = {static_cast<float>(BigEndian32(&bytes[16])),
                static_cast<float>(BigEndian32(&bytes[20]))};
    if (s->size_.x <= 0 || s->size_.y <= 0) return nullptr;
  } else if (SvgSize(bytes, s->size_) &&
             WellFormedSvg({reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
    s->format_ = Format::Svg;
  } else {
    return nullptr;
  }
  s->path_ = std::move(path);
  s->bytes_ = std::move(bytes);
  s->serial_ = NextSerial();
  return s;
}

std::unique_ptr<Sprite> Sprite::Read(World& world, const std::string& path) {
  ContentLoader& content = world.content();
  // Scene fields are checked as they load, but a path can also come from code or a stored
  // choice: none may read outside the content folder.
  if (!ContentLoader::IsSafeRelative(path)) {
    content.ReportError(path, "",
                        "a picture's path must stay inside the content folder (relative, no "
                        "'..'); nothing is drawn for it");
    return nullptr;
  }
  const std::string file = content.PathOf(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    content.ReportError(path, "", "cannot open the sprite file; nothing is drawn for it");
    return nullptr;
  }
  // In one read of the file's size: a scene opens by reading hundreds of these.
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  std::vector<unsigned char> bytes(length > 0 ? static_cast<size_t>(length) : 0);
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length)) bytes.clear();
  Vec2 size;
  const bool sized = !IsPng(bytes) && SvgSize(bytes, size);
  std::unique_ptr<Sprite> sprite = FromBytes(path, std::move(bytes));
  if (!sprite && sized)
    content.ReportError(path, "", "a truncated or malformed SVG; nothing is drawn for it");
  else if (!sprite)
    content.ReportError(path, "",
                        "not a PNG or an SVG with a size (width/height or viewBox); nothing is "
                        "drawn for it");
  else
    sprite->filePath_ = file;
  return sprite;
}

}  // namespace cc
