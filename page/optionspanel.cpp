/*
 * Builds three tiles once, in the constructor, and keeps pointers to their parts for the accessors
 * and refresh(). The option views and chips are handed the page itself, while refresh() leaves its
 * state argument unread and sets only texts. The tile titles are made without text and get it at
 * the first refresh().
 */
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
  // Takes the title as a reference to the member pointer, so weaponTitle_ or artifactTitle_ is set
  // by the time the tile is returned for its body.
  auto openTile = [this](const char* name, QLabel*& title) {
    auto* tile = new ExpansionTile(true, this);
    tile->setObjectName(name);
    title = makeText(15, true);
    tile->addHeaderWidget(title);
    addWidget(tile);
    return tile;
  };
  weaponTile_ = openTile("weaponTile", weaponTitle_);
  weapon_ = new OptionSectionView(page, opt::weaponSection());
  weaponTile_->addBodyWidget(weapon_);
  artifactTile_ = openTile("artifactTile", artifactTitle_);
  artifact_ = new OptionSectionView(page, opt::artifactSection());
  artifactTile_->addBodyWidget(artifact_);
}

void OptionsPanelCard::refresh(const CalcState&) {
  retranslate();
  setTextIfChanged(characterTitle_, T("Character"));
  setTextIfChanged(weaponTitle_, T("Weapon"));
  setTextIfChanged(artifactTitle_, T("Artifact"));
}

}  // namespace qm
