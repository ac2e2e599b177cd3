// The demo server: a loopback stand-in that the demo client logs in to. It serves the game
// connection by the demo script's rules and the server-status channel by its records, one
// connection after another, until SIGINT or SIGTERM.
//
//   demo_peer [--address 127.0.0.1] [--game-port N] [--status-port N] [--cipher-key K]
//             [--ports-file FILE] [--silent-address 127.0.0.x]
//
// A port of 0 (the default) takes a free one; --ports-file receives "GAME STATUS" once both
// listen. Every message is logged as major/sub-code and size on standard output. With
// --silent-address a server that accepts game connections on the game port of that address
// and never answers stands beside the demo server (the sample server list's "無回應").
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"

namespace {

bool ReadNumber(const char* text, unsigned long max, unsigned long& out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (end == text || *end != '\0' || value > max) return false;
  out = value;
  return true;
}

int Usage() {
  std::cerr << "usage: demo_peer [--address 127.0.0.x] [--game-port N] [--status-port N]"
               " [--cipher-key K] [--ports-file FILE] [--silent-address 127.0.0.x]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  std::string portsFile;
  std::string silentAddress;
  unsigned long gamePort = 0;
  unsigned long statusPort = 0;
  unsigned long cipherKey = 0x9E;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (i + 1 >= args.size()) return Usage();
    const std::string& name = args[i];
    const char* value = args[++i].c_str();
    bool ok = true;
    if (name == "--address") {
      address = value;
    } else if (name == "--ports-file") {
      portsFile = value;
    } else if (name == "--silent-address") {
      silentAddress = value;
    } else if (name == "--game-port") {
      ok = ReadNumber(value, 65535, gamePort);
    } else if (name == "--status-port") {
      ok = ReadNumber(value, 65535, statusPort);
    } else if (name == "--cipher-key") {
      ok = ReadNumber(value, 255, cipherKey);
    } else {
      ok = false;
    }
    if (!ok) return Usage();
  }

  // The signals are taken by sigwait below, on this thread only.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::mutex logMutex;
  const auto logTo = [&logMutex](std::string channel) {
    return [&logMutex, channel](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex);
      std::cout << "demo peer " << channel << ": " << line << std::endl;
    };
  };

  const peer::TDemoScript script = peer::MakeDemoScript();
  peer::ScriptedPeer game(address, static_cast<uint8_t>(cipherKey));
  peer::ScriptedPeer status(address);
  game.Serve(script.Game);
  status.SendRaw(script.StatusRecords).Hold();
  for (peer::ScriptedPeer* p : {&game, &status}) {
    p->SetConnections(0);
    p->SetStepTimeout(0);
    p->SetKeepGoing(true);
  }
  game.SetLog(logTo("game"));
  status.SetLog(logTo("status"));

  std::string error;
  if (!game.Listen(&error, static_cast<uint16_t>(gamePort)) ||
      !status.Listen(&error, static_cast<uint16_t>(statusPort))) {
    std::cerr << "demo peer: cannot listen on " << address << ": " << error << "\n";
    return 1;
  }
  // Takes every connection and says nothing: the client gives such a server up by itself.
  peer::ScriptedPeer silent(silentAddress.empty() ? address : silentAddress,
                            static_cast<uint8_t>(cipherKey));
  if (!silentAddress.empty()) {
    silent.Hold();
    silent.SetConnections(0);
    silent.SetStepTimeout(0);
    silent.SetKeepGoing(true);
    silent.SetLog(logTo("silent"));
    if (!silent.Listen(&error, game.port())) {
      std::cerr << "demo peer: cannot listen on " << silentAddress << ": " << error << "\n";
      return 1;
    }
    silent.Start();
  }
  game.Start();
  status.Start();
  std::cout << "demo peer: game " << address << ":" << game.port() << ", status " << address << ":"
            << status.port() << std::endl;
  if (!portsFile.empty()) {
    const std::string temp = portsFile + ".part";
    std::ofstream(temp) << game.port() << " " << status.port() << "\n";
    std::rename(temp.c_str(), portsFile.c_str());
  }

  int signal = 0;
  sigwait(&signals, &signal);
  game.Stop();
  status.Stop();
  game.Finish();
  status.Finish();
  if (!silentAddress.empty()) {
    silent.Stop();
    silent.Finish();
  }
  return 0;
}
