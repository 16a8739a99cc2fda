#include "dosfs/replace_file.h"

namespace dosfs {

// The parts of a replacement that do not depend on the platform.

ReplacementFile::~ReplacementFile() {
  Abandon();
}

int ReplacementFile::descriptor() {
  FlushBuffer();
  return fd_;
}

void ReplacementFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferLimit) FlushBuffer();
}

}  // namespace dosfs
