#include "shared/webextensionwriter.h"

#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Vantaro::Shared {

namespace {
namespace OWN {

using X = TCompilerXml;

const QByteArray Utf16LeBom("\xFF\xFE");
const QByteArray Utf16BeBom("\xFE\xFF");

QStringConverter::Encoding EncodingOfBom(const QByteArray& Bom)
{
  if (Bom == Utf16LeBom)
    return QStringConverter::Utf16LE;
  if (Bom == Utf16BeBom)
    return QStringConverter::Utf16BE;
  return QStringConverter::Utf8;
}

} // namespace OWN
} // namespace

TWebExtensionWriter::TWebExtensionWriter(TCompilerModule& Compiler) : FCompiler(Compiler) {}

void TWebExtensionWriter::Run(pugi::xml_node App)
{
  if (FCompiler.FInDebugMode && !FCompiler.FInCommandLineMode)
    return;
  const pugi::xml_node WebExtension = App.child("WebExtension");
  if (!WebExtension) {
    FCompiler.DoStatus(Translate(QStringLiteral("Invalid information for WebExtension config")));
    return;
  }
  if (!OWN::X::ReadBoolean(WebExtension, "CreateManifest", false))
    return;
  // The browsers' extension loaders refuse a manifest with such a value.
  if (!FCompiler.OptionsPass(App, TCompilerModule::TOptionTarget::Extension))
    return;
  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the WebExtension manifests")));

  // All four are checked before anything is written, so a broken
  // installation never leaves a half-made extension behind.
  const QString TemplateDir = TProgramPaths::GetWebExtensionDirPath();
  for (const char* FileName : {"manifest.json", "manifest_firefox.json", "firefox.html", "ReadMe.txt"}) {
    if (FCompiler.LookAtSource(TemplateDir + QLatin1String(FileName), {TemplateDir}) != TInputDoor::TKind::File) {
      FCompiler.DoError(Format(QStringLiteral("Missing %s template file. Cannot create Web Extension manifests."),
                               {QLatin1String(FileName)}));
      return;
    }
  }

  // The texts stand inside JSON strings of the two manifests: a quote or a
  // backslash in an app's name must not end the string early.
  const QStringList Placeholders = {QStringLiteral("__APP_VERSION__"), QStringLiteral("__APP_NAME__"),
                                    QStringLiteral("__APP_DESCRIPTION__")};
  const QStringList Values = {
      TCompilerText::EscapeJsonString(OWN::X::ReadText(App, "Version", QStringLiteral("1.0.0"))),
      TCompilerText::EscapeJsonString(OWN::X::ReadText(App, "Name", QStringLiteral("New app"))),
      TCompilerText::EscapeJsonString(
          OWN::X::ReadText(App, "Description", QStringLiteral("Another Quorvel Vantaro app")))};
  FillTemplate(TemplateDir, QStringLiteral("manifest.json"), Placeholders, Values);
  FillTemplate(TemplateDir, QStringLiteral("manifest_firefox.json"), Placeholders, Values);
  FillTemplate(TemplateDir, QStringLiteral("firefox.html"),
               {QStringLiteral("__APP_WIDTH__"), QStringLiteral("__APP_HEIGHT__")},
               {QString::number(OWN::X::ReadInteger(App, "Width", 320)),
                QString::number(OWN::X::ReadInteger(App, "Height", 480))});
  FCompiler.CopyOut(TemplateDir + QStringLiteral("ReadMe.txt"), FCompiler.FOutputDirPath + QStringLiteral("ReadMe.txt"));
}

void TWebExtensionWriter::FillTemplate(const QString& TemplateDir, const QString& FileName,
                                       const QStringList& Placeholders, const QStringList& Values)
{
  const QString SourcePath = TemplateDir + FileName;
  QByteArray Read;
  TInputDoor::TLink Link;
  if (const int Error = TInputDoor::ReadFile(SourcePath, {TemplateDir}, Read, Link))
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"),
                            {SourcePath, Link.IsEmpty() ? TOutputDoor::ErrorText(Error)
                                                        : TInputDoor::LeftOutText(Link)}));
  const TTextFile Template = DecodeTemplate(Read);

  // Filled in one pass, so an app's name that holds "__APP_DESCRIPTION__"
  // stays its name; every line break then becomes CR LF.
  QList<TCompilerText::TFill> Fills;
  for (qsizetype Index = 0; Index < Placeholders.size(); ++Index)
    Fills.append({Placeholders[Index], Values[Index]});
  const QString Text = TCompilerText::JoinLines(TCompilerText::SplitLines(
      TCompilerText::FillPlaceholders(Template.Text, Fills, Qt::CaseInsensitive)));

  // A manifest is JSON, which browsers read as UTF-8 without a byte-order
  // mark, whatever the template was kept in; other files keep its encoding.
  const QByteArray Bytes = FileName.endsWith(QLatin1String(".json"))
                               ? TCompilerText::EncodeJsonFile(Text)
                               : EncodeLikeTemplate(Text, Template.Bom);
  FCompiler.WriteOutputBytes(FCompiler.FOutputDirPath + FileName, Bytes);
}

TWebExtensionWriter::TTextFile TWebExtensionWriter::DecodeTemplate(const QByteArray& Bytes)
{
  TTextFile Result;
  for (const QByteArray& Bom : {Utf8Bom, OWN::Utf16LeBom, OWN::Utf16BeBom}) {
    if (Bytes.startsWith(Bom)) {
      Result.Bom = Bom;
      break;
    }
  }
  QStringDecoder Decoder(OWN::EncodingOfBom(Result.Bom), QStringConverter::Flag::Stateless);
  Result.Text = Decoder.decode(Bytes.mid(Result.Bom.size()));
  return Result;
}

QByteArray TWebExtensionWriter::EncodeLikeTemplate(const QString& Text, const QByteArray& Bom)
{
  QStringEncoder Encoder(OWN::EncodingOfBom(Bom), QStringConverter::Flag::Stateless);
  const QByteArray Body = Encoder.encode(TCompilerText::JoinLines(TCompilerText::SplitLines(Text)));
  return Bom + Body;
}

} // namespace Vantaro::Shared
