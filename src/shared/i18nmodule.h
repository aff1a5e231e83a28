#pragma once

// The interface translator.
//
// Translation catalogue: <program folder>/I18n/Vantaro.i18n, a UTF-8 JSON file
// kept by hand in the repository (program/I18n/Vantaro.i18n):
//
//   {
//     "Languages": [
//       { "Code": "en-US", "Name": "English (United States)" },
//       { "Code": "es-ES", "Name": "Español (España)" }
//     ],
//     "Texts": {
//       "Usage:": { "es-ES": "Uso:" },
//       "Elapsed time: %s": { "es-ES": "Tiempo transcurrido: %s" }
//     }
//   }
//
// - "Languages" lists the interface languages in the order a language picker
//   shows them; the first one is the language of the keys (en-US) and needs no
//   translations.
// - "Texts" is keyed by the exact English text the code passes to Translate()
//   (blanks, punctuation and typos included); each value maps a language code
//   to its translation. To add a text, add one member; a language without an
//   entry, or with an empty one, shows the English key.
// - Format texts keep their printf form ("%s", "%d"): the caller translates the
//   pattern first and fills it with Vantaro::Shared::Format() afterwards, so a
//   translation must keep the same directives in the same order (a test checks
//   the shipped catalogue for this).
// - A missing or unreadable catalogue leaves every text in English; the module
//   says so once (a warning on standard error, and CatalogueError()).
// - The language of the keys needs no table: while it is the current one, the
//   catalogue is read only when something asks about it (Languages(),
//   CurrentLanguage(), another language...), so a run in English never reads
//   the catalogue's 140 KB.

#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <mutex>

