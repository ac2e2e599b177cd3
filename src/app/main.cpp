#include <string>
#include <vector>

#include "Features.h"
#include "shell/ClientMain.h"

int main(int argc, char** argv) {
  InstallFeatures();
  return RunClient(std::vector<std::string>(argv + 1, argv + argc), ReadRunOptions());
}
