#include "page/optionspanel.h"

#include <QVBoxLayout>

#include "app/homepage.h"
#include "app/translator.h"
#include "page/enemypanel.h"
#include "page/optionsview.h"

namespace qm {

OptionsPanelCard::OptionsPanelCard(HomePageState& page, QWidget* parent)
    : PanelCard(QM_KEY("Options Panel"), parent) {
  setObjectName("Options Panel");
  page.addPanel(this, this);
  characterTile_ = new ExpansionTile(true, this);
  characterTile_->setObjectName("characterTile");
  characterTitle_ = makeText(15, true);
  characterTile_->addHeaderWidget(characterTitle_);
  chips_ = new ReactionChips(page);
  characterTile_->addBodyWidget(chips_);
  talents_ = new OptionSectionView(page, opt::talentSection());
  characterTile_->addBodyWidget(talents_);
  constellations_ = new OptionSectionView(page, opt::constellationSection());
  characterTile_->addBodyWidget(constellations_);
  addWidget(characterTile_);
}

void OptionsPanelCard::refresh(const CalcState&) {
  retranslate();
  setTextIfChanged(characterTitle_, T("Character"));
}

}  // namespace qm
