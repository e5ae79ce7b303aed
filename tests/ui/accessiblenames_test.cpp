// What assistive technology hears on the page and in its dialogs, in each
// language: a name for every control it can land on, and the texts of the
// pictures and boxes the app paints itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>

#include "app/drawer.h"
#include "calc/artifactsets.h"
#include "calc/weapontable.h"
#include "calc/engine.h"
#include "calc/tables.h"
#include "dialogs/damagecardview.h"
#include "mainpage/charactercolumn.h"
#include "mainpage/enemypanel.h"
#include "mainpage/equipmentcolumn.h"
#include "mainpage/optionspanel.h"
#include "mainpage/optionsview.h"
#include "tests/ui/dialog_fixture.h"
#include "tests/ui/shell_loopback.h"
#include "widgets/captionedcombobox.h"
#include "widgets/chip.h"
#include "widgets/countdownbutton.h"
#include "widgets/expansiontile.h"
#include "widgets/picturecard.h"
#include "widgets/speeddial.h"
#include "widgets/taparea.h"
#include "widgets/stopslider.h"
#include "widgets/texts.h"

namespace {

using qmtest::findShown;

QString accessibleText(QWidget* w, QAccessible::Text t) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(t) : QString();
}

std::string accessibleName(QWidget* w) { return accessibleText(w, QAccessible::Name).toStdString(); }

std::string describe(const QWidget* w) {
  std::string path = w->metaObject()->className();
  for (const QObject* o = w; o; o = o->parent())
    if (!o->objectName().isEmpty()) path += " in " + o->objectName().toStdString();
  return path;
}

// The controls shown in `root` that a screen reader would land on without
// a name to say: each that can take the focus, and each slider. Scroll areas
// are panes, not controls.
std::vector<std::string> unnamedControls(QWidget* root) {
  std::vector<std::string> out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->focusProxy() || qobject_cast<QAbstractScrollArea*>(w)) continue;
    if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QSlider*>(w)) continue;
    if (accessibleText(w, QAccessible::Name).trimmed().isEmpty()) out.push_back(describe(w));
  }
  return out;
}

// A key's text as the language file ("en", "zh_CN", "ja") has it: what a
// name is held to, rather than the lookup the code under test makes.
QString fileText(const std::string& language, std::string_view key) {
  static std::map<std::string, QJsonObject> files;
  if (!files.count(language)) {
    const std::optional<qm::LocaleId> locale = qm::parseSavedLocale(language);
    QFile f(QStringLiteral(QM_SOURCE_DIR "/assets/") + QString::fromStdString(qm::languageFile(*locale)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    files[language] = QJsonDocument::fromJson(f.readAll()).object();
  }
  const QString text =
      files[language].value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))).toString();
  EXPECT_FALSE(text.isEmpty()) << language << " has no " << key;
  return text;
}

// The languages, each with what follows a caption's colon in it.
struct Language {
  std::string name;
  QString gap;
};
const Language kLanguages[] = {{"en", " "}, {"zh_CN", ""}, {"ja", ""}};

std::string showcaseReply() {
  std::ifstream in(QM_SOURCE_DIR "/tests/core/fixtures/showcase_reply.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AccessibleNamesTest : public qmtest::DialogTest {
 protected:
  // The app again, with a showcase service on a loopback server.
  void restartWithShowcase(const std::string& server) {
    qm::AppOptions o = qmtest::serverAppOptions();
    o.settings.showcaseServer = server;
    restart(o);
  }
  void restart(const qm::AppOptions& o) {
    app.reset();
    makeApp(o);
    frame = qobject_cast<qm::PageFrame*>(page().frame());
    app->window().resize(1280, 900);
    app->window().show();
    refresh();
  }
  // The three characters of the showcase fetched, in the import dialog.
  void fetchShowcase() {
    state().uid = "812345678";
    page().context().openImportDialog();
    QPointer<qm::ImportDialog> import = findShown<qm::ImportDialog>(window());
    ASSERT_FALSE(import.isNull());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(import->importButton());
    ASSERT_NE(button, nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return import->cards().size() == 3; }, qmtest::kHangGuardMs));
    import->reject();
    settle();
  }
  QWidget* slider(const char* name) {
    auto* s = frame->findChild<qm::StopSlider*>(name);
    return s ? s->slider() : nullptr;
  }
  // The drop-downs the window shows, every option tile open.
  std::vector<qm::CaptionedComboBox*> dropDowns() {
    for (auto* t : frame->findChildren<qm::ExpansionTile*>()) t->setExpanded(true);
    settle();
    std::vector<qm::CaptionedComboBox*> out;
    for (auto* box : window()->findChildren<qm::CaptionedComboBox*>())
      if (box->isVisible()) out.push_back(box);
    return out;
  }
};

