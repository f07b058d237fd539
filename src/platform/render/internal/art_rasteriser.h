#pragma once
// Engine-internal: turns a sprite's file into premultiplied 0xAARRGGBB pixels at the size it
// is shown (an SVG is rasterised at that size; a PNG has the one size it has). Both render
// backends make their images through it.
//
// Rasterising a large SVG takes tens of milliseconds, so a scene's art is made ready while
// its opening fade still hides it: on worker threads (Prefetch) where there are any, and kept
// between runs in a cache folder (one file per file content and size), so the next start
// reads it instead. Without workers or a folder everything happens when it is asked for, on
// the caller's thread; the pixels are the same either way.
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

class Sprite;

class ArtRasteriser {
 public:
  struct Image {
    std::vector<uint32_t> px;  // premultiplied, rows top-down
    int w = 0, h = 0;
  };
  // The largest side an image is made at, unless a graphics device allows more.
  static constexpr int kLargestSide = 4096;
  // The pixel size an SVG is rasterised at for `scale` image pixels per sprite pixel.
  static void SizeFor(const Sprite& sprite, float scale, int& w, int& h);
  // The scale a backend holding no image of the sprite makes its first one at, for a draw at
  // `scale` (an SVG at least a pixel and at most kLargestSide a side; a PNG at its own size).
  static float FirstScale(const Sprite& sprite, float scale, int largestSide = kLargestSide);

  // Where rasterised SVG art is kept between runs; "" (the default): nowhere. A damaged or
  // cut-short file there is made again after one log line.
  static void SetCacheFolder(const std::string& folder);
  static const std::string& cacheFolder();
  // Worker threads for Prefetch; 0 (the default) runs nothing ahead.
  static void SetWorkers(int count);
  // While held, the workers start nothing new (tests: art still being made). What is asked
  // for meanwhile is made on the asking thread, as ever when a worker has not started it.
  static void HoldWorkers(bool hold);

  // Blocks until the workers have made everything handed to them (tests: art whose making
  // must not depend on how fast the machine is); returns at once while they are held.
  static void FinishPrefetches();
  // Starts making the image on a worker, unless there are none or it is under way already.
  static void Prefetch(const Sprite& sprite, float scale);
  // Whether Rasterise would return at once for this image: a worker finished it, or nothing
  // runs ahead (no workers, or not an SVG). Otherwise it is started on a worker and false is
  // returned, so art wanted later is made without the caller ever waiting.
  static bool Ready(const Sprite& sprite, float scale);
  // The image: taken from a prefetch (waiting while it is under way), read from the cache
  // folder, or rasterised here. False, with why set, when the file cannot be drawn.
  static bool Rasterise(const Sprite& sprite, float scale, Image& out, std::string& why);
};

}  // namespace cc
