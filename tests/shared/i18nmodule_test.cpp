/*
 * Checks how TI18nModule picks its language, looks texts up in a JSON catalogue and passes them on
 * to the message and input dialogs. The fixture puts a settings object behind the global
 * ProgramConfig, and Make fills in the settings before it constructs the module, because the
 * constructor reads them. Translate, and the captions of the dialogs, go through the global
 * I18nModule, so tests that use them set it first. Recording dialogs and temporary streams stand
 * in for the user. The last test examines the catalogue the programs ship instead of the small
 * fixture one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"
#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/testfiles.h"

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using Vantaro::Tests::StagedProgramDir;
using Vantaro::Tests::TestDataDir;
using Vantaro::Tests::TTempHome;
using Vantaro::Tests::U;

// The expected languages and texts in the tests below come from this file, so an edit there has to
// be matched here. It lists en-US, es-ES, pt-BR and pt-PT in that order, and leaves some
// translations out or empty on purpose of the fallback cases.
QString FixtureCatalogue()
{
  return TestDataDir(QStringLiteral("i18n/catalogue.i18n"));
}

// Collects the warnings the code under test writes through Qt's log.
class TWarningCapture
{
public:
  // Create it before the module whose warnings are wanted, since loading may already warn in the
  // constructor. While it lives, messages of other types are dropped, as the handler does not pass
  // them on to the previous one.
  TWarningCapture()
  {
    // Set before the handler is installed, so that a message arriving at once finds its list.
    Sink = &FMessages;
    FPrevious = qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
      if (Type == QtWarningMsg && Sink)
        Sink->append(Message);
    });
  }
  ~TWarningCapture()
  {
    // The old handler goes back first; after that no message needs the list.
    qInstallMessageHandler(FPrevious);
    Sink = nullptr;
  }
  const QStringList& Messages() const { return FMessages; }

private:
  // Qt takes a plain function pointer as handler, so the lambda can capture nothing and reaches
  // the list through this static. That allows one capture at a time: a second would redirect the
  // first one's messages and leave the pointer null when it ends.
  static inline QStringList* Sink = nullptr;
  QStringList FMessages;
  QtMessageHandler FPrevious;
};

// A private user folder and the settings object the module reads; the
// globals are cleared again whatever a test does.
class I18nModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // FHome is a member and so already exists when the settings object is made here.
    FConfig = std::make_unique<TProgramConfig>();
    ProgramConfig = FConfig.get();
  }
  void TearDown() override
  {
    // A module held in a local variable of the test is already destroyed by now, so the pointer
    // may only be cleared here, not used.
    I18nModule = nullptr;
    ProgramConfig = nullptr;
  }

  // Builds a module as a program start would see it. An ExecCount of 1 stands for a later run, in
  // which the language of the settings counts; 0 makes it a first run, in which LocaleName may
  // replace that language. The module is not made the global one: a test that needs Translate or
  // dialog captions assigns I18nModule itself.
  std::unique_ptr<TI18nModule> Make(const QString& Language, qint64 ExecCount = 1,
                                    const QString& LocaleName = QStringLiteral("C"),
                                    const QString& Catalogue = FixtureCatalogue())
  {
    // Both settings must be in place before the constructor runs, as it decides on the language
    // there.
    FConfig->GUI.Language = Language;
    FConfig->Behaviour.ExecCount = ExecCount;
    return std::make_unique<TI18nModule>(Catalogue, LocaleName);
  }

  TTempHome FHome;
  std::unique_ptr<TProgramConfig> FConfig;
};

TEST_F(I18nModuleTest, TranslatesInTheLanguageOfTheSettingsAndFallsBackToEnglish)
{
  struct Case
  {
    const char* language;
    const char* current; // CurrentLanguage(); empty when none is in effect
    const char* yes;
    const char* cancel;
  };
  // The fallback goes straight to the English key and not to a related language: pt-PT lacks
  // Cancel and gets "Cancel", although pt-BR has "Cancelar".
  const Case cases[] = {
      {"es-ES", "es-ES", "Sí", "Cancelar"},
      {"pt-BR", "pt-BR", "Sim", "Cancelar"},
      {"pt-PT", "pt-PT", "Sim", "Cancel"}, // no pt-PT entry for Cancel
      {"en-US", "en-US", "Yes", "Cancel"},
      {"de-DE", "", "Yes", "Cancel"}, // a language the catalogue does not know
      {"", "", "Yes", "Cancel"},
  };
  for (const Case& c : cases) {
    const auto module = Make(U(c.language));
    EXPECT_TRUE(module->CatalogueLoaded());
    EXPECT_EQ(module->CatalogueError(), QString());
    EXPECT_EQ(module->CurrentLanguage(), U(c.current)) << c.language;
    EXPECT_EQ(module->GetText(QStringLiteral("Yes")), U(c.yes)) << c.language;
    EXPECT_EQ(module->GetText(QStringLiteral("Cancel")), U(c.cancel)) << c.language;
    EXPECT_EQ(module->GetText(QStringLiteral("Not in the catalogue")), QStringLiteral("Not in the catalogue"));
    // An empty translation is a placeholder, never an empty interface text.
    EXPECT_EQ(module->GetText(QStringLiteral("Failed.")), QStringLiteral("Failed.")) << c.language;
  }
}

TEST_F(I18nModuleTest, TranslateUsesTheGlobalModuleOnlyWhileOneExists)
{
  // No module has been set yet, so the key itself comes back.
  EXPECT_EQ(Translate(QStringLiteral("Yes")), QStringLiteral("Yes"));
  const auto module = Make(QStringLiteral("es-ES"));
  I18nModule = module.get();
  EXPECT_EQ(Translate(QStringLiteral("Yes")), U("Sí"));
  // The module still exists here; clearing the global alone is enough to return to English.
  I18nModule = nullptr;
  EXPECT_EQ(Translate(QStringLiteral("Yes")), QStringLiteral("Yes"));
}

TEST_F(I18nModuleTest, LanguagesKeepCatalogueOrderAndCanBeSwitched)
{
  const auto module = Make(QStringLiteral("en-US"));
  QStringList codes, names;
  for (const TI18nLanguage& language : module->Languages()) {
    codes << language.Code;
    names << language.Name;
  }
  EXPECT_EQ(codes, QStringList({QStringLiteral("en-US"), QStringLiteral("es-ES"), QStringLiteral("pt-BR"),
                                QStringLiteral("pt-PT")}));
  EXPECT_EQ(names.at(1), U("Español (España)"));

  EXPECT_TRUE(module->SetCurrentLanguage(QStringLiteral("pt-BR")));
  EXPECT_EQ(module->GetText(QStringLiteral("No")), U("Não"));
  // A refused switch does not keep pt-BR: it leaves no language in effect, and the texts fall back
  // to English.
  EXPECT_FALSE(module->SetCurrentLanguage(QStringLiteral("xx-XX")));
  EXPECT_EQ(module->CurrentLanguage(), QString());
  EXPECT_EQ(module->GetText(QStringLiteral("No")), QStringLiteral("No"));
}

TEST_F(I18nModuleTest, FormatTextsAreTranslatedBeforeUserTextIsFilledIn)
{
  // The lookup needs the key with its %s still in place. Filled in first, the text would contain
  // the user's app name and match no key.
  const auto module = Make(QStringLiteral("es-ES"));
  I18nModule = module.get();
  // User text that looks like a directive must come out as typed.
  EXPECT_EQ(Format(Translate(QStringLiteral("Elapsed time: %s")), {QStringLiteral("%1 %s 100%")}),
            QStringLiteral("Tiempo transcurrido: %1 %s 100%"));
  EXPECT_EQ(Format(Translate(QStringLiteral("The %s app is modified. Do you want to save the changes?")),
                   {QStringLiteral("My %1 %s app")}),
            U("La app My %1 %s app ha sido modificada. ¿Desea guardar los cambios?"));
}

TEST_F(I18nModuleTest, MissingOrDamagedCatalogueLeavesEnglishAndSaysSoOnce)
{
  struct Case
  {
    const char* name;
    // An absent file and a file of zero bytes are separate cases with different messages, which an
    // empty QByteArray alone could not tell apart.
    std::optional<QByteArray> contents; // nullopt: no file at all
    const char* reason;                 // part of the message
  };
  const Case cases[] = {
      {"missing", std::nullopt, "does not exist"},
      {"empty file", QByteArray(), "is damaged"},
      {"truncated", QByteArray(R"({ "Languages": [ { "Code": "es-ES" )"), "is damaged"},
      {"a list at the top", QByteArray("[]"), "is damaged"},
      {"no Texts", QByteArray(R"({ "Languages": [ { "Code": "es-ES" } ] })"), "is damaged"},
      {"Languages not a list", QByteArray(R"({ "Languages": { "Code": "es-ES" }, "Texts": {} })"), "is damaged"},
      {"no usable language",
       QByteArray(R"({ "Languages": [ { "Name": "Spanish" } ], "Texts": { "Yes": { "es-ES": "Si" } } })"),
       "lists no language"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so the one without contents really finds no file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vantaro.i18n"));
    if (c.contents) {
      QFile file(path);
      // The file is closed at the end of this block, before the module reads it.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(*c.contents);
    }
    OWN::TWarningCapture warnings;
    // es-ES forces the load in the constructor; with English the damage would go unnoticed until
    // something asked about the catalogue.
    const auto module = Make(QStringLiteral("es-ES"), 1, QStringLiteral("C"), path);
    I18nModule = module.get();

    EXPECT_FALSE(module->CatalogueLoaded()) << c.name;
    EXPECT_TRUE(module->Languages().isEmpty()) << c.name;
    EXPECT_EQ(module->CurrentLanguage(), QString()) << c.name;
    EXPECT_EQ(Translate(QStringLiteral("Yes")), QStringLiteral("Yes")) << c.name;
    // Even the text for an unknown ID is the English one, as there is no table to translate it.
    EXPECT_EQ(module->GetAuxiliarI18nString(3), QStringLiteral("Unknow auxiliar I18n string ID")) << c.name;
    EXPECT_TRUE(module->CatalogueError().contains(path)) << c.name;
    EXPECT_TRUE(module->CatalogueError().contains(U(c.reason))) << c.name << ": " << module->CatalogueError().toStdString();
    EXPECT_TRUE(module->CatalogueError().contains(QStringLiteral("English"))) << c.name;
    // Compared after all the queries above, so it also shows that none of them repeated the
    // warning.
    EXPECT_EQ(warnings.Messages(), QStringList({module->CatalogueError()})) << c.name;
    // The settings are not touched by a failed load.
    EXPECT_EQ(ProgramConfig->GUI.Language, QStringLiteral("es-ES")) << c.name;
    // Cleared before the module is destroyed at the end of this round, so the global never points
    // to a dead object in the next one.
    I18nModule = nullptr;
  }
}

// English needs no table: a run in English does not read the catalogue
// until something asks about it, and then finds what an eager read finds.
TEST_F(I18nModuleTest, InEnglishTheCatalogueIsReadOnlyWhenAskedAbout)
{
  QTemporaryDir dir;
  const QString damaged = dir.filePath(QStringLiteral("damaged.i18n"));
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Cut off in the middle of the list, so any attempt to read it must produce a warning.
  file.write(R"({ "Languages": [ { "Code": "en-US" )");
  file.close();

  OWN::TWarningCapture warnings;
  const auto english = Make(TI18nModule::KeysLanguage, 1, QStringLiteral("C"), damaged);
  I18nModule = english.get();
  EXPECT_EQ(Translate(QStringLiteral("Yes")), QStringLiteral("Yes"));
  // Has to come before the queries below, because the first of them triggers the load.
  EXPECT_TRUE(warnings.Messages().isEmpty()) << warnings.Messages().join(QLatin1Char('\n')).toStdString();
  // Asked about, it is read, said once, and English turns out not served.
  EXPECT_FALSE(english->CatalogueLoaded());
  // Once the load has failed, not even English counts as the current language, though the texts
  // stay English.
  EXPECT_EQ(english->CurrentLanguage(), QString());
  EXPECT_TRUE(english->CatalogueError().contains(QStringLiteral("is damaged")));
  EXPECT_EQ(warnings.Messages(), QStringList({english->CatalogueError()}));
  I18nModule = nullptr;

  // A whole catalogue read on the switch to another language.
  const auto switched = Make(TI18nModule::KeysLanguage);
  // Answered with the key, for which no table is needed.
  EXPECT_EQ(switched->GetText(QStringLiteral("Yes")), QStringLiteral("Yes"));
  // The switch has to read the catalogue to know whether it serves es-ES.
  ASSERT_TRUE(switched->SetCurrentLanguage(QStringLiteral("es-ES")));
  EXPECT_EQ(switched->GetText(QStringLiteral("Yes")), U("Sí"));
  ASSERT_TRUE(switched->SetCurrentLanguage(TI18nModule::KeysLanguage));
  EXPECT_EQ(switched->GetText(QStringLiteral("Yes")), QStringLiteral("Yes"));
  // With a catalogue that lists it, English is a current language like the others, unlike after
  // the failed load above.
  EXPECT_EQ(switched->CurrentLanguage(), TI18nModule::KeysLanguage);
  EXPECT_FALSE(switched->SetCurrentLanguage(QStringLiteral("xx-XX")));
  EXPECT_EQ(switched->CurrentLanguage(), QString());
}

TEST_F(I18nModuleTest, MalformedEntriesCostOnlyThemselves)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Vantaro.i18n"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A byte-order mark as some editors write it, a nameless language, a text
  // that is no object, a translation that is no text and one for a language
  // the catalogue does not list.
  file.write("\xEF\xBB\xBF");
  file.write(R"({
    "Languages": [ { "Code": "en-US" }, { "Code": "es-ES" }, { "Name": "nameless" }, { "Code": "es-ES" } ],
    "Texts": {
      "Yes": { "es-ES": "S\u00ed" },
      "No": "No",
      "Cancel": { "es-ES": 5 },
      "OK": { "fr-FR": "D'accord", "es-ES": "Aceptar" }
    } })");
  file.close();

  OWN::TWarningCapture warnings;
  const auto module = Make(QStringLiteral("es-ES"), 1, QStringLiteral("C"), path);
  // A catalogue with malformed entries still counts as loaded, so a CatalogueError that isn't
  // empty does not by itself mean that the load failed.
  EXPECT_TRUE(module->CatalogueLoaded());
  EXPECT_EQ(module->Languages().size(), 2);
  EXPECT_EQ(module->GetText(QStringLiteral("Yes")), U("Sí"));
  // The unlisted fr-FR beside it does not cost the text its Spanish translation.
  EXPECT_EQ(module->GetText(QStringLiteral("OK")), QStringLiteral("Aceptar"));
  EXPECT_EQ(module->GetText(QStringLiteral("No")), QStringLiteral("No"));
  EXPECT_EQ(module->GetText(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
  EXPECT_TRUE(module->CatalogueError().contains(QStringLiteral("has 5 malformed entries")))
      << module->CatalogueError().toStdString();
  // One message sums up all five entries.
  EXPECT_EQ(warnings.Messages().size(), 1);
}

TEST_F(I18nModuleTest, FirstRunTakesTheSystemLanguageWhenTheCatalogueServesIt)
{
  struct Case
  {
    qint64 execCount;
    const char* locale;
    const char* before;
    const char* after;
  };
  // An exact match wins, then the first catalogue language with the same language part, else the
  // setting stays. For pt_AO there is no pt-AO, so pt-BR is taken, which the catalogue lists ahead
  // of pt-PT.
  const Case cases[] = {
      {0, "es_ES", "en-US", "es-ES"},
      {0, "es_ES.UTF-8", "en-US", "es-ES"},
      {0, "es_MX", "en-US", "es-ES"},    // same language, other country
      {0, "pt_PT", "en-US", "pt-PT"},    // the exact tag wins over the first pt-*
      {0, "pt_AO", "en-US", "pt-BR"},    // else the first of the language
      {0, "en_GB", "es-ES", "en-US"},
      {0, "de_DE", "es-ES", "es-ES"},    // no German: the setting stays
      {0, "C", "pt-BR", "pt-BR"},
      {0, "", "pt-BR", "pt-BR"},
      {1, "es_ES", "en-US", "en-US"},    // later runs keep the user's choice
      {7, "pt_PT", "es-ES", "es-ES"},
  };
  for (const Case& c : cases) {
    const auto module = Make(U(c.before), c.execCount, U(c.locale));
    // The choice is written back to the settings as well as used by the module, so the two must
    // agree.
    EXPECT_EQ(ProgramConfig->GUI.Language, U(c.after)) << c.execCount << " " << c.locale;
    EXPECT_EQ(module->CurrentLanguage(), U(c.after)) << c.execCount << " " << c.locale;
  }

  // Without a catalogue no language can be served, so the setting stays.
  OWN::TWarningCapture warnings;
  // A first run with a locale the fixture catalogue would serve, so only the missing file can be
  // what keeps en-US.
  const auto module = Make(QStringLiteral("en-US"), 0, QStringLiteral("es_ES"),
                           QDir(FHome.Path()).filePath(QStringLiteral("none.i18n")));
  EXPECT_EQ(ProgramConfig->GUI.Language, QStringLiteral("en-US"));
}

TEST_F(I18nModuleTest, FirstRunLanguageIsSavedAndNotTakenAgainOnTheNextRun)
{
  {
    // On this first run the module replaces en-US in the settings with es-ES, and that is the
    // value saved below.
    const auto module = Make(QStringLiteral("en-US"), 0, QStringLiteral("es_ES"));
    EXPECT_EQ(module->GetText(QStringLiteral("Yes")), U("Sí"));
  }
  // Raises the count from 0 to 1 along with saving the language; without it the next start would
  // again count as a first run.
  ASSERT_TRUE(FConfig->CountRunAndSave());

  // Second run: settings from the file, a system now in Portuguese.
  FConfig = std::make_unique<TProgramConfig>();
  // The old settings object was destroyed by the assignment above, so the global has to follow
  // before anything reads it.
  ProgramConfig = FConfig.get();
  EXPECT_EQ(ProgramConfig->Behaviour.ExecCount, 1);
  EXPECT_EQ(ProgramConfig->GUI.Language, QStringLiteral("es-ES"));
  // Constructed directly, because Make would overwrite the language and run count just loaded from
  // the file.
  TI18nModule module(OWN::FixtureCatalogue(), QStringLiteral("pt_BR"));
  // The catalogue does serve pt-BR, so only the run count keeps the system language from being
  // taken.
  EXPECT_EQ(ProgramConfig->GUI.Language, QStringLiteral("es-ES"));
  EXPECT_EQ(module.GetText(QStringLiteral("Yes")), U("Sí"));
}

TEST_F(I18nModuleTest, WithoutSettingsTheInterfaceIsEnglish)
{
  // Without settings there is neither a chosen language nor a run count, and the es_ES locale is
  // not used in their place.
  ProgramConfig = nullptr;
  TI18nModule module(OWN::FixtureCatalogue(), QStringLiteral("es_ES"));
  EXPECT_TRUE(module.CatalogueLoaded());
  EXPECT_EQ(module.CurrentLanguage(), QStringLiteral("en-US"));
  EXPECT_EQ(module.GetText(QStringLiteral("Yes")), QStringLiteral("Yes"));
}

TEST_F(I18nModuleTest, AuxiliaryTexts)
{
  struct Case
  {
    int id;
    const char* english;
    const char* spanish;
  };
  // Only ID 2 has a text that gets translated. ID 1 stays English in both languages, and IDs
  // outside the two give the text for an unknown ID, which is itself translated.
  const Case cases[] = {
      // Not a text of the translator, though the catalogue has it.
      {1, "The app must be saved in order to properly set this control property.",
       "The app must be saved in order to properly set this control property."},
      {2, "There is no frames in this app. You can create one from the Menu -> App -> New frame",
       "No hay marcos en esta app. Puede crear uno desde el Menú -> App -> Nuevo marco"},
      {3, "Unknow auxiliar I18n string ID", "ID de texto auxiliar I18n desconocido"},
      {0, "Unknow auxiliar I18n string ID", "ID de texto auxiliar I18n desconocido"},
      {-1, "Unknow auxiliar I18n string ID", "ID de texto auxiliar I18n desconocido"},
  };
  const auto module = Make(QStringLiteral("en-US"));
  for (const Case& c : cases) {
    // The language is set before each check, as the same module serves all cases and the previous
    // round left it in Spanish.
    module->SetCurrentLanguage(QStringLiteral("en-US"));
    EXPECT_EQ(module->GetAuxiliarI18nString(c.id), U(c.english)) << c.id;
    module->SetCurrentLanguage(QStringLiteral("es-ES"));
    EXPECT_EQ(module->GetAuxiliarI18nString(c.id), U(c.spanish)) << c.id;
  }
}

// Answers with a scripted button and keeps what it was asked to show.
class TRecordingDialog : public IMessageDialog
{
public:
  // Returned only while AnswerDefault is false; otherwise the dialog answers with whatever default
  // button it was handed.
  TMsgDlgBtn Answer = TMsgDlgBtn::OK;
  bool AnswerDefault = true;
  QString Caption, Text;
  TMsgDlgType DlgType = TMsgDlgType::Custom;
  TMsgDlgButtons Buttons;
  // The initial Help, like Custom above, is merely a starting value until the first DoShow.
  TMsgDlgBtn DefaultButton = TMsgDlgBtn::Help;

protected:
  // Called at the end of Show, ShowWarning, Confirm and the like, so the recorded values are those
  // after the base class has translated the text, chosen the caption and settled the buttons.
  int DoShow(const QString& ACaption, const QString& AText, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
             TMsgDlgBtn ADefaultButton) override
  {
    Caption = ACaption;
    Text = AText;
    DlgType = ADlgType;
    Buttons = AButtons;
    DefaultButton = ADefaultButton;
    return ModalResultOf(AnswerDefault ? ADefaultButton : Answer);
  }
};

TEST_F(I18nModuleTest, MessageDialogTranslatesTextAndCaptions)
{
  const auto module = Make(QStringLiteral("es-ES"));
  I18nModule = module.get();
  auto owned = std::make_unique<OWN::TRecordingDialog>();
  // SetMessageDlg takes over the ownership, so the plain pointer is kept for reading the record.
  // It is good only as long as the module holds this dialog.
  OWN::TRecordingDialog* dialog = owned.get();
  module->SetMessageDlg(std::move(owned));
  ASSERT_EQ(&module->MessageDlg(), dialog);

  module->MessageDlg().ShowWarning(QStringLiteral("Save the changes?"));
  // The caption is derived from the dialog type, here Warning, and then translated.
  EXPECT_EQ(dialog->Caption, QStringLiteral("Advertencia"));
  EXPECT_EQ(dialog->Text, U("¿Guardar los cambios?"));
  EXPECT_EQ(dialog->Buttons, TMsgDlgButtons(TMsgDlgBtn::OK));
  // A static call with no module at hand: it finds its language through the global set above.
  EXPECT_EQ(IMessageDialog::ButtonCaption(TMsgDlgBtn::Yes), U("Sí"));
  EXPECT_EQ(IMessageDialog::ButtonCaption(TMsgDlgBtn::Help), QStringLiteral("Help")); // not in this catalogue

  // Text a caller has already formatted and translated passes unchanged.
  module->MessageDlg().ShowError(U("La app «%1» no existe"));
  EXPECT_EQ(dialog->Text, U("La app «%1» no existe"));
  EXPECT_EQ(dialog->DlgType, TMsgDlgType::Error);
}

TEST_F(I18nModuleTest, MessageDialogAnswersAndDefaults)
{
  const auto module = Make(QStringLiteral("en-US"));
  I18nModule = module.get();
  module->SetMessageDlg(std::make_unique<OWN::TRecordingDialog>());
  // The cast holds because the recorder was installed on the line before.
  auto& dialog = static_cast<OWN::TRecordingDialog&>(module->MessageDlg());
  const TMsgDlgButtons yesNoCancel = TMsgDlgBtn::Yes | TMsgDlgBtn::No | TMsgDlgBtn::Cancel;

  struct Case
  {
    TMsgDlgBtn answer;
    int result;
  };
  // The numbers are the values callers compare results with: 6 for Yes, 7 for No and 2 for Cancel.
  for (const Case& c : {Case{TMsgDlgBtn::Yes, 6}, Case{TMsgDlgBtn::No, 7}, Case{TMsgDlgBtn::Cancel, 2}}) {
    dialog.AnswerDefault = false;
    dialog.Answer = c.answer;
    EXPECT_EQ(module->MessageDlg().Show(QStringLiteral("Save?"), TMsgDlgType::Warning, yesNoCancel,
                                        TMsgDlgBtn::Cancel),
              c.result);
    EXPECT_EQ(dialog.DefaultButton, TMsgDlgBtn::Cancel);
    // Confirm is true for Yes alone. In the third round the recorder answers Cancel, which isn't
    // even on this box, and that counts as a no.
    EXPECT_EQ(module->MessageDlg().Confirm(QStringLiteral("Save?"), TMsgDlgBtn::No), c.answer == TMsgDlgBtn::Yes);
    EXPECT_EQ(dialog.Buttons, TMsgDlgBtn::Yes | TMsgDlgBtn::No);
    EXPECT_EQ(dialog.DefaultButton, TMsgDlgBtn::No);
    EXPECT_EQ(dialog.Caption, QStringLiteral("Confirmation"));
  }

  // A default that is not on the box becomes its first button; a box
  // without buttons gets OK.
  dialog.AnswerDefault = true;
  // OK is not among Yes and No, so Yes becomes the default, and the recorder answers with it. The
  // Custom type gives an empty caption.
  EXPECT_EQ(module->MessageDlg().Show(QStringLiteral("?"), TMsgDlgType::Custom, TMsgDlgBtn::Yes | TMsgDlgBtn::No,
                                      TMsgDlgBtn::OK),
            ModalResult::Yes);
  EXPECT_EQ(dialog.Caption, QString());
  // Retry is dropped too: with no buttons given, OK is both the one button and the default.
  EXPECT_EQ(module->MessageDlg().Show(QStringLiteral("!"), TMsgDlgType::Information, {}, TMsgDlgBtn::Retry),
            ModalResult::OK);
  EXPECT_EQ(dialog.Buttons, TMsgDlgButtons(TMsgDlgBtn::OK));

  // Passing null brings back the console dialog. The reference to the recorder must not be used
  // from here on, as the module no longer holds it.
  module->SetMessageDlg(nullptr);
  EXPECT_NE(dynamic_cast<TConsoleMessageDialog*>(&module->MessageDlg()), nullptr);
}

TEST_F(I18nModuleTest, ConsoleDialogWritesOneLineAndAnswersTheDefault)
{
  const auto module = Make(QStringLiteral("es-ES"));
  I18nModule = module.get();
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  // Used directly and not installed in the module, which serves here only to translate.
  TConsoleMessageDialog dialog(stream);

  dialog.ShowWarning(QStringLiteral("Save the changes?"));
  // Nobody is there to answer, so the default decides: No gives false here, and the next call,
  // whose default is Yes, gives true.
  EXPECT_FALSE(dialog.Confirm(QStringLiteral("Save the changes?"), TMsgDlgBtn::No));
  EXPECT_TRUE(dialog.Confirm(QStringLiteral("Save the changes?")));
  EXPECT_EQ(dialog.Show(QStringLiteral("Plain"), TMsgDlgType::Custom, TMsgDlgBtn::OK, TMsgDlgBtn::OK),
            ModalResult::OK);

  // C requires a repositioning between writing to a stream and reading from it; this one also goes
  // back to the first line.
  std::rewind(stream);
  QByteArray written(4096, '\0');
  // Cut to the bytes actually read, as the zeros left in the buffer would spoil the comparison.
  written.resize(static_cast<qsizetype>(std::fread(written.data(), 1, written.size(), stream)));
  std::fclose(stream);
  // The questions show the chosen default in brackets, translated like the rest, while a box with
  // just OK shows none. The Custom one has no caption and so no colon either.
  EXPECT_EQ(QString::fromUtf8(written), U("Advertencia: ¿Guardar los cambios?\n"
                                          "Confirmación: ¿Guardar los cambios? [No]\n"
                                          "Confirmación: ¿Guardar los cambios? [Sí]\n"
                                          "Plain\n"));
}

TEST_F(I18nModuleTest, ConsoleInputBoxWritesOneLineAndAnswersCancel)
{
  const auto module = Make(QStringLiteral("es-ES"));
  I18nModule = module.get();
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  module->SetInputDialog(std::make_unique<TConsoleInputDialog>(stream));

  QString value = QStringLiteral("kept");
  // Cancel is the answer, so the call returns false and must leave the value it was given alone.
  EXPECT_FALSE(module->InputDialog().Execute(QStringLiteral("Warning"), QStringLiteral("Save the changes?"), value));
  EXPECT_EQ(value, QStringLiteral("kept"));

  std::rewind(stream);
  QByteArray written(4096, '\0');
  written.resize(static_cast<qsizetype>(std::fread(written.data(), 1, written.size(), stream)));
  EXPECT_EQ(QString::fromUtf8(written), U("Advertencia: ¿Guardar los cambios? [Cancelar]\n"));
  // The dialog that writes to the stream is replaced before the stream is closed below.
  module->SetInputDialog(nullptr);
  EXPECT_NE(dynamic_cast<TConsoleInputDialog*>(&module->InputDialog()), nullptr);
  std::fclose(stream);
}

// The catalogue the programs ship: every entry is translated, and every
// translation keeps the printf directives of its English key in order
// (a lost or extra "%s" would drop or misplace the filled-in text).
TEST_F(I18nModuleTest, ShippedCatalogueIsCompleteAndKeepsFormatDirectives)
{
  const QString path = StagedProgramDir() + QStringLiteral("I18n/Vantaro.i18n");
  const auto module = Make(QStringLiteral("es-ES"), 1, QStringLiteral("C"), path);
  ASSERT_TRUE(module->CatalogueLoaded()) << module->CatalogueError().toStdString();
  // Malformed entries would fill this in even though the catalogue loads, so it has to be empty as
  // well.
  EXPECT_EQ(module->CatalogueError(), QString());
  ASSERT_FALSE(module->Languages().isEmpty());
  EXPECT_EQ(module->Languages().constFirst().Code, QStringLiteral("en-US"));
  EXPECT_EQ(module->CurrentLanguage(), QStringLiteral("es-ES"));

  // The raw JSON is read because the module hides gaps: GetText answers a missing translation with
  // the key, which looks like a result.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Texts")).toObject();
  // "%%" is matched as a pair, so the s in "%%s" is not mistaken for a directive. "%-5.2f" counts
  // as one, while "100% done" has none, since a blank may not follow the percent sign.
  const QRegularExpression directive(QStringLiteral("%(?:%|[-0-9.]*[sdxf])"));
  // Returns the directives in the order they appear, so comparing two lists catches a swapped pair
  // as well as a lost one.
  auto directives = [&](const QString& text) {
    QStringList found;
    for (auto it = directive.globalMatch(text); it.hasNext();)
      found << it.next().captured();
    return found;
  };
  // Collected instead of checked one by one, so that a failure names all the affected keys at
  // once.
  QStringList untranslated, mismatched;
  for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
    const QString spanish = it.value().toObject().value(QStringLiteral("es-ES")).toString();
    // An entry that is no object, or has no text for es-ES, also ends up empty here. It is
    // reported as untranslated and not compared further.
    if (spanish.isEmpty())
      untranslated << it.key();
    else if (directives(spanish) != directives(it.key()))
      mismatched << it.key();
  }
  EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(mismatched.isEmpty()) << mismatched.join(QStringLiteral(" | ")).toStdString();

  // Texts the programs already pass through the translator.
  const char* required[] = {
      "Usage:",
      "%s \"app-path\" [/fresh] [/debug] [/minimize] ",
      "app-path: Mandatory. The app project (*.kov) file path.",
      "/fresh: Optional. Remove the cache files if exists.",
      "/debug: Optional. Use to include debug information.",
      "/minimize: Optional. Use to minimize the app JS and CSS.",
      "Abstract:",
      "The Vantaro's CLI version can compile your apps in a batch way.",
      "The compile configuration as well other options are directly taken from",
      "the provided app project file, which is the only required argument.",
      "Preparing to minimize app CSS and JS code.",
      "App CSS and JS code has been minimized.",
      "Code minimizer error:",
      "Failed.",
      "Success.",
      "Elapsed time: %s",
      "Quorvel Vantaro detect a problem with the program requisites and cannot solve it. Please, reinstall "
      "Vantaro. The program cannot continue and must be terminated now.",
      "Quorvel Vantaro detect a problem with the program requisites and cannot solve it. Please, reinstall "
      "Quorvel Vantaro. The program cannot continue and must be terminated now.",
      "There is no frames in this app. You can create one from the Menu -> App -> New frame",
      "Unknow auxiliar I18n string ID",
      "Buttons", "Inputs", "Additional", "Non visuals", "Design", "Multimedia",
      "Abort", "All", "Cancel", "Close", "Help", "Ignore", "No", "No to all", "OK", "Retry", "Yes", "Yes to all",
      "Confirmation", "Error", "Information", "Warning",
  };
  // The keys are matched character by character, including trailing blanks and odd spellings, so a
  // text reworded in a program needs its key changed in the catalogue too. Neighbouring literals
  // without a comma between them form one key.
  for (const char* text : required)
    EXPECT_TRUE(texts.contains(U(text))) << text;
  EXPECT_EQ(module->GetText(QStringLiteral("Usage:")), QStringLiteral("Uso:"));
}

} // namespace OWN
} // namespace
