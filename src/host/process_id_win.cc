/*
 * Answers with GetCurrentProcessId(), whose DWORD already is an unsigned long.
 */
#include <windows.h>

#include "host/process_id.h"

namespace host {

unsigned long CurrentProcessId() {
  return GetCurrentProcessId();
}

}  // namespace host
