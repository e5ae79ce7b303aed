#pragma once
// The translation layer: English keys looked up in the current language
// (langs/en.json, zh.json, ja.json), the chosen locale kept under "locale".
#include <functional>
#include <string_view>

#include <QObject>
#include <QString>

#include "appcore/translations.h"
#include "calc/vocab.h"

// Marks a translation key that reaches T() through a table or a variable, so
// the key check of the tests finds it.
#define QM_KEY(key) key

class QWidget;

namespace qm {

// Runs `name` now and again each time the language changes (Qt's
// LanguageChange reaching `w`): what follows the language alone, such as
// the names assistive technology gets, is made there, off the refresh path.
void followLanguage(QWidget* w, std::function<void()> name);

class Translator : public QObject {
  Q_OBJECT
 public:
  // Picks the locale, the saved one, else the system's (a name such as
  // "zh_CN"), and loads its language file and the English one from the
  // assets folder; another language's file is loaded when it is chosen.
  Translator(const QString& assetDir, const QString& systemLocaleName, QObject* parent = nullptr);
  ~Translator() override;

  // Translation of an English key; the key itself when no language has it.
  QString T(std::string_view key) const;
  QString T(const char* key) const { return T(std::string_view(key)); }
  QString T(const QString& key) const;
  // The same for the calc layer's texts.
  Translate translate() const;
  const LocaleId& locale() const { return locale_; }
  // Switches the language at once and saves the locale under "locale"; the
  // windows get a LanguageChange, as from a translator of Qt's.
  void setLocale(const LocaleId& locale);
  const Translations& table() const { return table_; }
  // Forgets the keys that no language had (see Translations::missingKeys).
  void clearMissingKeys() { table_.clearMissingKeys(); }

 signals:
  void localeChanged();

 private:
  void applyFont();
  void load(const LocaleId& l);
  QString assetDir_;
  Translations table_;
  LocaleId locale_;
};

}  // namespace qm
