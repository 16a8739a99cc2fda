#include "info/help_page.h"

namespace keldomar {

// Placeholder until the help page is built.
void ShowHelp(Console&) {}

}  // namespace keldomar
