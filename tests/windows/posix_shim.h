#pragma once
// The POSIX calls that the shared test fixtures make, in Windows terms, so that the same
// unit and action tests build for Windows unchanged. Force-included in the Windows tests.

#ifdef __cplusplus
#include <direct.h>

#include <cerrno>
#include <cstring>
#include <random>

// Makes a new folder from a template ending in XXXXXX, as POSIX mkdtemp does.
inline char* mkdtemp(char* name) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::size_t length = std::strlen(name);
  if (length < 6 || std::strcmp(name + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = length - 6; i < length; ++i) name[i] = kLetters[pick(random)];
    if (_mkdir(name) == 0) return name;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// Every Windows user can write into a folder marked read-only, as root can on POSIX.
inline int geteuid() {
  return 0;
}
#endif
