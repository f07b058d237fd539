/*
 * Turns the process arguments into a CommandLine, fills the global type registry and hands over to
 * GameApp::Run, whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "lab/lab_types.h"
#include "menus/menus_types.h"
#include "platform/type_registry.h"
#include "replay/replay_types.h"
#include "shell/shell_types.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = cc::CommandLine::Parse(args, error);
  // Malformed arguments put the usage text on standard error with exit code 2, whereas a request
  // for help prints it on standard output and succeeds.
  if (!cl) {
    std::fprintf(stderr, "cretaclash: %s\n%s\n", error.c_str(), cc::CommandLine::Usage());
    return 2;
  }
  if (cl->help) {
    std::printf("%s\n", cc::CommandLine::Usage());
    return 0;
  }
  // The menus build on the fight, the fighters and the progression; the shell on the interface.
  cc::RegisterMenusTypes(cc::TypeRegistry::Global());
  cc::RegisterShellTypes(cc::TypeRegistry::Global());
  cc::RegisterReplayTypes(cc::TypeRegistry::Global());
  cc::RegisterLabTypes(cc::TypeRegistry::Global());
  return cc::GameApp::Run(*cl);
}
