#pragma once
// The one dialogue that names a user map, shared by the plain and patched launches and the
// batch file.

#include <cstddef>
#include <string>
#include <utility>

#include "console/console.h"

namespace keldomar {

// The dialogue's result: go back, or the map name as PromptLine returned it (maybe empty).
class MapChoice {
 public:
  // The player typed a go-back word.
  static MapChoice GoBack() { return MapChoice(true, std::string()); }
  // The player named a map (code page 437 bytes, unchanged).
  static MapChoice Map(std::string name) { return MapChoice(false, std::move(name)); }

  // True for go back.
  bool go_back() const { return go_back_; }
  // The name; empty after go back.
  const std::string& name() const { return name_; }

 private:
  MapChoice(bool go_back, std::string name) : go_back_(go_back), name_(std::move(name)) {}
  bool go_back_;
  std::string name_;
};

// Asks pass after pass until the player types a go-back word or a name that fits a line
// taking at most `longest_name` characters of map name; "?" lists the maps. With
// `text_mode_each_pass` every pass starts by switching to mode 0; without it the mode is
// never touched. Sets no colour and never clears the screen.
MapChoice AskForMap(Console& console, bool text_mode_each_pass, std::size_t longest_name);

}  // namespace keldomar
