#pragma once
// Windows error codes as the errno values that the program's file messages are chosen by,
// so that a failure reads the same on every platform.

namespace dosfs {

// The errno value for a Windows error code (GetLastError); EFAULT ("Device fault") for one
// it does not know.
int ErrnoForWindowsError(unsigned long error);

}  // namespace dosfs
