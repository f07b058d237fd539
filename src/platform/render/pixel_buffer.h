#pragma once
// The pixels of one rendered frame, handed to full-screen passes. Pixels are 0xAARRGGBB words;
// row 0 is the top row of the screen (memory order), unlike screen coordinates, which grow up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace cc {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(uint32_t* pixels, int width, int height, int pitchPixels)
      : pixels_(pixels), width_(width), height_(height), pitch_(pitchPixels) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }  // pixels from one row to the next
  uint32_t* row(int y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_; }
  const uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_; }
  uint32_t& at(int x, int y) { return row(y)[x]; }
  uint32_t at(int x, int y) const { return row(y)[x]; }
  // Copies the frame into out (resized once, then reused) for passes that read neighbours
  // while they write, such as a distortion.
  void CopyInto(std::vector<uint32_t>& out) const;

  static uint32_t Pack(const Color& c);
  static Color Unpack(uint32_t argb);

 private:
  uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0, pitch_ = 0;
};

}  // namespace cc