// Every control of the page and of each dialog has a name, in each language;
// a slider's is its caption's words, a character card's its character's.
TEST_F(AccessibleNamesTest, EveryControlIsNamedInEachLanguage) {
  qmtest::LoopbackServer server;
  server.set("/api/uid/812345678/", 200, showcaseReply());
  restartWithShowcase(server.base());
  fetchShowcase();

  for (const char* language : {"en", "zh_CN", "ja"}) {
    SCOPED_TRACE(language);
    setLocale(language);
    settle();
    for (const std::string& w : unnamedControls(window())) ADD_FAILURE() << "page: " << w;
    int sliders = 0;
    for (QSlider* s : window()->findChildren<QSlider*>()) sliders += s->isVisible();
    EXPECT_GE(sliders, 15);  // levels, talents, weapon, pieces, enemy, options, scales
    // A slider's name follows the language, as its caption does, and says
    // what it sets where its caption alone would be another's ("Lv").
    ASSERT_NE(slider("enemyLevel"), nullptr);
    EXPECT_EQ(accessibleName(slider("enemyLevel")), T("EnemyLv").toStdString());
    auto* character = qobject_cast<qm::CharacterColumn*>(frame->slotWidget(qm::PageFrame::Slot::characterColumn));
    auto* equipment = frame->findChild<qm::EquipmentColumn*>();
    ASSERT_TRUE(character && equipment);
    const QString flower = fileText(language, equipment->pieceRow(1).piece->slotLabel);
    for (const auto& [s, name] :
         {std::pair{character->levelRow(0).slider, fileText(language, "Character Lv")},
          std::pair{equipment->weaponRow(0).slider, fileText(language, "Weapon Lv")},
          std::pair{equipment->weaponRow(1).slider, fileText(language, "Weapon Refinement")},
          std::pair{equipment->pieceRow(1).level.slider, qm::afterCaption(flower, fileText(language, "Lv"))}})
      EXPECT_EQ(accessibleName(s->slider()), name.toStdString());

    for (const qmtest::DialogKind& kind : qmtest::dialogKinds()) {
      SCOPED_TRACE(kind.name);
      QPointer<QDialog> d = kind.open(*this, page(), *frame);
      ASSERT_FALSE(d.isNull());
      ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
      qmtest::settleLayouts();
      for (const std::string& w : unnamedControls(d)) ADD_FAILURE() << w;

      if (auto* import = qobject_cast<qm::ImportDialog*>(d.data())) {
        // A character card says its character as the drawer does, in the language.
        ASSERT_EQ(import->cards().size(), 3u);
        EXPECT_EQ(accessibleName(import->cards()[0]), fileText(language, "callisra").toStdString());
        EXPECT_EQ(import->cards()[0]->toolTip().toStdString(), fileText(language, "callisra").toStdString());
        EXPECT_EQ(accessibleText(import->cards()[0], QAccessible::Description).toStdString(),
                  fileText(language, "Set the stats from this character").toStdString());
        auto* logo = import->findChild<QLabel*>("showcaseLogoBar");
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(accessibleName(logo), T("Logo of the showcase service").toStdString());
      }
      if (auto* card = qobject_cast<qm::DamageCardDialog*>(d.data())) {
        EXPECT_EQ(accessibleName(card->noteField()), qm::withoutColon(T("Note:")).toStdString());
      }
      d->reject();
      closeLeftOvers();
    }
  }
}

