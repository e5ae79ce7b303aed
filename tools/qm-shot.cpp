// qm-shot: a developer tool that opens the main window offscreen at a given
// size, optionally with a character and language, and saves a screenshot.
//   qm-shot OUT.png [WIDTH HEIGHT] [THEME_INDEX] [LOCALE] [full|dial]
// LOCALE is a saved locale ("en", "zh_CN", "ja") or a system name ("en_US").
// "full" saves the whole scrolling page instead of the window; "dial" opens
// the speed dial first; "card" opens the damage card and saves the dialog,
// and the card's own image beside it (OUT-card.png); "cards" opens every tile
// of the skill, burst and reactions cards and saves each card as
// OUT-skill.png, OUT-burst.png and OUT-reactions.png; "open" opens every tile
// of the page and saves the whole page, its columns unrolled to their full
// height. QM_SHOT_SET may hold a
// JSON object of state variables to set first; QM_SHOT_EQUIP a JSON object
// {"weapon": key, "A": set key, "B": set key} chosen as the pickers would,
// after the character's default weapon. QM_SHOT_VIA may hold theme indexes,
// comma-separated: the window opens with the first and switches through the
// rest to THEME_INDEX, as a user would, before the shot (compare it with a
// shot of a fresh start with THEME_INDEX).
// More scenes in the last argument:
//   "slot:NAME"  one card or column of the page, every tile open, at its full
//                height (NAME: character, equipment, basic, crit, bonus,
//                reaction, enemyres, enemydef, options, normal, skill, burst,
//                reactions);
//   "analysis"   the panel analysis dialog;
//   "editor:N"   the sub-stat editor of artifact piece N (1 to 5);
//   "weapons", "setsA", "setsB"  the weapon picker and the two set pickers;
//   "drawer", "drawer-end"  the window with the drawer open, at its top or
//                scrolled to its end;
//   "notifications"  the notifications dialog;
//   "dojo", "videos", "links", "widget", "icons"  the window with that
//                companion page open ("widget" and "icons" as on iOS, the only
//                system that offers them); their data comes from the servers the
//                settings name (QM_CONTENT_SERVER, ...), e.g. a local one.
// State text such as the notice ("emergencytext") or the notifications'
// history ("historytext") goes through QM_SHOT_SET.
#include <algorithm>
#include <cstring>
#include <optional>

#include <QApplication>
#include <QPainter>
#include <QDialog>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "appcore/translations.h"
#include "app/drawerhost.h"
#include "mainpage/homepage.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "calc/engine.h"
#include "calc/tables.h"
#include "dialogs/damagecard.h"
#include "dialogs/panelanalysis.h"
#include "dialogs/pickerdialog.h"
#include "dialogs/setpicker.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "app/drawer.h"
#include "platform/platforminfo.h"
#include "mainpage/frame.h"
#include "shell/application.h"
#include "widgets/expansiontile.h"
#include "widgets/speeddial.h"
#include "widgets/translator.h"

// The command line names a character by its theme index (its colour column);
// an index no character has shows the plain theme.
static void selectByTheme(qm::Application& shell, int index) {
  for (const qm::CharacterInfo& c : qm::characterinfo())
    if (c.color == index) return shell.page().drawerHost().onSelectCharacter(std::string(c.key));
  shell.themes().setTheme(index);
}

// The page slot a "slot:" scene names; nullopt for an unknown name.
static std::optional<qm::PageFrame::Slot> slotNamed(const QString& name) {
  using Slot = qm::PageFrame::Slot;
  const std::pair<const char*, Slot> names[] = {{"character", Slot::characterColumn},
                                                {"equipment", Slot::equipmentColumn},
                                                {"basic", Slot::basicPanel},
                                                {"crit", Slot::critPanel},
                                                {"bonus", Slot::damagePlusPanel},
                                                {"reaction", Slot::reactionPanel},
                                                {"enemyres", Slot::enemyResistancePanel},
                                                {"enemydef", Slot::enemyDefencePanel},
                                                {"options", Slot::optionsPanel},
                                                {"normal", Slot::normalAttackPanel},
                                                {"skill", Slot::skillPanel},
                                                {"burst", Slot::burstPanel},
                                                {"reactions", Slot::reactionsDamagePanel}};
  for (const auto& [n, slot] : names)
    if (name == n) return slot;
  return std::nullopt;
}

