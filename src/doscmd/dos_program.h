#pragma once
// The seam for DOS programs: a command word that names no program of this system in the
// current folder may name a DOS program there (DUKE3D.EXE of the original game, say),
// which is run in DOSBox. Asked after the current folder's own programs and before its
// batch files and PATH.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace doscmd {

// Runs the DOS program that `word` names in the current folder with the command tail
// `tail` (exactly as typed after the word), waits for it and gives its exit code; nothing
// when the folder holds no DOS program of that name.
std::optional<int> RunDosProgram(const std::string& word, const std::string& tail);

// The file in `folder` that `word` names as DOS would run it: `word.COM`, else `word.EXE`
// with the DOS executable signature, in any case; `word` itself when it already ends in
// `.COM` or `.EXE`. Nothing for a word that is no DOS file name (eight characters at most,
// no path).
std::optional<std::string> FindDosProgram(const std::filesystem::path& folder,
                                          std::string_view word);

// True when the file at `path` starts with a DOS executable signature ("MZ" or "ZM").
bool HasDosExeSignature(const std::filesystem::path& path);

}  // namespace doscmd