// The open drawer's entries are named by the text they show, and the names
// follow the language picked in the drawer itself; a notice under an entry
// is told with it.
TEST_F(AccessibleNamesTest, TheOpenDrawersEntriesAreNamedInEachLanguage) {
  state().emergencytext = "Servers down tonight";
  refresh();
  qm::DrawerHost& host = page().drawerHost();
  host.openDrawer();
  settle();
  qm::Drawer* drawer = host.drawer();
  for (qm::DrawerTile* language : {drawer->chinese(), drawer->japanese(), drawer->english()}) {
    SCOPED_TRACE(language->title().toStdString());
    language->click();
    settle();
    ASSERT_TRUE(host.isDrawerOpen());
    for (const std::string& w : unnamedControls(drawer)) ADD_FAILURE() << w;
    int entries = 0;
    for (qm::DrawerTile* tile : drawer->findChildren<qm::DrawerTile*>()) {
      if (!tile->isVisible()) continue;
      ++entries;
      EXPECT_EQ(accessibleName(tile), tile->title().toStdString());
    }
    EXPECT_GE(entries, 30);
    EXPECT_EQ(accessibleName(drawer->characterTiles().front()), T(qm::characterinfo().front().key).toStdString());
    EXPECT_EQ(accessibleName(drawer->notificationsTop()), T("Notifications").toStdString());
    EXPECT_TRUE(accessibleText(drawer->notificationsTop(), QAccessible::Description).contains("Servers down tonight"));
    EXPECT_EQ(accessibleText(language, QAccessible::Description).toStdString(), T("In use").toStdString());
  }
}

// A card that opens a picker says what it opens, then what it shows; a
// drop-down says what it sets, then its item shown, in its name: the one text
// of it the AT-SPI bus carries (Qt on Linux names a drop-down by its item
// alone, and its bridge sends no value for one; tools/atspi_dump.py shows
// what the bus gives). After a change by keys the name says the new item. A
// tooltip that shows what the name says is not told again as the
// description. A caption's colon takes a space after it in English, none
// where it is full width, and no name has a full-width colon then a space.
TEST_F(AccessibleNamesTest, OpenersAndDropDownsSayWhatTheySetInEachLanguage) {
  auto* equipment = frame->findChild<qm::EquipmentColumn*>();
  auto* enemy = frame->findChild<qm::EnemyResistanceCard*>();
  auto* options = frame->findChild<qm::OptionsPanelCard*>();
  ASSERT_NE(equipment, nullptr);
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(options, nullptr);
  const qm::OptionsPanelCard::TableTile* buffs = options->tile("Usual Buffs");
  ASSERT_NE(buffs, nullptr);
  buffs->tile->setExpanded(true);
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    setLocale(l.name);
    auto said = [&](std::string_view caption, const QString& shown) {
      return (fileText(l.name, caption) + l.gap + shown).toStdString();
    };
    EXPECT_EQ(accessibleName(equipment->weaponCard()),
              said("Select Weapon:", fileText(l.name, qm::weaponName(state().weapon))));
    EXPECT_EQ(accessibleName(equipment->setCard(0)),
              said("Select Artifact 2-Set A:", fileText(l.name, qm::artifactSetName(state().artifactAselect))));
    EXPECT_EQ(accessibleName(equipment->setCard(1)),
              said("Select Artifact 2-Set B:", fileText(l.name, qm::artifactSetName(state().artifactBselect))));
    for (QWidget* card : {static_cast<QWidget*>(equipment->weaponCard()), static_cast<QWidget*>(equipment->setCard(0)),
                          static_cast<QWidget*>(equipment->setCard(1))}) {
      EXPECT_TRUE(accessibleName(card).ends_with(card->toolTip().toStdString())) << describe(card);
      EXPECT_EQ(accessibleText(card, QAccessible::Description).toStdString(), "") << describe(card);
    }

    // Each drop-down with the caption that names it, as the language file has it.
    // The box, its caption, and what stands between the caption and the item.
    std::vector<std::tuple<QComboBox*, QString, QString>> boxes;
    for (int piece = 1; piece <= qm::kPieceCount; ++piece) {
      const qm::EquipmentColumn::PieceRow& row = equipment->pieceRow(piece);
      if (!row.mainStat) continue;
      const QString slot = qm::withoutColon(fileText(l.name, row.piece->slotLabel));
      boxes.emplace_back(row.mainStat, fileText(l.name, "Main stat of %1:").arg(slot), l.gap);
    }
    EXPECT_EQ(boxes.size(), 3u);  // Sands, Goblet and Circlet
    boxes.emplace_back(enemy->enemyType(), fileText(l.name, "Enemytype:"), l.gap);
    // Two weapons' refinements, each told whose it is; their caption ends in
    // the colon the page shows, in every language.
    for (std::string_view who : {"Halveric", "Corvaigne"}) {
      const QString name = qm::afterCaption(fileText(l.name, who), fileText(l.name, "Refinement") + u':');
      QComboBox* found = nullptr;
      for (qm::OptionSectionView* section : buffs->sections)
        for (const qm::OptionSectionView::Slot& s : section->controls())
          if (s.combo && accessibleText(s.combo, QAccessible::Name).startsWith(qm::withoutColon(name))) found = s.combo;
      ASSERT_NE(found, nullptr) << who;
      boxes.emplace_back(found, name, QStringLiteral(" "));
    }
    for (const auto& [box, caption, gap] : boxes) {
      SCOPED_TRACE(caption.toStdString());
      ASSERT_TRUE(box->isVisible());
      const int last = box->count() - 1;
      box->setFocus(Qt::TabFocusReason);
      press(Qt::Key_End);
      refresh();
      ASSERT_EQ(box->currentIndex(), last);
      EXPECT_EQ(accessibleName(box), (caption + gap + box->currentText()).toStdString());
      EXPECT_EQ(accessibleText(box, QAccessible::Description).toStdString(), "");
      // Up picks the item before. For a drop-down (its role) whose item
      // changes, the bridge sends that its name changed: read again, the name
      // says the new item.
      press(Qt::Key_Up);
      ASSERT_EQ(box->currentIndex(), last - 1);
      EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::ComboBox);
      EXPECT_EQ(accessibleName(box), (caption + gap + box->itemText(last - 1)).toStdString());
      // The value is told there alone.
      EXPECT_EQ(accessibleText(box, QAccessible::Value).toStdString(), "");
      refresh();
    }
    // The tooltip shows a name the box may cut short.
    QComboBox* type = enemy->enemyType();
    EXPECT_EQ(type->toolTip().toStdString(), type->currentText().toStdString());

    for (QWidget* w : window()->findChildren<QWidget*>()) {
      const QString name = accessibleText(w, QAccessible::Name);
      EXPECT_FALSE(name.contains(QStringLiteral("\uFF1A "))) << describe(w) << ": " << name.toStdString();
      // Every drop-down shown says more than its value.
      if (auto* box = qobject_cast<QComboBox*>(w); box && box->isVisible()) {
        EXPECT_NE(name, box->currentText()) << describe(w);
      }
    }
  }
}

