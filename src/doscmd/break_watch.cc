#include "doscmd/break_watch.h"

#include <signal.h>

namespace doscmd {
namespace {

volatile sig_atomic_t g_watching = 0;
volatile sig_atomic_t g_break = 0;

void NoteBreak(int /*sig*/) {
  g_break = 1;
}

bool Ignored(int sig) {
  struct sigaction current {};
  return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

BreakWatch::BreakWatch() {
  g_break = 0;
  g_watching = 1;
  if (!Ignored(SIGINT)) action_.emplace(std::initializer_list<int>{SIGINT}, NoteBreak);
}

BreakWatch::~BreakWatch() {
  action_.reset();
  g_watching = 0;
  g_break = 0;
}

bool BreakWatch::requested() const {
  return g_break != 0;
}

void BreakWatch::Request() {
  g_break = 1;
}

bool BreakRequested() {
  return g_watching != 0 && g_break != 0;
}

}  // namespace doscmd
