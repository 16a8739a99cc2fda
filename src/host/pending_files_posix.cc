#include "host/pending_files_posix.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>

#include "host/ending_signals_posix.h"

namespace host {
namespace {

// Both programs replace one file at a time; a few more slots cost nothing.
constexpr std::size_t kSlots = 4;
constexpr std::size_t kPathLimit = 4096;

// What the handlers read: a slot's path is complete before it is armed.
struct Slot {
  volatile sig_atomic_t armed = 0;
  char path[kPathLimit] = {};
};
Slot slots[kSlots];

// Outside handlers only.
std::size_t pending = 0;
struct sigaction found[kEndingSignalCount];
bool taken[kEndingSignalCount] = {};

extern "C" void RemoveThenEnd(int signal) {
  RemovePendingFiles();
  // SA_RESETHAND has put the default action back: the signal raised again is held until
  // this handler returns, then ends the program as it would have.
  raise(signal);
}

void TakeDefaultEndings() {
  struct sigaction ours {};
  ours.sa_handler = RemoveThenEnd;
  sigemptyset(&ours.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&ours.sa_mask, signal);
  ours.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
    taken[i] = false;
    if (sigaction(kEndingSignals[i], nullptr, &found[i]) != 0) continue;
    if ((found[i].sa_flags & SA_SIGINFO) != 0 || found[i].sa_handler != SIG_DFL) continue;
    taken[i] = sigaction(kEndingSignals[i], &ours, nullptr) == 0;
  }
}

void GiveBackEndings() {
  for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
    if (taken[i]) sigaction(kEndingSignals[i], &found[i], nullptr);
    taken[i] = false;
  }
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kEndingSignals) {
    if (!IsFaultSignal(signal)) sigaddset(&held, signal);
  }
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

bool AddPendingFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= kPathLimit) return false;
  for (Slot& slot : slots) {
    if (slot.armed != 0) continue;
    std::memcpy(slot.path, path, length + 1);
    std::atomic_signal_fence(std::memory_order_release);
    slot.armed = 1;
    if (pending++ == 0) TakeDefaultEndings();
    return true;
  }
  return false;
}

void ForgetPendingFile(const char* path) {
  for (Slot& slot : slots) {
    if (slot.armed == 0 || std::strcmp(slot.path, path) != 0) continue;
    slot.armed = 0;
    if (--pending == 0) GiveBackEndings();
    return;
  }
}

void RemovePendingFiles() {
  for (Slot& slot : slots) {
    if (slot.armed == 0) continue;
    std::atomic_signal_fence(std::memory_order_acquire);
    unlink(slot.path);
  }
}

}  // namespace host
