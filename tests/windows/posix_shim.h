#pragma once
// The POSIX calls that the shared test fixtures make, in Windows terms, so that the same
// unit and action tests build for Windows unchanged. Force-included in the Windows tests.

#ifdef __cplusplus
// Every Windows user can write into a folder marked read-only, as root can on POSIX.
inline int geteuid() {
  return 0;
}
#endif
