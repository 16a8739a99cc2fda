#pragma once
// A throw-away copy of the fixture game folder for one end-to-end test, with stand-ins
// that record what ran: the game (one line per start, each argument in brackets) and the
// command interpreter (one line per command line), both logged outside the folder so that
// a directory listing sees only the game's files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace keldomar::tests {

class GameFolder {
 public:
  // Copies tests/fixtures/game and the recording duke3d into a new temporary folder.
  GameFolder();
  // Removes the folder and the logs.
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::string& path() const { return game_; }
  // The path of `name` inside the folder.
  std::string PathOf(std::string_view name) const;
  // The content of `name` inside the folder; nothing when it does not exist.
  std::optional<std::string> Read(std::string_view name) const;
  // Writes `content` to `name` inside the folder, replacing it.
  void Write(std::string_view name, std::string_view content) const;

  // The game's starts so far, e.g. "[/x] [gungame.con]".
  std::vector<std::string> GameRuns() const;
  // The command lines the interpreter was given so far, in order.
  std::vector<std::string> CommandLines() const;

  // Starts the real keldomar here in a 25 x 80 terminal, with the recording interpreter
  // (which runs the real doscmd) as COMSPEC.
  PtyOptions KeldomarOptions() const;
  // The same without COMSPEC, so that keldomar finds the doscmd beside itself.
  PtyOptions KeldomarOptionsWithoutComspec() const;

 private:
  TempFolder root_;
  std::string game_;
  std::string game_log_;
  std::string command_log_;
};

}  // namespace keldomar::tests
