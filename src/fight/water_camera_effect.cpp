/*
 * Renders one water look by two routes: Apply rewrites pixels row by row, while BuildMesh fills a
 * grid with source positions and colour terms for the same picture. Both start from activeMaterial
 * and change nothing when it gives nullptr. The wave, tint and ripple formulas stand in each
 * route, so a change to one has to be made in the other to keep the pictures alike. The member
 * vectors are scratch space, resized and refilled on each call.
 */
#include "fight/water_camera_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
constexpr float kTwoPi = 6.28318530718f;

inline uint32_t Channel(float v) {
  return static_cast<uint32_t>(std::clamp(v, 0.f, 255.f) + 0.5f);
}
}  // namespace

void WaterCameraEffect::OnCreate() {
  material();
}

const WaterMaterial* WaterCameraEffect::material() const {
  return waterEffectMaterial.get(world());
}

// An unset onlyWhileActive puts no condition on the pass.
const WaterMaterial* WaterCameraEffect::activeMaterial() const {
  if (onlyWhileActive && !onlyWhileActive->activeInHierarchy()) return nullptr;
  return material();
}

void WaterCameraEffect::Apply(PixelBuffer& image, double time) {
  const WaterMaterial* m = activeMaterial();
  if (!m || image.width() <= 0 || image.height() <= 0) return;  // passes unchanged
  const int w = image.width(), h = image.height();
  // Rows are read sideways by up to the wave amplitude, so writing in place would pick up pixels
  // already changed.
  image.CopyInto(source_);
  columnWave_.resize(static_cast<size_t>(w));

  const float t = static_cast<float>(std::fmod(time, 3600.0));  // keeps sin() precise
  const float drift = t * m->causticSpeed * kTwoPi;
  for (int x = 0; x < w; ++x)
    columnWave_[x] = std::sin(static_cast<float>(x) / m->causticScale * kTwoPi + drift);

  // The tint is a blend whose fixed part is worked out once. With strength 0.25 and tint green
  // 0.55, keep is 0.75 and tg about 35, so a source green of 100 becomes 110 before any glow.
  const float keep = 1.f - std::clamp(m->tintStrength, 0.f, 1.f);
  const float tr = m->tint.r * 255.f * (1.f - keep);
  const float tg = m->tint.g * 255.f * (1.f - keep);
  const float tb = m->tint.b * 255.f * (1.f - keep);
  const float light = m->causticStrength * 255.f;

  // Each band reads the untouched copy and writes only its own rows.
  ForEachRowBand(h, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const float fy = static_cast<float>(y);
      // One whole-pixel shift serves the entire row; a positive one reads from the left, moving
      // the picture right.
      const int shift = static_cast<int>(
          std::lround(m->waveAmplitude * std::sin(fy / m->waveLength * kTwoPi + t * m->waveSpeed)));
      // The factor 0.8 stretches the pattern down the screen (a scale of 90 repeats every 112.5
      // rows), and the negative drift moves it against the column wave's phase.
      const float rowWave = std::sin(fy / m->causticScale * kTwoPi * 0.8f - drift * 0.6f);
      // Sways the ripple lines from row to row: at scale 90 the bend peaks at 15.3, cut to 15
      // pixels.
      const int bend = static_cast<int>(1.7f * std::sin(fy / m->causticScale * 2.1f + t) *
                                        m->causticScale * 0.1f);
      const uint32_t* src = source_.data() + static_cast<size_t>(y) * w;
      uint32_t* dst = image.row(y);
      for (int x = 0; x < w; ++x) {
        // Past either edge the border pixel is repeated.
        const uint32_t p = src[std::clamp(x - shift, 0, w - 1)];
        // Two crossing ripples: bright only where both peak, thin lines like light through waves.
        const float c = columnWave_[std::clamp(x + bend, 0, w - 1)] * rowWave;
        // The fourth power drops the sign and thins the lines: a product of 0.5 leaves only 0.0625
        // of the peak light.
        const float c2 = c * c;
        const float glow = light * c2 * c2;
        const float r = static_cast<float>((p >> 16) & 0xff) * keep + tr + glow;
        const float g = static_cast<float>((p >> 8) & 0xff) * keep + tg + glow;
        const float b = static_cast<float>(p & 0xff) * keep + tb + glow;
        dst[x] = (p & 0xff000000u) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
      }
    }
  });
}