// Every drop-down's name, in every language and with every character's
// options shown, is its caption, a colon and the item shown: a caption that
// has no colon of its own ("Constellation 4 Stack") gets one, never running
// into the item.
TEST_F(AccessibleNamesTest, EveryDropDownSeparatesItsCaptionFromWhatItShows) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    setLocale(l.name);
    for (const qm::CharacterInfo& c : qm::characterinfo()) {
      SCOPED_TRACE(c.key);
      select(c.key);
      for (qm::CaptionedComboBox* box : dropDowns()) {
        const QString shown = box->currentIndex() < 0 ? box->placeholderText() : box->currentText();
        const QString name = accessibleText(box, QAccessible::Name);
        ASSERT_FALSE(shown.isEmpty()) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QStringLiteral(": ") + shown) || name.endsWith(QStringLiteral("\uFF1A") + shown))
            << name.toStdString();
        EXPECT_GT(name.size(), shown.size() + 2) << name.toStdString();
      }
    }
  }
  setLocale("en");
  select("siraven");
  std::vector<std::string> siraven;
  for (qm::CaptionedComboBox* box : dropDowns()) siraven.push_back(accessibleName(box));
  for (const char* name : {"Siraven Party Elemental Types: 1", "Constellation 4 Stack: 1"})
    EXPECT_NE(std::find(siraven.begin(), siraven.end(), name), siraven.end()) << name;
}

// Assistive technology can give every drop-down the focus (AT-SPI's "grab
// focus" goes through the action Qt names setFocus), as it can a slider.
TEST_F(AccessibleNamesTest, EveryDropDownTakesTheFocusFromAssistiveTechnology) {
  const std::vector<qm::CaptionedComboBox*> boxes = dropDowns();
  EXPECT_GE(boxes.size(), 15u);
  for (qm::CaptionedComboBox* box : boxes) {
    SCOPED_TRACE(accessibleName(box));
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(box)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->view()->isVisible());
  }
}

