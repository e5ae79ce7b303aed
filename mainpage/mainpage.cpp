/*
 * Assembles the main page: makes the frame, binds its actions to the handlers made along with it,
 * and fills its slots with panels. A tap on a button or dial entry then runs a stored function,
 * which calls its handler. Slots take either finished widgets or, for damage, descriptions that
 * the frame shows and refreshes itself.
 */
#include "mainpage/mainpage.h"

#include <QPointer>

#include "app/pagecontext.h"
#include "app/transports.h"
#include "calc/damagepanels.h"
#include "calc/elementpanels.h"
#include "dialogs/damagecard.h"
#include "dialogs/importdialog.h"
#include "dialogs/panelanalysis.h"
#include "dialogs/showcaseimport.h"
#include "mainpage/charactercolumn.h"
#include "mainpage/equipmentcolumn.h"
#include "mainpage/frame.h"
#include "mainpage/optionspanel.h"
#include "mainpage/statpanels.h"
#include "widgets/speeddial.h"

namespace qm {

void bindFrameActions(FrameActions& actions, BuildTransports& t) {
  // Each stored function holds a copy of this QPointer, which turns null when the transports are
  // deleted; a later tap then does nothing instead of reaching a dead object.
  QPointer<BuildTransports> p(&t);
  auto call = [p](void (BuildTransports::*handler)()) {
    return [p, handler] {
      if (p) (p.data()->*handler)();
    };
  };
  actions.saveBuild = call(&BuildTransports::onSaveBuild);
  actions.pasteBuild = call(&BuildTransports::onPasteBuild);
  actions.dialPasteBuild = call(&BuildTransports::onDialPasteBuild);
  actions.shareBuild = call(&BuildTransports::onShareBuild);
  actions.exportData = call(&BuildTransports::onExportData);
  actions.importData = call(&BuildTransports::onImportData);
  actions.unreleasedSwipe = [p](bool completed) {
    if (p) p->onUnreleasedSwipe(completed);
  };
}

PageFrame* makeMainPage(PageContext& page) {
  // Made without a parent: it belongs to the caller until setFrame puts it in the page's layout.
  auto* frame = new PageFrame(page);
  auto* transports = new BuildTransports(page, frame);
  bindFrameActions(frame->actions(), *transports);
  // The page is captured by reference and so must outlive the frame.
  frame->actions().openPanelAnalysis = [&page] { openPanelAnalysis(page); };
  auto* card = new DamageCard(page, frame);
  frame->actions().openDamageCard = [card] { card->openCard(); };
  // While the rating request is out the entry is off and the dial's button
  // turns a ring, so the tap shows at once that the card is on its way.
  QObject::connect(card, &DamageCard::pendingChanged, frame, [frame](bool pending) {
    frame->setActionEnabled(&FrameActions::openDamageCard, !pending);
    frame->speedDial()->setBusy(pending);
  });
  // importFromUid stays empty, so the import by id falls back to the page.openImportDialog set
  // here.
  new ShowcaseImport(page, frame);  // sets page.openImportDialog for as long as it lives

  frame->setSlotWidget(PageFrame::Slot::characterColumn, new CharacterColumn(page));
  frame->setSlotWidget(PageFrame::Slot::equipmentColumn, new EquipmentColumn(page));
  installStatCards(*frame, page);
  frame->setSlotWidget(PageFrame::Slot::optionsPanel, new OptionsPanelCard(page));
  frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, normalAttackPanel());
  frame->setDamagePanel(PageFrame::Slot::skillPanel, skillPanel());
  frame->setDamagePanel(PageFrame::Slot::burstPanel, burstPanel());
  frame->setDamagePanel(PageFrame::Slot::reactionsDamagePanel, reactionsPanel());
  return frame;
}

}  // namespace qm
