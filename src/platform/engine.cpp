#include "platform/engine.h"

#include "platform/log.h"
#include "platform/world.h"

namespace cc {

bool InstallEngine(World& /*world*/, const EngineOptions& /*options*/) {
  return true;
}
bool PumpEngine(World& /*world*/) {
  return true;
}
bool SaveEngineScreenshot(World& /*world*/, const std::string& /*pngPath*/) {
  Log::Error("screenshots need the render service");
  return false;
}

}  // namespace cc