// What the bridge tells of a drop-down, in order: its name when its item
// changes (Qt tells it then, and when the current item's text changes), and
// when the box tells it itself; and when its open list closes, where the box
// takes the focus back and is told with its name.
class ToldNames : public QObject {
 public:
  explicit ToldNames(qm::CaptionedComboBox* box) : box_(box) {
    box->view()->installEventFilter(this);
    connect(box, &QComboBox::currentIndexChanged, this, [this] { told("item"); });
    connect(box->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
              if (box_->currentIndex() >= from.row() && box_->currentIndex() <= to.row()) told("item");
            });
    connect(box, &qm::CaptionedComboBox::nameTold, this, [this] { told("name"); });
  }
  std::vector<std::string> seen;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) told("focus");
    return false;
  }

 private:
  void told(const char* how) { seen.push_back(std::string(how) + " " + box_->toldName().toStdString()); }
  qm::CaptionedComboBox* box_;
};

// An item picked from the open list, by a click or by Enter, is told once:
// it is current before the list closes, and the box, taking the focus back,
// is told with it; nothing is told after (in Qt's own order the list closes,
// the box is told with the focus, then its item's change again).
TEST_F(AccessibleNamesTest, AnItemPickedFromTheOpenListIsToldOnceWithTheFocus) {
  auto* enemy = frame->findChild<qm::EnemyResistanceCard*>();
  ASSERT_NE(enemy, nullptr);
  std::vector<qm::CaptionedComboBox*> boxes{static_cast<qm::CaptionedComboBox*>(enemy->enemyType()),
                                            static_cast<qm::CaptionedComboBox*>(equipment()->pieceRow(3).mainStat)};
  for (qm::CaptionedComboBox* box : dropDowns())
    if (accessibleName(box).starts_with("Halveric")) boxes.push_back(box);
  ASSERT_EQ(boxes.size(), 3u);
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    setLocale(l.name);
    for (qm::CaptionedComboBox* box : boxes)
      for (const bool byKey : {false, true}) {
        SCOPED_TRACE(accessibleName(box) + (byKey ? " by Enter" : " by a click"));
        revealed(box)->setFocus();
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, qmtest::kHangGuardMs));
        const int pick = (box->currentIndex() + 1) % box->count();
        const QModelIndex item = box->model()->index(pick, box->modelColumn(), box->rootModelIndex());
        list->scrollTo(item);
        QSignalSpy activated(box, &QComboBox::activated);
        ToldNames told(box);
        if (byKey) {
          list->setCurrentIndex(item);
          QTest::keyClick(list, Qt::Key_Return);
        } else {
          const QRect at = list->visualRect(item).intersected(list->viewport()->rect());
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        }
        settle();
        ASSERT_FALSE(list->isVisible());
        ASSERT_EQ(box->currentIndex(), pick);
        EXPECT_EQ(activated.size(), 1);
        const std::string name = box->toldName().toStdString();
        EXPECT_EQ(told.seen, (std::vector<std::string>{"item " + name, "focus " + name}));
      }
  }
}

// A language switch tells each drop-down's name once, wholly in the new
// language: not the new item after the old caption first.
TEST_F(AccessibleNamesTest, ALanguageSwitchTellsEachDropDownOnceInTheNewLanguage) {
  const std::vector<qm::CaptionedComboBox*> boxes = dropDowns();
  ASSERT_GE(boxes.size(), 15u);
  for (const char* language : {"zh_CN", "ja", "en"}) {
    SCOPED_TRACE(language);
    std::vector<std::unique_ptr<ToldNames>> told;
    std::vector<std::string> before;
    for (qm::CaptionedComboBox* box : boxes) {
      told.push_back(std::make_unique<ToldNames>(box));
      before.push_back(accessibleName(box));
    }
    setLocale(language);
    settle();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const std::string now = accessibleName(boxes[i]);
      SCOPED_TRACE(now);
      ASSERT_NE(now, before[i]);
      for (const std::string& t : told[i]->seen) EXPECT_TRUE(t.ends_with(" " + now)) << t;
      EXPECT_EQ(told[i]->seen.size(), 1u);
    }
  }
}

