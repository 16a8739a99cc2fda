/*
 * Writes a text file through a dosfs::ReplacementFile and turns each dosfs::FileError into a
 * FatalError with a DOS message. The constructor opens the file, WriteLine adds to it and Close
 * commits it. Failures end in Fail, which leaves the object without a file, so no method may be
 * called after one has thrown.
 */
#include "console/output_file.h"

#include <cerrno>

#include "console/errors.h"

namespace keldomar {

std::string FileErrorMessage(int error) {
  switch (error) {
    case EACCES:
    case EISDIR:
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return "Path/File access error";
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return "Permission denied";
    // The same message also stands for ENOSPC, but only when the constructor meets it; from
    // WriteLine or Close, ENOSPC gives "Disk full".
    case EMFILE:
    case ENFILE:
    case EMLINK:
      return "Too many files";
    case ENOSPC:
#ifdef EDQUOT  // not in every C library (MinGW has none)
    case EDQUOT:
#endif
    case EFBIG:
      return "Disk full";
    case ENXIO:
    case ENODEV:
      return "Disk not ready";
    case EIO:
      return "Device I/O error";
    default:
      return "Device fault";
  }
}

OutputFile::OutputFile(std::string_view name) : name_(name) {
  try {
    file_.emplace(std::string(name));
  } catch (const dosfs::FileError& error) {
    // No room for a new directory entry reads as "Too many files" on DOS.
    if (error.code().value() == ENOSPC)
      throw FatalError("Too many files", "OpenOutputFile " + name_);
    Fail(error, "OpenOutputFile");
  }
}

void OutputFile::WriteLine(std::string_view text) {
  try {
    file_->Write(text);
    file_->Write("\r\n");
  } catch (const dosfs::FileError& error) {
    Fail(error, "WriteFileLine");
  }
}

void OutputFile::Close() {
  try {
    file_->Commit();
  } catch (const dosfs::FileError& error) {
    Fail(error, "CloseFile");
  }
}

void OutputFile::Fail(const dosfs::FileError& error, std::string_view operation) {
  // The replacement file is destroyed before the throw, so it is gone by the time a caller handles
  // the error.
  file_.reset();
  throw FatalError(FileErrorMessage(error.code().value()), std::string(operation) + " " + name_);
}

}  // namespace keldomar
