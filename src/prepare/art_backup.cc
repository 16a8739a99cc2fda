#include "prepare/art_backup.h"

namespace keldomar {

// Placeholder until the backup is built.
void BackupArt(Console&) {}

}  // namespace keldomar
