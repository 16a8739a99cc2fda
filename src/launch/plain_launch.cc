#include "launch/plain_launch.h"

namespace keldomar {

// Placeholder until the plain launch is built.
void LaunchPlain(Console&) {}

}  // namespace keldomar
