#pragma once
// The seam for DOS programs: a command word that names no program of this system in the
// current folder may name a DOS program there (DUKE3D.EXE of the original game, say),
// which is run in an emulator. Asked after the current folder's own programs and before
// its batch files and PATH.

#include <optional>
#include <string>

namespace doscmd {

// Runs the DOS program that `word` names in the current folder with the command tail
// `tail` (exactly as typed after the word), waits for it and gives its exit code; nothing
// when the folder holds no DOS program of that name.
std::optional<int> RunDosProgram(const std::string& word, const std::string& tail);

}  // namespace doscmd
