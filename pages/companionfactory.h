#pragma once
// Registers the companion pages with the drawer's page factory.

namespace qm {

void registerCompanionPages();

}  // namespace qm
