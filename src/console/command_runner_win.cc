/*
 * Picks a command interpreter once, when the runner is constructed, and starts it anew as a child
 * process for each command line. The choice rests on COMSPEC first and the system folder second;
 * Run then builds the command line, creates the process and waits on two things at once, the
 * child's end and the console's terminate event. Whichever comes first decides the outcome, while
 * a failed start is sorted by its error code.
 */
#include "console/command_runner_win.h"

#include <vector>

#include "console/terminal_win.h"
#include "console/utf16_win.h"
#include "dosfs/text_codec.h"
#include "host/unique_handle_win.h"

namespace keldomar {
namespace {

constexpr std::wstring_view kSystemInterpreter = L"cmd.exe";
constexpr std::wstring_view kRunOnceSwitch = L" /C ";
// How long an ended command may take to go.
constexpr DWORD kStopWaitMs = 5000;

std::optional<std::wstring> Comspec() {
  // With no buffer the call gives the size including the final null, on success the length without
  // it: a 10-character value gives 11, then 10. A second result of 11 or more means the value grew
  // in between, and it counts as unset.
  const DWORD size = GetEnvironmentVariableW(L"COMSPEC", nullptr, 0);
  if (size == 0) return std::nullopt;  // unset (or empty)
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"COMSPEC", value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return value;
}

std::wstring SystemFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (length == 0) return L"";
  // A result that does not fit is the size needed, final null included, so the second call gets
  // exactly that much room.
  if (length >= folder.size()) {
    folder.resize(length);
    if (GetSystemDirectoryW(folder.data(), length) == 0) return L"";
  }
  // Cuts at the first null, which serves both the roomy first buffer and the exact second one.
  folder.resize(wcslen(folder.c_str()));
  return folder;
}

}  // namespace

std::wstring ResolveInterpreter(const std::optional<std::wstring>& comspec,
                                const std::wstring& system_folder) {
  if (comspec && !comspec->empty()) return *comspec;
  if (system_folder.empty()) return std::wstring(kSystemInterpreter);
  std::wstring path = system_folder;
  // A drive's root already ends in a separator; other folders need one added.
  if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
  return path + std::wstring(kSystemInterpreter);
}

std::wstring InterpreterCommandLine(const std::wstring& interpreter, const std::string& line) {
  return L"\"" + interpreter + L"\"" + std::wstring(kRunOnceSwitch) +
         Utf16(dosfs::Cp437TextToUtf8(line));
}

RunOutcome StartFailure(DWORD error) {
  switch (error) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_NOT_ENOUGH_QUOTA:
      return RunOutcome::kNoMemory;
    default:
      return RunOutcome::kCannotStart;
  }
}

WindowsCommandRunner::WindowsCommandRunner()
    : interpreter_(ResolveInterpreter(Comspec(), SystemFolder())) {}

RunOutcome WindowsCommandRunner::Run(const std::string& line) {
  std::wstring command = InterpreterCommandLine(interpreter_, line);
  std::vector<wchar_t> writable(command.begin(), command.end());
  writable.push_back(L'\0');  // CreateProcessW may write into its command line
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The interpreter shares the console and inherits the standard handles, as on DOS.
  if (!CreateProcessW(interpreter_.c_str(), writable.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return StartFailure(GetLastError());
  }
  const host::UniqueHandle child(process.hProcess);
  const host::UniqueHandle thread(process.hThread);

  HANDLE terminate = TerminateEvent();
  // The child stands first because the lowest signalled index is reported: a command that has
  // ended by the time a terminate request is seen still counts as finished. Without an event the
  // count of 1 keeps the null handle out of the wait.
  HANDLE handles[] = {child.get(), terminate};
  const DWORD count = terminate != nullptr ? 2 : 1;
  switch (WaitForMultipleObjects(count, handles, FALSE, INFINITE)) {
    case WAIT_OBJECT_0:
      return RunOutcome::kFinished;
    case WAIT_OBJECT_0 + 1:
      TerminateProcess(child.get(), 1);
      // TerminateProcess returns before the process is gone, hence this bounded wait.
      WaitForSingleObject(child.get(), kStopWaitMs);
      return RunOutcome::kTerminate;
    default:
      // The wait itself failed: a child that cannot be watched is not left running.
      TerminateProcess(child.get(), 1);
      WaitForSingleObject(child.get(), kStopWaitMs);
      return RunOutcome::kFinished;
  }
}

}  // namespace keldomar