// The card and the analysis boxes are painted: each gives its texts to
// assistive technology, the card its title and every line it shows, the
// note too once typed; each box the line it is about and its rows.
TEST_F(AccessibleNamesTest, PaintedCardAndAnalysisBoxesGiveTheirTexts) {
  select("brunov");
  for (const char* language : {"en", "zh_CN", "ja"}) {
    SCOPED_TRACE(language);
    setLocale(language);
    frame->actions().openDamageCard();
    auto* dialog = static_cast<qm::DamageCardDialog*>(
        qmtest::waitForDialog([&] { return findShown<qm::DamageCardDialog>(window()); }));
    ASSERT_NE(dialog, nullptr);
    qm::DamageCardView* card = dialog->card();
    EXPECT_EQ(accessibleName(card), T("Character Damage Card").toStdString());
    const qm::CardModel& m = card->model();
    ASSERT_FALSE(m.box.empty());
    const QString line = QString::fromStdString(m.box[0].lines[0].label);
    for (const QString& shown : {m.level, m.statLabels[0], m.rankTitle, m.enemy[0], line, m.footer2}) {
      ASSERT_FALSE(shown.isEmpty());
      EXPECT_TRUE(accessibleText(card, QAccessible::Description).contains(shown)) << shown.toStdString();
    }
    dialog->noteField()->setText("a note of mine");
    EXPECT_TRUE(accessibleText(card, QAccessible::Description).contains(m.notePrefix + "a note of mine"));
    dialog->noteField()->clear();
    dialog->reject();
    closeLeftOvers();

    QPointer<qm::PanelAnalysisDialog> analysis = qm::openPanelAnalysis(page().context());
    ASSERT_TRUE(QTest::qWaitFor([&] { return analysis->isVisible(); }, qmtest::kHangGuardMs));
    ASSERT_FALSE(analysis->blocks().empty());
    for (qm::AnalysisBlockWidget* b : analysis->blocks()) {
      EXPECT_EQ(accessibleName(b), b->targetText().toStdString());
      const QString told = accessibleText(b, QAccessible::Description);
      ASSERT_FALSE(b->rowTexts().isEmpty());
      for (const QString& row : b->rowTexts(u' ')) EXPECT_TRUE(told.contains(row)) << row.toStdString();
    }
    analysis->reject();
    closeLeftOvers();
  }
}

// The speed dial's button shows a tooltip that only says its name: it still
// shows on hovering, and is not told again as the description.
TEST_F(AccessibleNamesTest, ATooltipThatRepeatsTheNameShowsButIsNotTold) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    setLocale(l.name);
    QWidget* button = frame->speedDial()->button();
    EXPECT_EQ(accessibleName(button), fileText(l.name, "More actions").toStdString());
    EXPECT_EQ(accessibleText(button, QAccessible::Description).toStdString(), "");
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &hover);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, qmtest::kHangGuardMs));
    EXPECT_EQ(QToolTip::text().toStdString(), fileText(l.name, "More actions").toStdString());
    QToolTip::hideText();
  }
}