// Returns true with the mesh filled, or false with `unchanged` set when there is nothing to draw.
bool WaterCameraEffect::BuildMesh(EffectMesh& mesh, int w, int h, double time, bool& unchanged) {
  const WaterMaterial* m = activeMaterial();
  unchanged = !m || w <= 0 || h <= 0;
  if (unchanged) return false;
  // The same wave, tint and ripples as Apply, sampled at the grid's vertices and interpolated
  // between them: cells small against the ripples (a tenth of one) keep their lines thin.
  const float cell = std::clamp(m->causticScale / 10.f, 6.f, 16.f);
  // The extra column closes the right edge: scale 90 gives cells of 9, so a width of 640 takes 73
  // columns, the last pulled back from 648 to 640.
  const int columns = static_cast<int>(std::ceil(w / cell)) + 1;
  const int rows = static_cast<int>(std::ceil(h / cell)) + 1;
  mesh.Resize(columns, rows);
  const float t = static_cast<float>(std::fmod(time, 3600.0));
  const float drift = t * m->causticSpeed * kTwoPi;
  const float k = kTwoPi / m->causticScale;
  // sin(k·(x + bend) + drift) from per-column and per-row parts: no sine per vertex.
  columnSin_.resize(static_cast<size_t>(columns));
  columnCos_.resize(static_cast<size_t>(columns));
  for (int i = 0; i < columns; ++i) {
    const float x = std::min(static_cast<float>(w), i * cell);
    columnSin_[i] = std::sin(k * x + drift);
    columnCos_[i] = std::cos(k * x + drift);
  }
  const float keep = 1.f - std::clamp(m->tintStrength, 0.f, 1.f);
  // Colours here run 0..1, so the factor 255 used in Apply is absent.
  mesh.multiply = {keep, keep, keep, 1};
  const Color tint{m->tint.r * (1.f - keep), m->tint.g * (1.f - keep), m->tint.b * (1.f - keep), 1};
  for (int j = 0; j < rows; ++j) {
    const float y = std::min(static_cast<float>(h), j * cell);
    const float shift = m->waveAmplitude * std::sin(y / m->waveLength * kTwoPi + t * m->waveSpeed);
    const float rowWave = std::sin(y / m->causticScale * kTwoPi * 0.8f - drift * 0.6f);
    // Cut to whole pixels as in Apply, so the ripples bend alike; the shift above stays
    // fractional.
    const float bend = static_cast<float>(
        static_cast<int>(1.7f * std::sin(y / m->causticScale * 2.1f + t) * m->causticScale * 0.1f));
    // Angle addition, sin(a + b) = sin a · cos b + cos a · sin b, with the row's bend as b.
    const float bs = std::sin(k * bend), bc = std::cos(k * bend);
    for (int i = 0; i < columns; ++i) {
      const size_t v = static_cast<size_t>(j) * columns + i;
      const float x = std::min(static_cast<float>(w), i * cell);
      mesh.position[v] = {x, y};
      mesh.source[v] = {x - shift, y};
      const float c = (columnSin_[i] * bc + columnCos_[i] * bs) * rowWave;
      const float c2 = c * c;
      const float glow = m->causticStrength * c2 * c2;
      mesh.add[v] = {tint.r + glow, tint.g + glow, tint.b + glow, 1};
    }
  }
  return true;
}

CC_COMPONENT(WaterCameraEffect) {
  r.Base<CameraEffect>()
      .Field("waterEffectMaterial", &WaterCameraEffect::waterEffectMaterial)
      .Field("onlyWhileActive", &WaterCameraEffect::onlyWhileActive);
}

}  // namespace cc
