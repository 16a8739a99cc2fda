// The least `DIR *.MAP /W` can cost: one pass over the folder, a stat of each match (for the
// totals), the matches sorted by their case-folded name (folded once each), the names in
// columns and the totals, in a static C program. Names are taken as ASCII, as the
// benchmark's folders hold.
//
// usage: dir_floor   (lists the current folder)

#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

enum { kWideColumn = 16, kWidth = 80 };

struct Entry {
  char* key;  // the name folded to capitals
  char* name;
};

static int ByKey(const void* a, const void* b) {
  const struct Entry* x = a;
  const struct Entry* y = b;
  const int by_key = strcmp(x->key, y->key);
  return by_key != 0 ? by_key : strcmp(x->name, y->name);
}

static int IsMap(const char* name, size_t length) {
  if (length < 5 || name[0] == '.') return 0;
  const char* dot = strrchr(name, '.');
  return dot != NULL && dot != name && strcasecmp(dot + 1, "MAP") == 0;
}

int main(void) {
  DIR* dir = opendir(".");
  if (dir == NULL) {
    perror(".");
    return 1;
  }
  size_t count = 0;
  size_t capacity = 1024;
  size_t widest = 0;
  unsigned long long bytes = 0;
  struct Entry* entries = malloc(capacity * sizeof *entries);
  for (const struct dirent* found; (found = readdir(dir)) != NULL;) {
    const size_t length = strlen(found->d_name);
    if (!IsMap(found->d_name, length)) continue;
    struct stat facts;
    if (fstatat(dirfd(dir), found->d_name, &facts, 0) == 0)
      bytes += (unsigned long long)facts.st_size;
    if (count == capacity) {
      capacity *= 2;
      entries = realloc(entries, capacity * sizeof *entries);
    }
    char* both = malloc(2 * (length + 1));
    memcpy(both, found->d_name, length + 1);
    for (size_t i = 0; i <= length; ++i) {
      const char c = found->d_name[i];
      both[length + 1 + i] = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
    }
    entries[count].name = both;
    entries[count].key = both + length + 1;
    ++count;
    if (length > widest) widest = length;
  }
  qsort(entries, count, sizeof *entries, ByKey);

  char folder[4096];
  if (getcwd(folder, sizeof folder) == NULL) strcpy(folder, ".");
  static char out[1 << 16];
  setvbuf(stdout, out, _IOFBF, sizeof out);
  printf("\n Directory of %s\n\n", folder);
  const size_t column = widest + 2 > kWideColumn ? widest + 2 : kWideColumn;
  const size_t per_line = kWidth / column > 0 ? kWidth / column : 1;
  for (size_t i = 0; i < count; ++i) {
    const int last = (i + 1) % per_line == 0 || i + 1 == count;
    if (last) {
      printf("%s\n", entries[i].name);
    } else {
      printf("%-*s", (int)column, entries[i].name);
    }
  }
  struct statvfs space;
  const unsigned long long free_bytes =
      statvfs(".", &space) == 0 ? (unsigned long long)space.f_bavail * space.f_frsize : 0;
  printf("%9zu file(s) %14llu bytes\n%9d dir(s) %14llu bytes free\n", count, bytes, 0, free_bytes);
  closedir(dir);
  return 0;
}
