#include "doscmd/break_watch.h"

#include <signal.h>

namespace doscmd {
namespace {

// Set only while a watch is in force: by its handler or Request, and cleared as it ends.
volatile sig_atomic_t g_break = 0;

void NoteBreak(int /*sig*/) {
  g_break = 1;
}

}  // namespace

BreakWatch::BreakWatch() {
  g_break = 0;
  if (!host::IsIgnored(SIGINT)) action_.emplace(std::initializer_list<int>{SIGINT}, NoteBreak);
}

BreakWatch::~BreakWatch() {
  action_.reset();
  g_break = 0;
}

bool BreakWatch::requested() const {
  return g_break != 0;
}

void BreakWatch::Request() {
  g_break = 1;
}

bool BreakRequested() {
  return g_break != 0;
}

}  // namespace doscmd
