#include "shared/i18nmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QtDebug>

#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

TI18nModule* I18nModule = nullptr;

QString Translate(const QString& English)
{
  return I18nModule ? I18nModule->GetText(English) : English;
}

// ---------------------------------------------------------------------------
// Message dialog

int IMessageDialog::Show(const QString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton)
{
  // A box always offers a way out, and its default is one of its buttons:
  // implementations (and the console, which answers the default) rely on it.
  if (!Buttons)
    Buttons = TMsgDlgBtn::OK;
  if (!Buttons.testFlag(DefaultButton))
    DefaultButton = ButtonsInOrder(Buttons).constFirst();
  return DoShow(DlgTypeCaption(DlgType), Translate(Text), DlgType, Buttons, DefaultButton);
}

void IMessageDialog::ShowInformation(const QString& Text)
{
  Show(Text, TMsgDlgType::Information, TMsgDlgBtn::OK, TMsgDlgBtn::OK);
}

void IMessageDialog::ShowWarning(const QString& Text)
{
  Show(Text, TMsgDlgType::Warning, TMsgDlgBtn::OK, TMsgDlgBtn::OK);
}

void IMessageDialog::ShowError(const QString& Text)
{
  Show(Text, TMsgDlgType::Error, TMsgDlgBtn::OK, TMsgDlgBtn::OK);
}

bool IMessageDialog::Confirm(const QString& Text, TMsgDlgBtn DefaultButton)
{
  return Show(Text, TMsgDlgType::Confirmation, TMsgDlgBtn::Yes | TMsgDlgBtn::No, DefaultButton) ==
         ModalResult::Yes;
}

QString IMessageDialog::DlgTypeCaption(TMsgDlgType DlgType)
{
  switch (DlgType) {
  case TMsgDlgType::Warning: return Translate(QStringLiteral("Warning"));
  case TMsgDlgType::Error: return Translate(QStringLiteral("Error"));
  case TMsgDlgType::Information: return Translate(QStringLiteral("Information"));
  case TMsgDlgType::Confirmation: return Translate(QStringLiteral("Confirmation"));
  case TMsgDlgType::Custom: break;
  }
  return {};
}

QString IMessageDialog::ButtonCaption(TMsgDlgBtn Button)
{
  switch (Button) {
  case TMsgDlgBtn::Yes: return Translate(QStringLiteral("Yes"));
  case TMsgDlgBtn::No: return Translate(QStringLiteral("No"));
  case TMsgDlgBtn::OK: return Translate(QStringLiteral("OK"));
  case TMsgDlgBtn::Cancel: return Translate(QStringLiteral("Cancel"));
  case TMsgDlgBtn::Abort: return Translate(QStringLiteral("Abort"));
  case TMsgDlgBtn::Retry: return Translate(QStringLiteral("Retry"));
  case TMsgDlgBtn::Ignore: return Translate(QStringLiteral("Ignore"));
  case TMsgDlgBtn::All: return Translate(QStringLiteral("All"));
  case TMsgDlgBtn::NoToAll: return Translate(QStringLiteral("No to all"));
  case TMsgDlgBtn::YesToAll: return Translate(QStringLiteral("Yes to all"));
  case TMsgDlgBtn::Help: return Translate(QStringLiteral("Help"));
  case TMsgDlgBtn::Close: return Translate(QStringLiteral("Close"));
  }
  return {};
}

int IMessageDialog::ModalResultOf(TMsgDlgBtn Button)
{
  switch (Button) {
  case TMsgDlgBtn::Yes: return ModalResult::Yes;
  case TMsgDlgBtn::No: return ModalResult::No;
  case TMsgDlgBtn::OK: return ModalResult::OK;
  case TMsgDlgBtn::Cancel: return ModalResult::Cancel;
  case TMsgDlgBtn::Abort: return ModalResult::Abort;
  case TMsgDlgBtn::Retry: return ModalResult::Retry;
  case TMsgDlgBtn::Ignore: return ModalResult::Ignore;
  case TMsgDlgBtn::All: return ModalResult::All;
  case TMsgDlgBtn::NoToAll: return ModalResult::NoToAll;
  case TMsgDlgBtn::YesToAll: return ModalResult::YesToAll;
  case TMsgDlgBtn::Help: return ModalResult::Help;
  case TMsgDlgBtn::Close: return ModalResult::Close;
  }
  return ModalResult::None;
}