// A widget grabbed at the height its contents ask for, not just the part its
// column shows.
static QPixmap grabWhole(QWidget* w) {
  return w->grab(QRect(QPoint(0, 0), QSize(w->width(), std::max(w->height(), w->sizeHint().height()))));
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Preferences in a folder of its own: a shot shows what it was asked for,
  // never a build an earlier run (or the user) saved, and saves nothing.
  QTemporaryDir prefs;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, prefs.path());
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("QuellmarkShot");
  QCoreApplication::setApplicationName("QuellmarkShot");
  QApplication::setStyle("Fusion");
  if (argc < 2) {
    fprintf(stderr,
            "usage: qm-shot OUT.png [WIDTH HEIGHT] [THEME_INDEX] [LOCALE] [SCENE]\n"
            "  SCENE: full, dial, card, cards, options, open, slot:NAME, analysis, editor:N,\n"
            "         weapons, setsA, setsB, drawer, drawer-end, notifications,\n"
            "         dojo, videos, links, widget, icons\n");
    return 2;
  }
  const QString out = argv[1];
  const int w = argc > 3 ? atoi(argv[2]) : 1600;
  const int h = argc > 3 ? atoi(argv[3]) : 1000;
  const bool full = argc > 6 && std::strcmp(argv[6], "full") == 0;
  const bool dial = argc > 6 && std::strcmp(argv[6], "dial") == 0;
  const bool card = argc > 6 && std::strcmp(argv[6], "card") == 0;
  const bool optionsCard = argc > 6 && std::strcmp(argv[6], "options") == 0;
  const bool cards = argc > 6 && std::strcmp(argv[6], "cards") == 0;
  const bool open = argc > 6 && std::strcmp(argv[6], "open") == 0;
  const QString scene = argc > 6 ? QString::fromLocal8Bit(argv[6]) : QString();
  const QString sceneArg = scene.section(':', 1);
  const QStringList companionScenes = {"dojo", "videos", "links", "widget", "icons"};
  if (scene.startsWith("slot:") && !slotNamed(sceneArg)) {
    fprintf(stderr, "qm-shot: no page slot named \"%s\"\n", qPrintable(sceneArg));
    return 2;
  }
  if (scene == "widget" || scene == "icons") qm::platform::overrideOs(qm::OsKind::IOS);
  qm::AppOptions options = qm::defaultAppOptions();
  qm::Application shell(options);
  shell.start(false);
  QList<int> via;
  for (const QByteArray& part : qgetenv("QM_SHOT_VIA").split(','))
    if (!part.trimmed().isEmpty()) via << part.trimmed().toInt();
  // A single index opens with it and switches to THEME_INDEX as well.
  const bool switching = !via.isEmpty();
  if (switching)
    selectByTheme(shell, via.takeFirst());
  else if (argc > 4)
    selectByTheme(shell, atoi(argv[4]));
  if (argc > 4 && switching) via << atoi(argv[4]);
  if (argc > 5) {
    const auto loc = qm::parseSavedLocale(argv[5]);
    shell.translator().setLocale(loc ? *loc : qm::pickStartLocale(argv[5]));
  }
  if (const QByteArray set = qgetenv("QM_SHOT_SET"); !set.isEmpty()) {
    const auto j = nlohmann::json::parse(set.toStdString(), nullptr, false);
    if (j.is_object())
      for (auto it = j.begin(); it != j.end(); ++it) qm::setVar(shell.page().model().state, it.key(), it.value());
  }
  shell.page().refresher().requestRefresh();
  if (const QByteArray equip = qgetenv("QM_SHOT_EQUIP"); !equip.isEmpty()) {
    // The first build equips the character's default weapon.
    const int before = shell.page().refresher().refreshCount();
    for (int i = 0; i < 1000 && shell.page().refresher().refreshCount() == before; ++i) QApplication::processEvents();
    const auto j = nlohmann::json::parse(equip.toStdString(), nullptr, false);
    auto key = [&j](const char* k) {
      return j.is_object() && j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
    };
    if (const std::string weapon = key("weapon"); !weapon.empty())
      qm::weaponstatcontrol(shell.page().model().state, weapon);
    for (const char* slot : {"A", "B"})
      if (const std::string set = key(slot); !set.empty())
        qm::artifactstatcontrol(shell.page().model().state, slot, set);
    shell.page().refresher().requestRefresh();
  }
  shell.window().resize(w, h);
  shell.window().show();
  auto shoot = [&] {
    auto* frame = qobject_cast<qm::PageFrame*>(shell.page().frame());
    if (dial && frame) {
      frame->speedDial()->setOpen(true);
      QApplication::processEvents();
    }
    if (card && frame) {
      frame->actions().openDamageCard();
      QTimer::singleShot(500, [&] {
        auto* d = shell.window().findChild<qm::DamageCardDialog*>();
        if (d) {
          d->grab().save(out);
          QString cardOut = out;
          cardOut.replace(".png", "-card.png");
          d->card()->renderImage(1.0).save(cardOut);
        }
        app.quit();
      });
      return;
    }
    if (cards && frame) {
      using Slot = qm::PageFrame::Slot;
      const std::pair<Slot, const char*> cardSlots[] = {{Slot::skillPanel, "-skill.png"},
                                                        {Slot::burstPanel, "-burst.png"},
                                                        {Slot::reactionsDamagePanel, "-reactions.png"}};
      for (const auto& [slot, suffix] : cardSlots)
        for (auto* t : frame->slotWidget(slot)->findChildren<qm::ExpansionTile*>()) t->setExpanded(true);
      QApplication::processEvents();
      QString base = out;
      if (base.endsWith(".png")) base.chop(4);
      for (const auto& [slot, suffix] : cardSlots) {
        QWidget* panel = frame->slotWidget(slot);
        if (panel->isVisible()) panel->grab().save(base + suffix);
      }
      app.quit();
      return;
    }
    if (open && frame) {
      for (auto* t : frame->findChildren<qm::ExpansionTile*>()) t->setExpanded(true);
      QApplication::processEvents();
      // Each column grabbed whole, side by side as the grid places them.
      int tallest = 0;
      std::vector<QPixmap> shots;
      for (int c = 0; c < 5; ++c) {
        QWidget* col = frame->column(c);
        QWidget* inner = col;
        if (auto* area = qobject_cast<QScrollArea*>(col)) inner = area->widget();
        shots.push_back(inner->grab());
        tallest = std::max(tallest, col->y() + shots.back().height());
      }
      QPixmap all(frame->grid()->width(), tallest);
      all.fill(Qt::white);
      QPainter p(&all);
      for (int c = 0; c < 5; ++c) p.drawPixmap(frame->column(c)->pos(), shots[static_cast<std::size_t>(c)]);
      p.end();
      all.save(out);
      app.quit();
      return;
    }
    if (scene.startsWith("slot:") && frame) {
      QWidget* panel = frame->slotWidget(*slotNamed(sceneArg));
      for (auto* t : panel->findChildren<qm::ExpansionTile*>()) t->setExpanded(true);
      QApplication::processEvents();
      grabWhole(panel).save(out);
      app.quit();
      return;
    }
    // Dialogs: opened, laid out, grabbed on their own.
    QWidget* dialog = nullptr;
    qm::PageContext& page = shell.page().context();
    if (scene == "analysis") dialog = qm::openPanelAnalysis(page);
    if (scene.startsWith("editor:")) dialog = qm::openSubStatEditor(page, std::clamp(sceneArg.toInt(), 1, 5));
    if (scene == "weapons") dialog = qm::openWeaponPicker(page);
    if (scene == "setsA") dialog = qm::openSetPickerA(page);
    if (scene == "setsB") dialog = qm::openSetPickerB(page);
    if (scene == "notifications") {
      shell.page().drawerHost().onNotifications();
      dialog = shell.window().findChild<QDialog*>("notificationsDialog");
    }
    if (dialog) {
      QTimer::singleShot(500, [&, dialog] {
        dialog->grab().save(out);
        app.quit();
      });
      return;
    }
    if (scene == "drawer" || scene == "drawer-end") {
      shell.page().drawerHost().openDrawer();
      QApplication::processEvents();
      if (scene == "drawer-end")
        if (auto* area = shell.page().drawerHost().drawer()->findChild<QScrollArea*>())
          area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      QTimer::singleShot(500, [&] {
        shell.window().grab().save(out);
        app.quit();
      });
      return;
    }
    if (companionScenes.contains(scene)) {
      qm::DrawerHost& host = shell.page().drawerHost();
      if (scene == "dojo") host.onBuildBrowser();
      if (scene == "videos") host.onRecommendedVideo();
      if (scene == "links") host.onToolbox();
      if (scene == "widget") host.onSetupWidget();
      if (scene == "icons") host.onAppIcon();
      // Time for the page's requests and pictures.
      QTimer::singleShot(3000, [&] {
        shell.window().grab().save(out);
        app.quit();
      });
      return;
    }
    QWidget* target = full && frame ? frame->grid() : static_cast<QWidget*>(&shell.window());
    if (optionsCard && frame) {
      // Every tile of the card open.
      target = frame->slotWidget(qm::PageFrame::Slot::optionsPanel);
      for (auto* tile : target->findChildren<qm::ExpansionTile*>()) tile->setExpanded(true);
      QApplication::processEvents();
    }
    target->grab().save(out);
    app.quit();
  };
  if (!switching) {
    QTimer::singleShot(1500, shoot);
  } else {
    QTimer::singleShot(700, [&] {
      for (int index : via) {
        selectByTheme(shell, index);
        const int before = shell.page().refresher().refreshCount();
        shell.page().refresher().requestRefresh();
        while (shell.page().refresher().refreshCount() == before) QApplication::processEvents();
        QApplication::processEvents();
      }
      QTimer::singleShot(1500, shoot);
    });
  }
  return app.exec();
}
