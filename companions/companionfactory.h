#pragma once
// Gives the page context the companion pages' maker.

namespace qm {

struct PageContext;

void registerCompanionPages(PageContext& page);

}  // namespace qm