QList<TMsgDlgBtn> IMessageDialog::ButtonsInOrder(TMsgDlgButtons Buttons)
{
  static const TMsgDlgBtn Order[] = {TMsgDlgBtn::Yes,   TMsgDlgBtn::No,      TMsgDlgBtn::OK,       TMsgDlgBtn::Cancel,
                                     TMsgDlgBtn::Abort, TMsgDlgBtn::Retry,   TMsgDlgBtn::Ignore,   TMsgDlgBtn::All,
                                     TMsgDlgBtn::NoToAll, TMsgDlgBtn::YesToAll, TMsgDlgBtn::Help, TMsgDlgBtn::Close};
  QList<TMsgDlgBtn> Result;
  for (TMsgDlgBtn Button : Order) {
    if (Buttons.testFlag(Button))
      Result.append(Button);
  }
  return Result;
}

TConsoleMessageDialog::TConsoleMessageDialog(std::FILE* Stream) : FStream(Stream) {}

int TConsoleMessageDialog::DoShow(const QString& Caption, const QString& Text, TMsgDlgType /*DlgType*/,
                                  TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton)
{
  QString Line = Caption.isEmpty() ? Text : Caption + QStringLiteral(": ") + Text;
  // A question answered without asking shows the answer it assumed.
  if (ButtonsInOrder(Buttons).size() > 1)
    Line += QStringLiteral(" [") + ButtonCaption(DefaultButton) + QLatin1Char(']');
  Line += QLatin1Char('\n');
  std::fputs(Line.toUtf8().constData(), FStream);
  std::fflush(FStream);
  return ModalResultOf(DefaultButton);
}

bool IInputDialog::Execute(const QString& Caption, const QString& Prompt, QString& Value, const QString& HelpTopic)
{
  const QStringList Buttons{IMessageDialog::ButtonCaption(TMsgDlgBtn::OK),
                            IMessageDialog::ButtonCaption(TMsgDlgBtn::Cancel),
                            IMessageDialog::ButtonCaption(TMsgDlgBtn::Help)};
  QString Answer = Value;
  if (!DoExecute(Translate(Caption), Translate(Prompt), Answer, Buttons, HelpTopic))
    return false;
  Value = Answer;
  return true;
}

TConsoleInputDialog::TConsoleInputDialog(std::FILE* Stream) : FStream(Stream) {}

bool TConsoleInputDialog::DoExecute(const QString& Caption, const QString& Prompt, QString& /*Value*/,
                                    const QStringList& Buttons, const QString& /*HelpTopic*/)
{
  QString Line = Caption.isEmpty() ? Prompt : Caption + QStringLiteral(": ") + Prompt;
  Line += QStringLiteral(" [") + Buttons.value(1) + QStringLiteral("]\n");
  std::fputs(Line.toUtf8().constData(), FStream);
  std::fflush(FStream);
  return false;
}

// ---------------------------------------------------------------------------
// Translator module

TI18nModule::TI18nModule() : TI18nModule(TProgramPaths::GetProgramI18nFile(), QLocale::system().name()) {}

TI18nModule::TI18nModule(const QString& CatalogueFilePath, const QString& SystemLocaleName)
    : FCatalogueFilePath(CatalogueFilePath), FMessageDlg(std::make_unique<TConsoleMessageDialog>()),
      FInputDialog(std::make_unique<TConsoleInputDialog>())
{
  DataModuleCreate(SystemLocaleName);
}

TI18nModule::~TI18nModule() = default;

const QString TI18nModule::KeysLanguage = QStringLiteral("en-US");

void TI18nModule::DataModuleCreate(const QString& SystemLocaleName)
{
  // First run for this user: the system's language stands for the one an
  // installer would ask for. Only then, so that a language picked later in
  // the options is never overridden. A locale the catalogue cannot serve
  // leaves the setting alone.
  if (ProgramConfig && ProgramConfig->Behaviour.ExecCount == 0) {
    const QString Language = CatalogueLanguageForLocale(SystemLocaleName);
    if (!Language.isEmpty())
      ProgramConfig->GUI.Language = Language;
  }

  SetCurrentLanguage(ProgramConfig ? ProgramConfig->GUI.Language : KeysLanguage);
}

