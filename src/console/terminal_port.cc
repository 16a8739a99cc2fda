/*
 * Supplies a port's default cell target, built once on demand.
 */
#include "console/terminal_port.h"

#include "console/escape_cells.h"

namespace keldomar {

TerminalPort::TerminalPort() = default;
TerminalPort::~TerminalPort() = default;

CellTarget& TerminalPort::Cells() {
  // Too early in the constructor: Traits() would not reach a back end's override there.
  if (!escape_cells_) escape_cells_ = std::make_unique<EscapeCells>(*this, Traits());
  return *escape_cells_;
}

}  // namespace keldomar
