#include "editor/highlightersmodule.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <initializer_list>
#include <utility>

namespace Vantaro::Designtime {

THighlightersModule* HighlightersModule = nullptr;

namespace {
namespace OWN {

using T = TSynToken;

enum TStyle { Plain = 0, Italic = 1, Bold = 2 };

struct TLook
{
  TSynToken Token;
  const char* Colour; // "#RRGGBB"; null keeps the editor's colour
  int Style = Plain;
};

TSynHighlighter* Make(QObject* Parent, const char* Name, TSynLanguage Language, bool Dark,
                      std::initializer_list<TLook> Looks)
{
  auto* highlighter = new TSynHighlighter(Language, Dark, Parent);
  highlighter->setObjectName(QString::fromLatin1(Name));
  for (const TLook& look : Looks) {
    TSynAttribute attribute;
    if (look.Colour)
      attribute.Foreground = QColor(QString::fromLatin1(look.Colour));
    attribute.Italic = look.Style & Italic;
    attribute.Bold = look.Style & Bold;
    highlighter->SetAttribute(look.Token, attribute);
  }
  return highlighter;
}

} // namespace OWN
} // namespace

QString TFileTypeItem::NameFilter() const
{
  if (DisplayName.isEmpty() && FileMask.isEmpty())
    return QString();
  QStringList masks = FileMask.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
  for (QString& mask : masks)
    mask = mask.trimmed();
  return DisplayName + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
}

THighlightersModule::THighlightersModule(QObject* Parent)
  : QObject(Parent)
{
  setObjectName(QStringLiteral("HighlightersModule"));
  // Key words are plain in every language but PHP, whose keys keep the
  // highlighter's bold.
  SynCssSyn = OWN::Make(this, "SynCssSyn", TSynLanguage::Css, false,
                   {{OWN::T::Comment, "#808080", OWN::Italic}, {OWN::T::Property, "#800080"}, {OWN::T::Colour, "#008000"},
                    {OWN::T::Number, "#008000"}, {OWN::T::Selector, "#000080"}, {OWN::T::Attribute, "#800000"},
                    {OWN::T::Space, "#800000"}, {OWN::T::String, "#FF00FF"}, {OWN::T::Symbol, "#008000"}, {OWN::T::Text, "#0000FF"},
                    {OWN::T::Value, "#000080"}, {OWN::T::UndefinedProperty, "#FF0000"}, {OWN::T::ImportantProperty, "#800080"}});
  // The HTML comment takes the system's grey text colour, #808080.
  SynHTMLSyn = OWN::Make(this, "SynHTMLSyn", TSynLanguage::Html, false,
                    {{OWN::T::And, "#008000"}, {OWN::T::Comment, "#808080", OWN::Italic}, {OWN::T::Identifier, "#000080"},
                     {OWN::T::Key, "#0000FF"}, {OWN::T::Space, "#808000"}, {OWN::T::Symbol, "#008000"}, {OWN::T::Text, "#000000"},
                     {OWN::T::UndefinedKey, "#000080"}, {OWN::T::Value, "#800000"}});
  SynJSONSyn = OWN::Make(this, "SynJSONSyn", TSynLanguage::Json, false, {{OWN::T::Reserved, "#000080"}});
  SynJScriptSyn = OWN::Make(this, "SynJScriptSyn", TSynLanguage::JScript, false,
                       {{OWN::T::Comment, "#808080"}, {OWN::T::Identifier, "#000080"}, {OWN::T::Key, "#0000FF"},
                        {OWN::T::SecondKey, "#0000FF"}, {OWN::T::Event, "#0000FF"}, {OWN::T::Number, "#800080"},
                        {OWN::T::String, "#008000"}, {OWN::T::Symbol, "#9B4E00"}});
  SynXMLSyn = OWN::Make(this, "SynXMLSyn", TSynLanguage::Xml, false,
                   {{OWN::T::Element, "#000080"}, {OWN::T::AttributeValue, "#008000"}, {OWN::T::NamespaceAttributeValue, "#008080"},
                    {OWN::T::Text, "#000080"}, {OWN::T::EntityReference, "#800080"}, {OWN::T::Comment, nullptr, OWN::Italic},
                    {OWN::T::Doctype, "#FF00FF"}, {OWN::T::Space, "#800000"}, {OWN::T::Symbol, "#000080"}});
  SynUNIXShellScriptSyn = OWN::Make(this, "SynUNIXShellScriptSyn", TSynLanguage::UnixShellScript, false,
                               {{OWN::T::Comment, "#808080", OWN::Italic}, {OWN::T::Identifier, "#000080"}, {OWN::T::Key, "#0000FF"},
                                {OWN::T::SecondKey, "#800000"}, {OWN::T::Number, "#008000"}, {OWN::T::Space, "#FF00FF"},
                                {OWN::T::String, "#008080"}, {OWN::T::Symbol, "#000000"}});
  SynBatSyn = OWN::Make(this, "SynBatSyn", TSynLanguage::Bat, false,
                   {{OWN::T::Comment, "#808080"}, {OWN::T::Identifier, "#000080"}, {OWN::T::Key, "#0000FF"}, {OWN::T::Number, "#008000"},
                    {OWN::T::Space, "#800080"}, {OWN::T::Variable, "#FF00FF"}});
  DarkSynJScriptSyn = OWN::Make(this, "DarkSynJScriptSyn", TSynLanguage::JScript, true,
                           {{OWN::T::Comment, "#E0E0E0"}, {OWN::T::Identifier, "#FFFBF0"}, {OWN::T::Key, "#9797FF"},
                            {OWN::T::SecondKey, "#B66CFF"}, {OWN::T::Event, "#B0FFB0"}, {OWN::T::Number, "#B3B300"},
                            {OWN::T::String, "#FFFF93"}, {OWN::T::Symbol, "#E3F0E3"}});
  DarkSynHTMLSyn = OWN::Make(this, "DarkSynHTMLSyn", TSynLanguage::Html, true,
                        {{OWN::T::And, "#D9FFD9"}, {OWN::T::Comment, "#E6E6E6", OWN::Italic}, {OWN::T::Identifier, "#D2D2FF"},
                         {OWN::T::Key, "#9797FF"}, {OWN::T::Space, "#FFFFE8"}, {OWN::T::Symbol, "#D5FFD5"}, {OWN::T::Text, "#F5F5F5"},
                         {OWN::T::UndefinedKey, "#F0F0FF"}, {OWN::T::Value, "#FFE8E8"}});
  DarkSynCssSyn = OWN::Make(this, "DarkSynCssSyn", TSynLanguage::Css, true,
                       {{OWN::T::Comment, "#EBEBEB", OWN::Italic}, {OWN::T::Property, "#FFA8FF"}, {OWN::T::Colour, "#CAFFCA"},
                        {OWN::T::Number, "#80FF80"}, {OWN::T::Selector, "#D2D2FF"}, {OWN::T::Attribute, "#FFA6A6"},
                        {OWN::T::Space, "#FFCCCC"}, {OWN::T::String, "#FFCCFF"}, {OWN::T::Symbol, "#D5FFD5"}, {OWN::T::Text, "#E1E1FF"},
                        {OWN::T::Value, "#CECEFF"}, {OWN::T::UndefinedProperty, "#FFD2D2"}, {OWN::T::ImportantProperty, "#FFAEFF"}});
  DarkSynJSONSyn = OWN::Make(this, "DarkSynJSONSyn", TSynLanguage::Json, true,
                        {{OWN::T::Attribute, "#E6E6FF"}, {OWN::T::Reserved, "#F0F0FF"}, {OWN::T::Number, "#FFD7D7"},
                         {OWN::T::Symbol, "#D2FFD2"}, {OWN::T::Value, "#D9D9FF"}});
  DarkSynXMLSyn = OWN::Make(this, "DarkSynXMLSyn", TSynLanguage::Xml, true,
                       {{OWN::T::Element, "#C6C6FF"}, {OWN::T::Attribute, "#FFB3B3"}, {OWN::T::NamespaceAttribute, "#FFBBBB"},
                        {OWN::T::AttributeValue, "#D2FFD2"}, {OWN::T::NamespaceAttributeValue, "#D2FFFF"}, {OWN::T::Text, "#F0F0FF"},
                        {OWN::T::CData, "#FFFFCE"}, {OWN::T::EntityReference, "#FFC1FF"}, {OWN::T::ProcessingInstruction, "#C4C4FF"},
                        {OWN::T::Comment, "#E1E1E1", OWN::Italic}, {OWN::T::Doctype, "#FFDDFF"}, {OWN::T::Space, "#FFD5D5"},
                        {OWN::T::Symbol, "#D5D5FF"}});
  DarkSynUNIXShellScriptSyn = OWN::Make(this, "DarkSynUNIXShellScriptSyn", TSynLanguage::UnixShellScript, true,
                                   {{OWN::T::Comment, "#F3F3F3", OWN::Italic}, {OWN::T::Identifier, "#E6E6FF"}, {OWN::T::Key, "#B3B3FF"},
                                    {OWN::T::SecondKey, "#FFD9D9"}, {OWN::T::Number, "#BBFFBB"}, {OWN::T::Space, "#FFDDFF"},
                                    {OWN::T::String, "#D5FFFF"}, {OWN::T::Symbol, "#F4F4F4"}, {OWN::T::Variable, "#FFE1FF"}});
  DarkSynBatSyn = OWN::Make(this, "DarkSynBatSyn", TSynLanguage::Bat, true,
                       {{OWN::T::Comment, "#E5E5E5"}, {OWN::T::Identifier, "#D5D5FF"}, {OWN::T::Key, "#F2F2FF"},
                        {OWN::T::Number, "#D7FFD7"}, {OWN::T::Space, "#FFD9FF"}, {OWN::T::Variable, "#FFDDFF"}});
  SynPHPSyn = OWN::Make(this, "SynPHPSyn", TSynLanguage::Php, false,
                   {{OWN::T::Comment, "#808080"}, {OWN::T::Identifier, "#000080"}, {OWN::T::Key, "#800080", OWN::Bold},
                    {OWN::T::Number, "#800080"}, {OWN::T::String, "#008000"}, {OWN::T::Symbol, "#800080"}, {OWN::T::Variable, "#800000"}});
  DarkSynPHPSyn = OWN::Make(this, "DarkSynPHPSyn", TSynLanguage::Php, true,
                       {{OWN::T::Comment, "#808080"}, {OWN::T::Identifier, "#808000"}, {OWN::T::Key, "#008080", OWN::Bold},
                        {OWN::T::Number, "#FF0000"}, {OWN::T::String, "#C0DCC0"}, {OWN::T::Symbol, "#808000"},
                        {OWN::T::Variable, "#A6CAF0"}});
}

QList<TSynHighlighter*> THighlightersModule::Highlighters() const
{
  return {SynCssSyn,     SynHTMLSyn,        SynJSONSyn,     SynJScriptSyn,  SynXMLSyn,
          SynUNIXShellScriptSyn, SynBatSyn, DarkSynJScriptSyn, DarkSynHTMLSyn, DarkSynCssSyn,
          DarkSynJSONSyn, DarkSynXMLSyn,    DarkSynUNIXShellScriptSyn, DarkSynBatSyn, SynPHPSyn,
          DarkSynPHPSyn};
}

void THighlightersModule::FillDialogFileTypesFromHighlighter(const TSynHighlighter* EditorHighlighter,
                                                             QList<TFileTypeItem>& FileTypes)
{
  FileTypes.clear();
  TFileTypeItem row;
  if (!EditorHighlighter) {
    row = {QStringLiteral("TXT files"), QStringLiteral("*.txt")};
  } else {
    switch (EditorHighlighter->Language()) {
    case TSynLanguage::JScript:
      row = {QStringLiteral("Javascript files"), QStringLiteral("*.js")};
      break;
    case TSynLanguage::Css:
      row = {QStringLiteral("CSS files"), QStringLiteral("*.css")};
      break;
    case TSynLanguage::Html:
      row = {QStringLiteral("HTML files"), QStringLiteral("*.htm,*.html")};
      break;
    case TSynLanguage::Json:
      row = {QStringLiteral("JSON files"), QStringLiteral("*.json")};
      break;
    case TSynLanguage::Php:
      row = {QStringLiteral("PHP files"), QStringLiteral("*.php")};
      break;
    case TSynLanguage::Xml:
      row = {QStringLiteral("XML files"), QStringLiteral("*.xml;*.xsd;*.xsl;*.xslt;*.dtd")};
      break;
    case TSynLanguage::Bat:
      row = {QStringLiteral("Batch files"), QStringLiteral("*.bat;*.cmd")};
      break;
    case TSynLanguage::UnixShellScript:
      row = {QStringLiteral("Shell files"), QStringLiteral("*.sh")};
      break;
    case TSynLanguage::None:
      break; // a highlighter of no known language: an empty row
    }
  }
  FileTypes.append(row);
}

bool THighlightersModule::IsAcceptedFileExt(const QString& FilePath)
{
  // The extension is the file name's part from its last dot on.
  const QString fileName = QFileInfo(FilePath).fileName();
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 && fileName.mid(dot).toLower() == QLatin1String(".kov");
}

} // namespace Vantaro::Designtime