void TI18nModule::NeedCatalogue() const
{
  std::call_once(FCatalogueRead, [this] {
    FCatalogueTried = true;
    LoadCatalogue();
    if (!FCatalogueError.isEmpty())
      qWarning().noquote() << FCatalogueError;
    if (!FTranslations.contains(FCurrentLanguage))
      FCurrentLanguage.clear();
  });
}

void TI18nModule::LoadCatalogue() const
{
  FCatalogueLoaded = false;
  FCatalogueError.clear();
  FLanguages.clear();
  FTranslations.clear();

  auto Fail = [this](const QString& Reason) {
    FLanguages.clear();
    FTranslations.clear();
    FCatalogueError = Format(QStringLiteral("The translation catalogue \"%s\" %s; the interface is shown in English."),
                             {QDir::toNativeSeparators(FCatalogueFilePath), Reason});
  };

  QFile File(FCatalogueFilePath);
  if (FCatalogueFilePath.isEmpty() || !QFileInfo(FCatalogueFilePath).isFile()) {
    Fail(QStringLiteral("does not exist"));
    return;
  }
  if (!File.open(QIODevice::ReadOnly)) {
    Fail(Format(QStringLiteral("cannot be read (%s)"), {File.errorString()}));
    return;
  }
  QByteArray Data = File.readAll();
  // Editors may save the file with a byte-order mark, which JSON forbids.
  if (Data.startsWith("\xEF\xBB\xBF"))
    Data.remove(0, 3);

  QJsonParseError ParseError;
  const QJsonDocument Document = QJsonDocument::fromJson(Data, &ParseError);
  if (ParseError.error != QJsonParseError::NoError) {
    Fail(Format(QStringLiteral("is damaged (%s at offset %d)"), {ParseError.errorString(), ParseError.offset}));
    return;
  }
  const QJsonObject Root = Document.object();
  const QJsonValue LanguagesValue = Root.value(QStringLiteral("Languages"));
  const QJsonValue TextsValue = Root.value(QStringLiteral("Texts"));
  if (!Document.isObject() || !LanguagesValue.isArray() || !TextsValue.isObject()) {
    Fail(QStringLiteral("is damaged (it needs a \"Languages\" list and a \"Texts\" object)"));
    return;
  }

  // Entries that do not have the documented shape are skipped one by one, so
  // a slip in one entry costs that entry and not the whole interface.
  int Ignored = 0;
  QString FirstIgnored;
  auto Ignore = [&](const QString& What) {
    if (Ignored++ == 0)
      FirstIgnored = What;
  };

  for (const QJsonValue& Item : LanguagesValue.toArray()) {
    const QString Code = Item.toObject().value(QStringLiteral("Code")).toString().trimmed();
    if (Code.isEmpty()) {
      Ignore(QStringLiteral("a language without \"Code\""));
      continue;
    }
    bool Duplicate = false;
    for (const TI18nLanguage& Known : std::as_const(FLanguages))
      Duplicate = Duplicate || Known.Code == Code;
    if (Duplicate) {
      Ignore(Format(QStringLiteral("the repeated language \"%s\""), {Code}));
      continue;
    }
    QString Name = Item.toObject().value(QStringLiteral("Name")).toString();
    FLanguages.append({Code, Name.isEmpty() ? Code : Name});
    FTranslations.insert(Code, {});
  }
  if (FLanguages.isEmpty()) {
    Fail(QStringLiteral("is damaged (it lists no language)"));
    return;
  }

  const QJsonObject Texts = TextsValue.toObject();
  for (auto It = Texts.constBegin(); It != Texts.constEnd(); ++It) {
    if (!It.value().isObject()) {
      Ignore(Format(QStringLiteral("the text \"%s\""), {It.key()}));
      continue;
    }
    const QJsonObject Entry = It.value().toObject();
    for (auto Tr = Entry.constBegin(); Tr != Entry.constEnd(); ++Tr) {
      auto Table = FTranslations.find(Tr.key());
      if (!Tr.value().isString() || Table == FTranslations.end()) {
        Ignore(Format(QStringLiteral("the %s translation of \"%s\""), {Tr.key(), It.key()}));
        continue;
      }
      // An empty translation is a placeholder: the English key shows.
      if (!Tr.value().toString().isEmpty())
        Table->insert(It.key(), Tr.value().toString());
    }
  }

  FCatalogueLoaded = true;
  if (Ignored > 0) {
    FCatalogueError = Format(QStringLiteral("The translation catalogue \"%s\" has %d malformed entries, "
                                            "which are shown in English (the first: %s)."),
                             {QDir::toNativeSeparators(FCatalogueFilePath), Ignored, FirstIgnored});
  }
}

