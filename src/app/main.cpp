/*
 * Installs the features, then runs the client with the arguments after the program name.
 */
#include <string>
#include <vector>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "shell/ClientMain.h"

int main(int argc, char** argv) {
  InstallFeatures();
  return RunClient(std::vector<std::string>(argv + 1, argv + argc), ReadRunOptions(),
                   InstallMessageFamilies, SetUpForm);
}