// The chips of the options are on/off controls: a buff chip can be checked
// and is while on, the time buttons of a weapon are one of a set and say
// what they set, and a chip that only shows a text is a plain button. A
// switch is a change of the checked state of Qt's button, which tells
// assistive technology (not to be seen here: offscreen, it is never on);
// a tooltip that repeats the chip's text is no description.
TEST_F(AccessibleNamesTest, ChipsTellWhatTheySetAndWhetherTheyAreOn) {
  qm::weaponstatcontrol(state(), "quintarel");
  refresh();
  auto* options = qobject_cast<qm::OptionsPanelCard*>(frame->slotWidget(qm::PageFrame::Slot::optionsPanel));
  ASSERT_NE(options, nullptr);
  for (auto* t : options->findChildren<qm::ExpansionTile*>()) t->setExpanded(true);
  settle();
  std::vector<qm::Chip*> tenths;
  for (const qm::OptionSectionView::Slot& s : options->weapon()->controls())
    if (s.chip && s.desc->var.i == &qm::CalcState::quintarelstack) tenths.push_back(s.chip);
  ASSERT_EQ(tenths.size(), 5u);
  qm::Chip *buff = nullptr, *shown = nullptr;
  for (qm::Chip* c : options->findChildren<qm::Chip*>()) {
    if (!c->isVisible()) continue;
    if (!buff && c->kind() == qm::Chip::Kind::filter && options->tile("Usual Buffs")->tile->isAncestorOf(c)) buff = c;
    if (!shown && c->kind() == qm::Chip::Kind::display) shown = c;
  }
  ASSERT_TRUE(buff && shown);

  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    setLocale(l.name);
    for (std::size_t k = 0; k < tenths.size(); ++k) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tenths[k]);
      EXPECT_EQ(a->text(QAccessible::Name).toStdString(),
                (fileText(l.name, "Arrow flight time:") + l.gap + tenths[k]->text()).toStdString());
      EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "");
      EXPECT_EQ(a->role(), QAccessible::RadioButton);
      EXPECT_TRUE(a->state().checkable);
      EXPECT_EQ(a->state().checked, state().quintarelstack == static_cast<int>(k) + 1) << k;
    }
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(buff);
    EXPECT_EQ(b->role(), QAccessible::CheckBox);
    EXPECT_TRUE(b->state().checkable);
    EXPECT_EQ(b->state().checked, buff->isSelected());
    EXPECT_EQ(b->text(QAccessible::Name).toStdString(), buff->text().toStdString());
    EXPECT_EQ(buff->toolTip().toStdString(), buff->text().toStdString());
    EXPECT_EQ(b->text(QAccessible::Description).toStdString(), "");
    QAccessibleInterface* d = QAccessible::queryAccessibleInterface(shown);
    EXPECT_EQ(d->role(), QAccessible::Button);
    EXPECT_FALSE(d->state().checkable);
    EXPECT_FALSE(d->state().checked);
  }

  // Switched from assistive technology, as a user would: the state follows,
  // and each chip that changed changed its checked state once.
  const int from = state().quintarelstack;
  ASSERT_NE(from, 3);
  qm::Chip* before = tenths[static_cast<std::size_t>(from - 1)];
  QSignalSpy was(before, &QAbstractButton::toggled), now(tenths[2], &QAbstractButton::toggled);
  QAccessible::queryAccessibleInterface(tenths[2])->actionInterface()->doAction(
      QAccessibleActionInterface::toggleAction());
  settle();
  EXPECT_EQ(state().quintarelstack, 3);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(tenths[2])->state().checked);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(before)->state().checked);
  EXPECT_EQ(now.size(), 1);
  EXPECT_EQ(was.size(), 1);
  const bool on = buff->isSelected();
  QSignalSpy toggled(buff, &QAbstractButton::toggled);
  QAccessibleInterface* b = QAccessible::queryAccessibleInterface(buff);
  ASSERT_TRUE(b->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  b->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  settle();
  EXPECT_NE(buff->isSelected(), on);
  EXPECT_EQ(b->state().checked, !on);
  EXPECT_EQ(toggled.size(), 1);
}

// An indicator is named by its text and whether it is in effect, and a
// drop-down by whose it is, its caption and its item; those names are made
// when what they say changes, not on every refresh, and follow the state,
// the text and the language. Here the texts read alike in every language,
// so that the language alone changes what the names say.
TEST_F(AccessibleNamesTest, NamesMadeOnAChangeFollowTheStateTheTextAndTheLanguage) {
  using S = qm::CalcState;
  static const qm::opt::Section section{
      "namedOnChange",
      {},
      qm::opt::Select::always,
      {qm::opt::Block({qm::opt::line(
          {qm::opt::displayChip({qm::L("Q")}, &S::pellarnqOn),
           qm::opt::displayChip({qm::L("+"), qm::N(&S::pellarntalent1DMGpercent), qm::L("%")}, &S::pellarnqOn),
           qm::opt::dropdown({qm::L("R:")}, &S::halvericref, qm::opt::numberItems(1, 5))
               .captioned({qm::K("Halveric")})})})}};
  QWidget host;
  auto* view = new qm::OptionSectionView(page().context(), section, &host);
  std::vector<qm::Chip*> chips;
  QComboBox* box = nullptr;
  for (const qm::OptionSectionView::Slot& s : view->controls()) {
    if (s.chip) chips.push_back(s.chip);
    if (s.combo) box = s.combo;
  }
  ASSERT_EQ(chips.size(), 2u);
  ASSERT_NE(box, nullptr);
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    setLocale(l.name);
    for (const auto& [on, percent, refinement] :
         {std::tuple{false, 5, 1}, std::tuple{true, 5, 2}, std::tuple{true, 25, 5}, std::tuple{false, 25, 3}}) {
      state().pellarnqOn = on;
      state().pellarntalent1DMGpercent = percent;
      state().halvericref = refinement;
      refresh();
      EXPECT_EQ(chips[1]->text(), "+" + QString::number(percent) + "%");
      for (qm::Chip* chip : chips)
        EXPECT_EQ(accessibleName(chip),
                  fileText(l.name, on ? "%1 (in effect)" : "%1 (not in effect)").arg(chip->text()).toStdString());
      const QString name = accessibleText(box, QAccessible::Name);
      EXPECT_TRUE(name.startsWith(fileText(l.name, "Halveric"))) << name.toStdString();
      EXPECT_TRUE(name.contains(u"R")) << name.toStdString();
      EXPECT_TRUE(name.endsWith(QString::number(refinement))) << name.toStdString();
    }
  }
}