QString TI18nModule::GetText(const QString& English) const
{
  const auto It = FCurrentTexts.constFind(English);
  return It == FCurrentTexts.constEnd() ? English : It.value();
}

QString TI18nModule::GetAuxiliarI18nString(int ID) const
{
  switch (ID) {
  case 1: return QStringLiteral("The app must be saved in order to properly set this control property.");
  case 2:
    return GetText(
        QStringLiteral("There is no frames in this app. You can create one from the Menu -> App -> New frame"));
  default: return GetText(QStringLiteral("Unknow auxiliar I18n string ID"));
  }
}

IMessageDialog& TI18nModule::MessageDlg() const
{
  return *FMessageDlg;
}

void TI18nModule::SetMessageDlg(std::unique_ptr<IMessageDialog> Dialog)
{
  FMessageDlg = Dialog ? std::move(Dialog) : std::make_unique<TConsoleMessageDialog>();
}

IInputDialog& TI18nModule::InputDialog() const
{
  return *FInputDialog;
}

void TI18nModule::SetInputDialog(std::unique_ptr<IInputDialog> Dialog)
{
  FInputDialog = Dialog ? std::move(Dialog) : std::make_unique<TConsoleInputDialog>();
}

const QList<TI18nLanguage>& TI18nModule::Languages() const
{
  NeedCatalogue();
  return FLanguages;
}

QString TI18nModule::CurrentLanguage() const
{
  NeedCatalogue();
  return FCurrentLanguage;
}

bool TI18nModule::SetCurrentLanguage(const QString& Code)
{
  // English is shown as it is: the catalogue waits until it is asked about.
  if (Code == KeysLanguage && !FCatalogueTried) {
    FCurrentLanguage = Code;
    FCurrentTexts.clear();
    return true;
  }
  NeedCatalogue();
  const auto It = FTranslations.constFind(Code);
  if (It == FTranslations.constEnd()) {
    FCurrentLanguage.clear();
    FCurrentTexts.clear();
    return false;
  }
  FCurrentLanguage = Code;
  FCurrentTexts = It.value();
  return true;
}

QString TI18nModule::CatalogueLanguageForLocale(const QString& LocaleName) const
{
  NeedCatalogue();
  // "es_ES.UTF-8@euro" and "es-ES" name the same language.
  QString Tag = LocaleName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).trimmed();
  Tag.replace(QLatin1Char('_'), QLatin1Char('-'));
  if (Tag.isEmpty())
    return {};
  for (const TI18nLanguage& Language : FLanguages) {
    if (Language.Code.compare(Tag, Qt::CaseInsensitive) == 0)
      return Language.Code;
  }
  const QString Base = Tag.section(QLatin1Char('-'), 0, 0);
  for (const TI18nLanguage& Language : FLanguages) {
    if (Language.Code.section(QLatin1Char('-'), 0, 0).compare(Base, Qt::CaseInsensitive) == 0)
      return Language.Code;
  }
  return {};
}

QString TI18nModule::CatalogueFilePath() const
{
  return FCatalogueFilePath;
}

bool TI18nModule::CatalogueLoaded() const
{
  NeedCatalogue();
  return FCatalogueLoaded;
}

QString TI18nModule::CatalogueError() const
{
  NeedCatalogue();
  return FCatalogueError;
}

} // namespace Vantaro::Shared
