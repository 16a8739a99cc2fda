#include "launch/patched_launch.h"

namespace keldomar {

// Placeholder until the launches are built.
void LaunchPatched(Console&) {}
void SelectMapAndLaunch(Console&) {}

}  // namespace keldomar
