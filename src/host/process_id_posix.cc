/*
 * Answers with getpid(), cast to the unsigned type both platforms share.
 */
#include <unistd.h>

#include "host/process_id.h"

namespace host {

unsigned long CurrentProcessId() {
  return static_cast<unsigned long>(getpid());
}

}  // namespace host
