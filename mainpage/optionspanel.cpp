/*
 * Builds the options card as a column of tiles and keeps their titles and visibility in step with
 * the state. The first three tiles get their contents at once; the others come from
 * opt::optionTiles() and get theirs through buildSections, on demand. refresh handles only the
 * tiles, since the section views register with the page's refresher themselves.
 */
#include "mainpage/optionspanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/pagecontext.h"
#include "mainpage/enemypanel.h"
#include "mainpage/optionsview.h"
#include "widgets/expansiontile.h"
#include "widgets/panelcard.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

OptionsPanelCard::OptionsPanelCard(PageContext& page, QWidget* parent)
    : PanelCard(page.translator, QM_KEY("Options Panel"), parent), page_(page) {
  setObjectName("Options Panel");
  page.refresher.addPanel(this, this);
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
  // title refers to the member, so the label is stored where refresh later finds it to set its
  // text.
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
  addTableTile("Usual Buffs", false);
  addTableTile("Manual Adjusts", false);
  addTableTile("diy", true);
}

// The sections of a closed tile, or of one shown only for the custom
// character, are built when it first opens or shows: a start builds neither.
void OptionsPanelCard::addTableTile(std::string_view titleKey, bool open) {
  for (const opt::TileDef& def : opt::optionTiles()) {
    if (def.titleKey != titleKey) continue;
    TableTile t;
    t.def = &def;
    t.tile = new ExpansionTile(open, this);
    t.tile->setObjectName(QString::fromUtf8(titleKey.data(), static_cast<qsizetype>(titleKey.size())));
    t.title = makeText(15, true);
    t.tile->addHeaderWidget(t.title);
    // The maker keeps an index because tables_ moves its elements as it grows, which would leave a
    // reference dangling. The size before push_back is the index this tile will get: with one
    // definition per key, "Usual Buffs" gets 0, "Manual Adjusts" 1 and "diy" 2.
    t.tile->setBodyMaker([this, i = tables_.size()] { buildSections(tables_[i]); });
    addWidget(t.tile);
    tables_.push_back(t);
  }
}

void OptionsPanelCard::buildSections(TableTile& t) {
  for (std::size_t i = 0; i < t.def->sections.size(); ++i) {
    // Spacing goes only between sections: three sections get two gaps of 10.
    if (i > 0) t.tile->bodyLayout()->addSpacing(10);
    // Made inside the closed body: a view without a parent would be a window
    // of its own for a moment, and take the activation from the page's.
    t.sections.push_back(new OptionSectionView(page_, *t.def->sections[i], t.tile->bodyLayout()->parentWidget()));
    t.tile->addBodyWidget(t.sections.back());
  }
}

const OptionsPanelCard::TableTile* OptionsPanelCard::tile(std::string_view titleKey) const {
  for (const TableTile& t : tables_)
    if (t.def->titleKey == titleKey) {
      // Builds the sections before handing out the entry; the pointer stays good because only the
      // constructor adds to tables_.
      t.tile->ensureBody();
      return &t;
    }
  return nullptr;
}

void OptionsPanelCard::refresh(const CalcState& s) {
  retranslate();
  setTextIfChanged(characterTitle_, tr_.T("Character"));
  setTextIfChanged(weaponTitle_, tr_.T("Weapon"));
  setTextIfChanged(artifactTitle_, tr_.T("Artifact"));
  for (const TableTile& t : tables_) {
    const bool shown = t.def->shown(s);
    if (shown && t.tile->isExpanded()) t.tile->ensureBody();
    // The two are equal just when the tile must change: hidden but wanted (true, true), or not
    // hidden and unwanted (false, false). isHidden tells the tile's own setting, where isVisible
    // would also be false under a hidden parent.
    if (t.tile->isHidden() == shown) t.tile->setVisible(shown);
    if (shown) setTextIfChanged(t.title, tr_.T(t.def->titleKey));
  }
}

}  // namespace qm
