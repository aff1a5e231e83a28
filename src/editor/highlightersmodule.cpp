#include "editor/highlightersmodule.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <initializer_list>
#include <utility>

namespace Vantaro::Designtime {

THighlightersModule* HighlightersModule = nullptr;

namespace {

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
  SynCssSyn = Make(this, "SynCssSyn", TSynLanguage::Css, false,
                   {{T::Comment, "#808080", Italic}, {T::Property, "#800080"}, {T::Colour, "#008000"},
                    {T::Number, "#008000"}, {T::Selector, "#000080"}, {T::Attribute, "#800000"},
                    {T::Space, "#800000"}, {T::String, "#FF00FF"}, {T::Symbol, "#008000"}, {T::Text, "#0000FF"},
                    {T::Value, "#000080"}, {T::UndefinedProperty, "#FF0000"}, {T::ImportantProperty, "#800080"}});
  // The HTML comment takes the system's grey text colour, #808080.
  SynHTMLSyn = Make(this, "SynHTMLSyn", TSynLanguage::Html, false,
                    {{T::And, "#008000"}, {T::Comment, "#808080", Italic}, {T::Identifier, "#000080"},
                     {T::Key, "#0000FF"}, {T::Space, "#808000"}, {T::Symbol, "#008000"}, {T::Text, "#000000"},
                     {T::UndefinedKey, "#000080"}, {T::Value, "#800000"}});
  SynJSONSyn = Make(this, "SynJSONSyn", TSynLanguage::Json, false, {{T::Reserved, "#000080"}});
  SynJScriptSyn = Make(this, "SynJScriptSyn", TSynLanguage::JScript, false,
                       {{T::Comment, "#808080"}, {T::Identifier, "#000080"}, {T::Key, "#0000FF"},
                        {T::SecondKey, "#0000FF"}, {T::Event, "#0000FF"}, {T::Number, "#800080"},
                        {T::String, "#008000"}, {T::Symbol, "#9B4E00"}});
  SynXMLSyn = Make(this, "SynXMLSyn", TSynLanguage::Xml, false,
                   {{T::Element, "#000080"}, {T::AttributeValue, "#008000"}, {T::NamespaceAttributeValue, "#008080"},
                    {T::Text, "#000080"}, {T::EntityReference, "#800080"}, {T::Comment, nullptr, Italic},
                    {T::Doctype, "#FF00FF"}, {T::Space, "#800000"}, {T::Symbol, "#000080"}});
  SynUNIXShellScriptSyn = Make(this, "SynUNIXShellScriptSyn", TSynLanguage::UnixShellScript, false,
                               {{T::Comment, "#808080", Italic}, {T::Identifier, "#000080"}, {T::Key, "#0000FF"},
                                {T::SecondKey, "#800000"}, {T::Number, "#008000"}, {T::Space, "#FF00FF"},
                                {T::String, "#008080"}, {T::Symbol, "#000000"}});
  SynBatSyn = Make(this, "SynBatSyn", TSynLanguage::Bat, false,
                   {{T::Comment, "#808080"}, {T::Identifier, "#000080"}, {T::Key, "#0000FF"}, {T::Number, "#008000"},
                    {T::Space, "#800080"}, {T::Variable, "#FF00FF"}});
  DarkSynJScriptSyn = Make(this, "DarkSynJScriptSyn", TSynLanguage::JScript, true,
                           {{T::Comment, "#E0E0E0"}, {T::Identifier, "#FFFBF0"}, {T::Key, "#9797FF"},
                            {T::SecondKey, "#B66CFF"}, {T::Event, "#B0FFB0"}, {T::Number, "#B3B300"},
                            {T::String, "#FFFF93"}, {T::Symbol, "#E3F0E3"}});
  DarkSynHTMLSyn = Make(this, "DarkSynHTMLSyn", TSynLanguage::Html, true,
                        {{T::And, "#D9FFD9"}, {T::Comment, "#E6E6E6", Italic}, {T::Identifier, "#D2D2FF"},
                         {T::Key, "#9797FF"}, {T::Space, "#FFFFE8"}, {T::Symbol, "#D5FFD5"}, {T::Text, "#F5F5F5"},
                         {T::UndefinedKey, "#F0F0FF"}, {T::Value, "#FFE8E8"}});
  DarkSynCssSyn = Make(this, "DarkSynCssSyn", TSynLanguage::Css, true,
                       {{T::Comment, "#EBEBEB", Italic}, {T::Property, "#FFA8FF"}, {T::Colour, "#CAFFCA"},
                        {T::Number, "#80FF80"}, {T::Selector, "#D2D2FF"}, {T::Attribute, "#FFA6A6"},
                        {T::Space, "#FFCCCC"}, {T::String, "#FFCCFF"}, {T::Symbol, "#D5FFD5"}, {T::Text, "#E1E1FF"},
                        {T::Value, "#CECEFF"}, {T::UndefinedProperty, "#FFD2D2"}, {T::ImportantProperty, "#FFAEFF"}});
  DarkSynJSONSyn = Make(this, "DarkSynJSONSyn", TSynLanguage::Json, true,
                        {{T::Attribute, "#E6E6FF"}, {T::Reserved, "#F0F0FF"}, {T::Number, "#FFD7D7"},
                         {T::Symbol, "#D2FFD2"}, {T::Value, "#D9D9FF"}});
  DarkSynXMLSyn = Make(this, "DarkSynXMLSyn", TSynLanguage::Xml, true,
                       {{T::Element, "#C6C6FF"}, {T::Attribute, "#FFB3B3"}, {T::NamespaceAttribute, "#FFBBBB"},
                        {T::AttributeValue, "#D2FFD2"}, {T::NamespaceAttributeValue, "#D2FFFF"}, {T::Text, "#F0F0FF"},
                        {T::CData, "#FFFFCE"}, {T::EntityReference, "#FFC1FF"}, {T::ProcessingInstruction, "#C4C4FF"},
                        {T::Comment, "#E1E1E1", Italic}, {T::Doctype, "#FFDDFF"}, {T::Space, "#FFD5D5"},
                        {T::Symbol, "#D5D5FF"}});
  DarkSynUNIXShellScriptSyn = Make(this, "DarkSynUNIXShellScriptSyn", TSynLanguage::UnixShellScript, true,
                                   {{T::Comment, "#F3F3F3", Italic}, {T::Identifier, "#E6E6FF"}, {T::Key, "#B3B3FF"},
                                    {T::SecondKey, "#FFD9D9"}, {T::Number, "#BBFFBB"}, {T::Space, "#FFDDFF"},
                                    {T::String, "#D5FFFF"}, {T::Symbol, "#F4F4F4"}, {T::Variable, "#FFE1FF"}});
  DarkSynBatSyn = Make(this, "DarkSynBatSyn", TSynLanguage::Bat, true,
                       {{T::Comment, "#E5E5E5"}, {T::Identifier, "#D5D5FF"}, {T::Key, "#F2F2FF"},
                        {T::Number, "#D7FFD7"}, {T::Space, "#FFD9FF"}, {T::Variable, "#FFDDFF"}});
  SynPHPSyn = Make(this, "SynPHPSyn", TSynLanguage::Php, false,
                   {{T::Comment, "#808080"}, {T::Identifier, "#000080"}, {T::Key, "#800080", Bold},
                    {T::Number, "#800080"}, {T::String, "#008000"}, {T::Symbol, "#800080"}, {T::Variable, "#800000"}});
  DarkSynPHPSyn = Make(this, "DarkSynPHPSyn", TSynLanguage::Php, true,
                       {{T::Comment, "#808080"}, {T::Identifier, "#808000"}, {T::Key, "#008080", Bold},
                        {T::Number, "#FF0000"}, {T::String, "#C0DCC0"}, {T::Symbol, "#808000"},
                        {T::Variable, "#A6CAF0"}});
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
