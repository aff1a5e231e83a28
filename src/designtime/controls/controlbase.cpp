#include "designtime/controls/controlbase.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/xmlio.h"
#include "shared/controltypes.h"
#include "shared/sysutils.h"

#include <QFileInfo>

namespace Vantaro::Designtime {

using X = TXmlIO;

TControlBase::TEditorMetadataSource TControlBase::EditorMetadataSource;

TControlBase::TControlBase(const QRect& ViewRect) : FViewRect(ViewRect), FJSEditorCompletions() {}

TControlBase::~TControlBase() = default;

const TClassInfo& TControlBase::StaticClassInfo()
{
  using C = TControlBase;
  static const TClassInfo Info("TControlBase", nullptr,
                               {
                                 Published::Text<C>("Name", "TComponentName", PropertyCategory::Runtime, &C::Name,
                                                    &C::SetName),
                                 Published::Integer<C>("Top", PropertyCategory::Designtime, &C::Top, &C::SetTop),
                                 Published::Integer<C>("Left", PropertyCategory::Designtime, &C::Left, &C::SetLeft),
                                 Published::Integer<C>("Width", PropertyCategory::Designtime, &C::Width, &C::SetWidth),
                                 Published::Integer<C>("Height", PropertyCategory::Designtime, &C::Height,
                                                       &C::SetHeight),
                               });
  return Info;
}

void TControlBase::SetName(const QString& Value)
{
  const bool Follows = FCaptionFollowsName && DisplayText() == FName;
  FName = Value;
  if (Follows)
    SetDisplayText(Value);
}

void TControlBase::SetTop(qint32 Value)
{
  FTop = Value;
}

void TControlBase::SetLeft(qint32 Value)
{
  FLeft = Value;
}

void TControlBase::SetWidth(qint32 Value)
{
  FWidth = Value;
}

void TControlBase::SetHeight(qint32 Value)
{
  FHeight = Value;
}

void TControlBase::SetBounds(qint32 Left, qint32 Top, qint32 Width, qint32 Height)
{
  SetLeft(Left);
  SetTop(Top);
  SetWidth(Width);
  SetHeight(Height);
}

TViewControls* TControlBase::Owner() const
{
  const TControlBase* Control = this;
  while (Control->FParent)
    Control = Control->FParent;
  return Control->FOwner;
}

TAppModule* TControlBase::AppModuleRef() const
{
  const TViewControls* Holder = Owner();
  return Holder ? Holder->AppModuleRef : nullptr;
}

QString TControlBase::AppPicturePath(const QString& Name) const
{
  if (Name.isEmpty())
    return QString();
  const TAppModule* App = AppModuleRef();
  const QString BaseDir =
    App && !App->FilePath().isEmpty() ? QFileInfo(App->FilePath()).absolutePath() : QString();
  const auto Expand = [&BaseDir](const QString& FileName) {
    return Shared::TSysUtils::ExpandFileNameRelBaseDir(FileName, BaseDir);
  };
  const QString Candidate = Expand(Name);
  // Without a project folder a relative name has nothing to be relative to:
  // it must not be looked up in the program's working folder.
  const bool Resolvable = !BaseDir.isEmpty() || QFileInfo(Candidate).isAbsolute();
  if ((!Resolvable || !QFileInfo(Candidate).isFile()) && App) {
    for (const QString& Entry : App->ImagesFiles)
      if (QStringLiteral("app/images/") + QFileInfo(Entry).fileName() == Name)
        return Expand(Entry);
  }
  return Resolvable ? Candidate : QString();
}

TControlBase* TControlBase::Controls(int) const
{
  return nullptr;
}

void TControlBase::SetDisplayText(const QString& Value)
{
  if (FLook.Caption == Value)
    return;
  FLook.Caption = Value;
  LookChanged();
}

void TControlBase::LookChanged()
{
  if (OnLookChange)
    OnLookChange(this);
}

// ---- Translations -------------------------------------------------------------

void TControlBase::SetLanguageProperty(const QString& LanguageCode, const QString& PropName, const QString& PropValue)
{
  for (const auto& Entry : FLanguages)
    if (Entry->Code == LanguageCode) {
      Entry->Resources.insert(PropName, PropValue);
      return;
    }
  auto Entry = std::make_unique<TAppLanguageDefinition>();
  Entry->Code = LanguageCode;
  Entry->Resources.insert(PropName, PropValue);
  FLanguages.Add(std::move(Entry));
}

QString TControlBase::GetLanguageProperty(const QString& LanguageCode, const QString& PropName,
                                          const QString& DefaultValue) const
{
  for (const auto& Entry : FLanguages) {
    if (Entry->Code != LanguageCode)
      continue;
    const auto It = Entry->Resources.constFind(PropName);
    if (It == Entry->Resources.constEnd())
      continue; // an entry of that code without the key is passed over
    return X::Trim(It.value()).isEmpty() ? DefaultValue : It.value();
  }
  return DefaultValue;
}

void TControlBase::GetTranslatableProps(QStringList& Properties) const
{
  Properties.clear();
}

QStringList TControlBase::TranslatableProps() const
{
  QStringList Keys;
  GetTranslatableProps(Keys);
  return Keys;
}

QString TControlBase::GetTranslatablePropValue(const QString&) const
{
  return QString();
}

void TControlBase::SaveLanguagesToXML(pugi::xml_node Element, const QStringList& Keys) const
{
  pugi::xml_node LanguagesElement = X::AddElement(Element, "Languages");
  const TAppModule* App = AppModuleRef();
  for (const auto& Entry : FLanguages) {
    // Entries of a language the author removed stay in memory only.
    if (App && App->Translations.LanguageRemoved(Entry->Code))
      continue;
    pugi::xml_node Language = X::AddElement(LanguagesElement, "Language");
    X::WriteAttribute(Language, "Code", Entry->Code);
    // The class's key order first, whatever order the entry was filled in,
    // so an unchanged control writes the same text at every save.
    for (const QString& Key : Keys) {
      const auto It = Entry->Resources.constFind(Key);
      if (It != Entry->Resources.constEnd())
        X::WriteCData(Language, Key.toUtf8().constData(), It.value());
    }
    for (auto It = Entry->Resources.constBegin(); It != Entry->Resources.constEnd(); ++It)
      if (!Keys.contains(It.key()) && !It.key().isEmpty())
        X::WriteCData(Language, It.key().toUtf8().constData(), It.value());
  }
}

void TControlBase::LoadLanguagesFromXML(const pugi::xml_node& Element, const QStringList& Keys, bool SkipEmpty,
                                        bool OtherKeys)
{
  const pugi::xml_node LanguagesElement = Element.child("Languages");
  for (pugi::xml_node Language = LanguagesElement.child("Language"); Language;
       Language = Language.next_sibling("Language")) {
    const QString Code = X::ReadAttribute(Language, "Code");
    if (Code.isEmpty())
      continue;
    auto Entry = std::make_unique<TAppLanguageDefinition>();
    Entry->Code = Code;
    // A key the element does not hold stays out of the entry: stored empty
    // it would come back at the next save as an empty element the file
    // never had (a look-up answers the default for both).
    for (const QString& Key : Keys) {
      const QByteArray Element = Key.toUtf8();
      if (!Language.child(Element.constData()))
        continue;
      const QString Text = X::ReadCData(Language, Element.constData());
      if (SkipEmpty && Text.isEmpty())
        continue;
      Entry->Resources.insert(Key, Text);
    }
    // A text under a key the class does not have (a property of a later
    // version, a text moved from another control) is no less the user's:
    // kept, it is written back after the class's keys.
    for (pugi::xml_node Child = Language.first_child(); OtherKeys && Child; Child = Child.next_sibling()) {
      const QString Key = X::ToQString(Child.name());
      if (Child.type() != pugi::node_element || Keys.contains(Key) || Entry->Resources.contains(Key))
        continue;
      const QString Text = X::ElementCData(Child);
      if (!(SkipEmpty && Text.isEmpty()))
        Entry->Resources.insert(Key, Text);
    }
    FLanguages.Add(std::move(Entry));
  }
}

// ---- Element helpers --------------------------------------------------------------

void TControlBase::SaveNameAndBounds(pugi::xml_node Element) const
{
  X::WriteText(Element, "Name", FName);
  X::WriteInteger(Element, "Top", FTop);
  X::WriteInteger(Element, "Left", FLeft);
  X::WriteInteger(Element, "Width", FWidth);
  X::WriteInteger(Element, "Height", FHeight);
}

void TControlBase::LoadNameAndBounds(const pugi::xml_node& Element, qint32 DefaultWidth, qint32 DefaultHeight)
{
  SetName(X::ReadText(Element, "Name"));
  SetTop(X::ReadInteger(Element, "Top", 10));
  SetLeft(X::ReadInteger(Element, "Left", 10));
  SetWidth(X::ReadInteger(Element, "Width", DefaultWidth));
  SetHeight(X::ReadInteger(Element, "Height", DefaultHeight));
}

// ---- Code-editor metadata -----------------------------------------------------------

void TControlBase::GetEditorJavaScriptMetadata(const QString& ViewCompletionPrefix, QString& ParentJSDeclarations,
                                               QJsonArray& ParentJSCompletions)
{
  if (!FJSEditorReuseMetadata) {
    FJSEditorCompletions = QJsonArray();
    if (EditorMetadataSource)
      EditorMetadataSource(*this, ViewCompletionPrefix, ParentJSDeclarations, FJSEditorCompletions);
    // Kept as it stands, with what the controls walked before this one added.
    FJSEditorDeclarations = ParentJSDeclarations;
    FJSEditorReuseMetadata = true;
  } else {
    ParentJSDeclarations = FJSEditorDeclarations;
  }
  for (const QJsonValue& Item : std::as_const(FJSEditorCompletions))
    ParentJSCompletions.append(Item);
}

// ---- Inspector helpers ----------------------------------------------------------------

void TControlBase::FillPropsInspectors(IPropsInspector& Inspector)
{
  Inspector.AddInspectorProps(PropertyCategory::Designtime, *this,
                              {QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Width"),
                               QStringLiteral("Height"), QStringLiteral("Locked")});
  const QStringList Runtime = RuntimeInspectorProps();
  if (!Runtime.isEmpty())
    Inspector.AddInspectorProps(PropertyCategory::Runtime, *this, Runtime);
}

QStringList TControlBase::RuntimeInspectorProps() const
{
  QStringList Names;
  for (const TPropertyInfo* Info : PublishedProperties())
    if (Info->Category == PropertyCategory::Runtime)
      Names.append(Info->Name);
  return Names;
}

const TControlBase::TStyleCategories& TControlBase::ContainerStyleCategories()
{
  static const TStyleCategories Categories = {
    {QStringLiteral("Animation"),
     {QStringLiteral("Animation"), QStringLiteral("AnimationDelay"), QStringLiteral("AnimationDuration"),
      QStringLiteral("AnimationDirection"), QStringLiteral("AnimationFillMode"),
      QStringLiteral("AnimationIterationCount"), QStringLiteral("AnimationName"), QStringLiteral("AnimationPlayState"),
      QStringLiteral("AnimationTimingFunction")}},
    {QStringLiteral("Color"), {QStringLiteral("Color"), QStringLiteral("Opacity")}},
    {QStringLiteral("Interface"), {QStringLiteral("Cursor")}},
    {QStringLiteral("Font"),
     {QStringLiteral("Font"), QStringLiteral("FontFamily"), QStringLiteral("FontSize"), QStringLiteral("FontStyle"),
      QStringLiteral("FontWeight")}},
    {QStringLiteral("Background"),
     {QStringLiteral("Background"), QStringLiteral("BackgroundColor"), QStringLiteral("BackgroundClip"),
      QStringLiteral("BackgroundSize"), QStringLiteral("BackgroundImage"), QStringLiteral("BackgroundRepeat"),
      QStringLiteral("BackgroundOrigin"), QStringLiteral("BackgroundPosition"),
      QStringLiteral("BackgroundAttachment")}},
    {QStringLiteral("Border"),
     {QStringLiteral("BorderBottom"),         QStringLiteral("BorderBottomColor"),
      QStringLiteral("BorderBottomStyle"),    QStringLiteral("BorderBottomWidth"),
      QStringLiteral("BorderBottomLeftRadius"), QStringLiteral("BorderColor"),
      QStringLiteral("BorderImage"),          QStringLiteral("BorderImageOutset"),
      QStringLiteral("BorderImageRepeat"),    QStringLiteral("BorderImageSlice"),
      QStringLiteral("BorderImageSource"),    QStringLiteral("BorderImageWidth"),
      QStringLiteral("BorderLeft"),           QStringLiteral("BorderLeftColor"),
      QStringLiteral("BorderLeftStyle"),      QStringLiteral("BorderLeftWidth"),
      QStringLiteral("BorderRadius"),         QStringLiteral("BorderRight"),
      QStringLiteral("BorderRightColor"),     QStringLiteral("BorderRightStyle"),
      QStringLiteral("BorderRightWidth"),     QStringLiteral("BorderStyle"),
      QStringLiteral("BorderTop"),            QStringLiteral("BorderTopColor"),
      QStringLiteral("BorderTopLeftRadius"),  QStringLiteral("BorderTopRightRadius"),
      QStringLiteral("BorderTopStyle"),       QStringLiteral("BorderTopWidth"),
      QStringLiteral("BorderWidth"),          QStringLiteral("Border"),
      QStringLiteral("BoxShadow"),            QStringLiteral("BoxDecorationBreak")}},
    {QStringLiteral("Box"),
     {QStringLiteral("Overflow"), QStringLiteral("OverflowX"), QStringLiteral("OverflowY"), QStringLiteral("Padding"),
      QStringLiteral("PaddingTop"), QStringLiteral("PaddingRight"), QStringLiteral("PaddingBottom"),
      QStringLiteral("PaddingLeft"), QStringLiteral("ZIndex")}},
    {QStringLiteral("Layout"),
     {QStringLiteral("Margin"), QStringLiteral("MarginTop"), QStringLiteral("MarginRight"),
      QStringLiteral("MarginBottom"), QStringLiteral("MarginLeft"), QStringLiteral("MaxHeight"),
      QStringLiteral("MaxWidth"), QStringLiteral("MinHeight"), QStringLiteral("MinWidth"),
      QStringLiteral("LineHeight")}},
  };
  return Categories;
}

int TControlBase::ImageIndexByControlRole(qint32 Role)
{
  for (const Shared::TAppControlDef& Def : Shared::TControlTypes::AppControlDefs())
    if (Def.Role == Role)
      return Def.ImageIndex;
  return -1;
}

void TControlBase::AddStyleCategories(IStyleInspectors& Inspectors, const TStyleCategories& Categories,
                                      TControlStyle& Normal, TControlStyle& Hover, TControlStyle& Focus)
{
  const QList<QPair<TStyleState, TControlStyle*>> States = {
    {TStyleState::Normal, &Normal}, {TStyleState::Hover, &Hover}, {TStyleState::Focus, &Focus}};
  for (const auto& State : States)
    for (const auto& Category : Categories)
      Inspectors.AddStyleCategory(State.first, Category.first, *State.second, Category.second);
}

void ForSelfAndInside(TControlBase* Control, const std::function<void(TControlBase*)>& Visit)
{
  Visit(Control);
  for (int I = 0; I < Control->ControlCount(); ++I)
    ForSelfAndInside(Control->Controls(I), Visit);
}

} // namespace Vantaro::Designtime