namespace Vantaro::Shared {

// Modal results of the message dialog: the code of the button pressed.
namespace ModalResult {
inline constexpr int None = 0;
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int Close = 8;
inline constexpr int Help = 9;
inline constexpr int All = 12;
inline constexpr int NoToAll = 13;
inline constexpr int YesToAll = 14;
} // namespace ModalResult

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum class TMsgDlgBtn {
  Yes = 0x1,
  No = 0x2,
  OK = 0x4,
  Cancel = 0x8,
  Abort = 0x10,
  Retry = 0x20,
  Ignore = 0x40,
  All = 0x80,
  NoToAll = 0x100,
  YesToAll = 0x200,
  Help = 0x400,
  Close = 0x800,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// The program-wide message box. The public operations translate the text
// (keyed by its English form) and the captions before an implementation sees
// them, so no caller or implementation can forget to; implementations only
// present a finished box and report the button pressed. The environment
// installs one with real dialogs (kept on top of all other windows while
// shown); until then TConsoleMessageDialog answers.
class IMessageDialog
{
public:
  virtual ~IMessageDialog() = default;

  // Shows Text and returns the modal result of the button pressed.
  int Show(const QString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton);
  void ShowInformation(const QString& Text);
  void ShowWarning(const QString& Text);
  void ShowError(const QString& Text);
  // Yes and No with DefaultButton preselected; true only for Yes.
  bool Confirm(const QString& Text, TMsgDlgBtn DefaultButton = TMsgDlgBtn::Yes);

  // The translated caption of a box of this type (empty for Custom) and of a
  // button, for implementations to show.
  static QString DlgTypeCaption(TMsgDlgType DlgType);
  static QString ButtonCaption(TMsgDlgBtn Button);
  static int ModalResultOf(TMsgDlgBtn Button);
  // The buttons of a set in the order a box shows them.
  static QList<TMsgDlgBtn> ButtonsInOrder(TMsgDlgButtons Buttons);

protected:
  // Caption and Text are already translated. Buttons is never empty, and
  // DefaultButton is one of Buttons.
  virtual int DoShow(const QString& Caption, const QString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                     TMsgDlgBtn DefaultButton) = 0;
};

// Message box of a process without windows: writes "<caption>: <text>" as one
// line to a stream (standard error by default) and answers the default button
// without waiting, so batch runs never block on a question.
class TConsoleMessageDialog : public IMessageDialog
{
public:
  explicit TConsoleMessageDialog(std::FILE* Stream = stderr);

protected:
  int DoShow(const QString& Caption, const QString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
             TMsgDlgBtn DefaultButton) override;

private:
  std::FILE* FStream;
};

// The program-wide input box: a prompt and one edit line with OK, Cancel
// and Help. Execute translates the caption and the prompt (keyed by their
// English forms) and hands the implementation the translated button
// captions. The environment installs one with a real dialog (kept on top of
// all other windows while shown); until then TConsoleInputDialog answers.
class IInputDialog
{
public:
  virtual ~IInputDialog() = default;

  // Asks for a text, starting from Value; true with the text in Value when
  // the user confirmed it, false with Value untouched otherwise. HelpTopic:
  // the help page the Help button opens (empty: the help index).
  bool Execute(const QString& Caption, const QString& Prompt, QString& Value, const QString& HelpTopic = QString());

protected:
  // Caption and Prompt are translated; Buttons holds the captions of OK,
  // Cancel and Help, in that order.
  virtual bool DoExecute(const QString& Caption, const QString& Prompt, QString& Value, const QStringList& Buttons,
                         const QString& HelpTopic) = 0;
};

// Input box of a process without windows: writes "<caption>: <prompt>" as
// one line and answers Cancel without waiting, so batch runs never block.
class TConsoleInputDialog : public IInputDialog
{
public:
  explicit TConsoleInputDialog(std::FILE* Stream = stderr);

protected:
  bool DoExecute(const QString& Caption, const QString& Prompt, QString& Value, const QStringList& Buttons,
                 const QString& HelpTopic) override;

private:
  std::FILE* FStream;
};

// One interface language of the catalogue.
struct TI18nLanguage
{
  QString Code; // such as "es-ES"; also names the language folders of the program
  QString Name; // as the language picker shows it
};

// The one place where the interface language is put into effect: it loads the
// catalogue, chooses the current language from GUI.Language of the settings
// and answers translations. One instance per process, in I18nModule, created
// after ProgramConfig (it reads, and on a first run sets, GUI.Language).
class TI18nModule
{
public:
  // The catalogue of the program folder; the system locale stands for the
  // language chosen at installation.
  TI18nModule();
  // SystemLocaleName is a locale name such as "es_ES" (QLocale::name()).
  TI18nModule(const QString& CatalogueFilePath, const QString& SystemLocaleName);
  ~TI18nModule();
  TI18nModule(const TI18nModule&) = delete;
  TI18nModule& operator=(const TI18nModule&) = delete;

  // The translation of English in the current language; English itself when
  // there is no current language or no (non-empty) translation.
  QString GetText(const QString& English) const;
  // ID 1 and 2: the two texts of editors without a translator of their own;
  // any other ID: the text for an unknown ID. Translated, except the text
  // of ID 1, which the translator does not hold and which is given in
  // English.
  QString GetAuxiliarI18nString(int ID) const;

  // The installed message box (a console one until SetMessageDlg).
  IMessageDialog& MessageDlg() const;
  // Takes ownership; null restores the console message box.
  void SetMessageDlg(std::unique_ptr<IMessageDialog> Dialog);
  // The installed input box (a console one until SetInputDialog).
  IInputDialog& InputDialog() const;
  // Takes ownership; null restores the console input box.
  void SetInputDialog(std::unique_ptr<IInputDialog> Dialog);

  // The catalogue's languages in catalogue order; empty when none was loaded.
  const QList<TI18nLanguage>& Languages() const;
  // Code of the current language; empty when none is in effect (English).
  QString CurrentLanguage() const;
  // The language of the keys: the first of the catalogue, which needs no
  // translations.
  static const QString KeysLanguage;
  // Makes the catalogue language Code current; an unknown code leaves none in
  // effect (everything in English) and returns false.
  bool SetCurrentLanguage(const QString& Code);
  // The catalogue language that serves a system locale name ("es_MX" ->
  // "es-ES"): the exact tag first, else the first language with the same
  // language part; empty when the catalogue has none.
  QString CatalogueLanguageForLocale(const QString& LocaleName) const;

  QString CatalogueFilePath() const;
  bool CatalogueLoaded() const;
  // Why the catalogue could not be used; empty when it was loaded.
  QString CatalogueError() const;

private:
  void DataModuleCreate(const QString& SystemLocaleName);
  // Reads the catalogue the first time it is needed; from any thread.
  void NeedCatalogue() const;
  void LoadCatalogue() const;

  QString FCatalogueFilePath;
  // Read on first need (NeedCatalogue): what callers see does not change.
  mutable std::once_flag FCatalogueRead;
  mutable bool FCatalogueTried = false;
  mutable bool FCatalogueLoaded = false;
  mutable QString FCatalogueError;
  mutable QList<TI18nLanguage> FLanguages;
  // Language code -> (English -> translation).
  mutable QHash<QString, QHash<QString, QString>> FTranslations;
  // The keys' language is taken before the catalogue is read; a catalogue
  // that then does not list it leaves none in effect.
  mutable QString FCurrentLanguage;
  QHash<QString, QString> FCurrentTexts; // shared copy of the current language's table
  std::unique_ptr<IMessageDialog> FMessageDlg;
  std::unique_ptr<IInputDialog> FInputDialog;
};

// The one translator of the process; null while none exists.
extern TI18nModule* I18nModule;

// The translation of English in the interface language; English itself when
// there is no translator or no translation.
QString Translate(const QString& English);

} // namespace Vantaro::Shared
