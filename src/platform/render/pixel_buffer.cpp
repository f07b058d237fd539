/*
 * Converts colours to and from 0xAARRGGBB words and copies a frame out without its row padding.
 */
#include "platform/render/pixel_buffer.h"

#include <cstring>

namespace cc {

void PixelBuffer::CopyInto(std::vector<uint32_t>& out) const {
  out.resize(static_cast<size_t>(width_) * height_);
  // Goes row by row because pitch_ may differ from width_.
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * width_, row(y), sizeof(uint32_t) * width_);
}

uint32_t PixelBuffer::Pack(const Color& c) {
  // Adding 0.5 rounds to nearest: 0.5 becomes 128.
  auto ch = [](float v) { return static_cast<uint32_t>(mathf::Clamp01(v) * 255.f + 0.5f); };
  return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

Color PixelBuffer::Unpack(uint32_t p) {
  constexpr float k = 1.f / 255.f;
  return {((p >> 16) & 0xff) * k, ((p >> 8) & 0xff) * k, (p & 0xff) * k, (p >> 24) * k};
}

}  // namespace cc
