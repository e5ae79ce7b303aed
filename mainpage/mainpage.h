#pragma once
// The main page assembled: the frame with every panel that exists in its
// slot, and the page's actions bound to its buttons and speed dial.
namespace qm {

class BuildTransports;
struct PageContext;
class PageFrame;
struct FrameActions;

// Binds the page frame's build-function buttons, speed-dial paste and
// unreleased-content swipe to the handlers.
void bindFrameActions(FrameActions& actions, BuildTransports& transports);

// Makes the frame for `page` (put it in with page.setFrame). The build
// transports and the showcase import live as long as the frame.
PageFrame* makeMainPage(PageContext& page);

}  // namespace qm
