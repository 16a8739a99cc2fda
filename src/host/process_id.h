#pragma once

namespace host {

// The running process's id, as the system numbers processes.
unsigned long CurrentProcessId();

}  // namespace host
