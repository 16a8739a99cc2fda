// The least any program can take to show a given first frame in the benchmark's terminal: it
// reads the frame's bytes from a file, writes them in one call and waits. Linked
// statically, so its start is as short as a start can be; the benchmark starts it exactly as
// it starts the menus, and its start-up time is the floor that theirs are measured above.
//
// usage: frame_floor FRAME_FILE

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FRAME_FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream frame;
  frame << in.rdbuf();
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string bytes = frame.str();
  if (write(STDOUT_FILENO, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::perror("write");
    return 1;
  }
  pause();  // stays on screen until the benchmark ends it
  return 0;
}
