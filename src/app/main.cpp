#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = cc::CommandLine::Parse(args, error);
  if (!cl) {
    std::fprintf(stderr, "cretaclash: %s\n%s\n", error.c_str(), cc::CommandLine::Usage());
    return 2;
  }
  if (cl->help) {
    std::printf("%s\n", cc::CommandLine::Usage());
    return 0;
  }
  return cc::GameApp::Run(*cl);
}
