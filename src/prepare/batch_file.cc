#include "prepare/batch_file.h"

namespace keldomar {

// Placeholder until the batch file is built.
void MakeBatchFile(Console&) {}

}  // namespace keldomar