// Names that follow the language alone are made when Qt's LanguageChange
// comes, before any refresh.
TEST_F(AccessibleNamesTest, NamesFollowTheLanguageBeforeAnyRefresh) {
  // Without Qt's own translations, whose switch would send one too.
  const QTemporaryDir none;
  qm::AppOptions o = qmtest::testAppOptions();
  o.qtTranslationsDir = none.path();
  restart(o);
  auto* character = qobject_cast<qm::CharacterColumn*>(frame->slotWidget(qm::PageFrame::Slot::characterColumn));
  auto* equipment = frame->findChild<qm::EquipmentColumn*>();
  auto* enemy = frame->findChild<qm::EnemyResistanceCard*>();
  ASSERT_TRUE(character && equipment && enemy);
  const qm::EquipmentColumn::PieceRow& sands = equipment->pieceRow(3);
  ASSERT_NE(sands.mainStat, nullptr);
  for (const std::string language : {"zh_CN", "ja", "en"}) {
    SCOPED_TRACE(language);
    const int refreshes = page().refresher().refreshCount();
    app->translator().setLocale(*qm::parseSavedLocale(language));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    ASSERT_EQ(page().refresher().refreshCount(), refreshes);
    const QString slot = qm::withoutColon(fileText(language, sands.piece->slotLabel));
    const std::pair<QWidget*, QString> names[] = {
        {frame->findChild<QWidget*>("drawerButton"), fileText(language, "Open the menu")},
        {frame->statScaleSlider()->slider(), fileText(language, "Stat scale")},
        {slider("enemyLevel"), fileText(language, "EnemyLv")},
        {enemy->enemyType(), qm::afterCaption(fileText(language, "Enemytype:"), enemy->enemyType()->currentText())},
        {character->levelRow(0).slider->slider(), fileText(language, "Character Lv")},
        {equipment->weaponRow(0).slider->slider(), fileText(language, "Weapon Lv")},
        {equipment->weaponRow(1).slider->slider(), fileText(language, "Weapon Refinement")},
        {sands.mainStat,
         qm::afterCaption(fileText(language, "Main stat of %1:").arg(slot), sands.mainStat->currentText())},
        {sands.subStatCard, fileText(language, "Sub-stats of %1").arg(slot)},
    };
    for (const auto& [w, name] : names) EXPECT_EQ(accessibleName(w), name.toStdString()) << describe(w);
    settle();
  }
}

// A slider with stops tells the value a stop stands for, never its index:
// star 5 of 4..5, level 20 of 1..20 in five steps; a loaded value off the
// stops as it is. Set from assistive technology, it moves to the nearest stop
// as the user's thumb does.
TEST(StopSliderAccess, TellsAndTakesTheValuesTheStopsStandFor) {
  struct Case {
    int min, max, divisions;
    double set;
    double told, lowest, highest;
    double asked;
    int movedTo;
  };
  for (const Case& c :
       {Case{4, 5, 1, 5, 5, 4, 5, 4, 4}, Case{1, 20, 5, 20, 20, 1, 20, 15, 16}, Case{1, 20, 5, 13, 13, 1, 20, 2, 1},
        Case{1, 20, 5, 13, 13, 1, 20, 12, 12}, Case{0, 100, 0, 37, 37, 0, 100, 90, 90}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " in " << c.divisions << " at " << c.set);
    qm::StopSlider s(c.min, c.max, c.divisions);
    s.setName("Lv");
    s.setValue(c.set);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s.slider());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Lv");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), s.valueText().toStdString());
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toDouble(), c.told);
    EXPECT_EQ(v->minimumValue().toDouble(), c.lowest);
    EXPECT_EQ(v->maximumValue().toDouble(), c.highest);
    std::vector<int> moved;
    QObject::connect(&s, &qm::StopSlider::valueChanged, [&](int value) { moved.push_back(value); });
    v->setCurrentValue(c.asked);
    EXPECT_EQ(moved, std::vector<int>{c.movedTo});
    EXPECT_EQ(v->currentValue().toDouble(), c.movedTo);
  }
}

}  // namespace
