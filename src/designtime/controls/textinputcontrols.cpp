#include "designtime/controls/textinputcontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

// The seventeen events of both classes, in element order.
template <class C>
const QList<TEventElement<C>>& InputEvents()
{
  static const QList<TEventElement<C>> Events = {
    {"InputEvent", &C::EventOnInput},           {"ChangeEvent", &C::EventOnChange},
    {"CutEvent", &C::EventOnCut},               {"CopyEvent", &C::EventOnCopy},
    {"PasteEvent", &C::EventOnPaste},           {"BlurEvent", &C::EventOnBlur},
    {"FocusEvent", &C::EventOnFocus},           {"KeyUpEvent", &C::EventOnKeyUp},
    {"KeyDownEvent", &C::EventOnKeyDown},       {"ClickEvent", &C::EventOnClick},
    {"DblClickEvent", &C::EventOnDblClick},     {"MouseUpEvent", &C::EventOnMouseUp},
    {"MouseMoveEvent", &C::EventOnMouseMove},   {"MouseDownEvent", &C::EventOnMouseDown},
    {"MouseEnterEvent", &C::EventOnMouseEnter}, {"MouseLeaveEvent", &C::EventOnMouseLeave},
    {"ContextMenuEvent", &C::EventOnContextMenu}};
  return Events;
}

// The published events up to the mouse ones, which the two classes order
// differently.
template <class C>
QList<TPropertyInfo> PublishedKeyEvents()
{
  return {Published::Event<C>("EventOnInput", &C::EventOnInput),
          Published::Event<C>("EventOnChange", &C::EventOnChange),
          Published::Event<C>("EventOnFocus", &C::EventOnFocus),
          Published::Event<C>("EventOnBlur", &C::EventOnBlur),
          Published::Event<C>("EventOnCopy", &C::EventOnCopy),
          Published::Event<C>("EventOnCut", &C::EventOnCut),
          Published::Event<C>("EventOnPaste", &C::EventOnPaste),
          Published::Event<C>("EventOnKeyUp", &C::EventOnKeyUp),
          Published::Event<C>("EventOnKeyDown", &C::EventOnKeyDown),
          Published::Event<C>("EventOnClick", &C::EventOnClick),
          Published::Event<C>("EventOnDblClick", &C::EventOnDblClick),
          Published::Event<C>("EventOnMouseUp", &C::EventOnMouseUp)};
}

template <class C>
QString TranslatableValue(const C& Control, const QString& PropName)
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Control.Title);
  if (PropName == QLatin1String("placeholder"))
    return JavascriptString(Control.PlaceHolder());
  return QString();
}

// The box of both classes: the role's icon in a one-pixel frame.
void SetInputBox(TControlLook& Look, qint32 ControlRole)
{
  Look.ImageIndex = TControlBase::ImageIndexByControlRole(ControlRole);
  Look.Bevels = {FrameBevel(Shared::clBtnShadow)};
}

// Font size by Size; the value, or the name while it is empty, as caption.
void PaintInputCaption(TControlLook& Look, const QString& Size, const QString& Value, const QString& Name)
{
  if (const int FontSize = InputFontSize(Size))
    Look.FontSize = FontSize;
  Look.Caption = Value.isEmpty() ? Name : Value;
}

} // namespace OWN
} // namespace

// ---- TTextInputControl ------------------------------------------------------------------------

TTextInputControl::TTextInputControl(const QRect& ViewRect, qint32 InputRole) : TVisualControl(ViewRect)
{
  SetRole(InputRole);
  // The value first, then the redraw: later changes of Size redraw.
  FSize.SetValue(QStringLiteral("sm"));
  FSize.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  // The box follows the alignment chosen in the style inspector at once.
  NormalStyle().TextAlign.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  LookRef().CaptionLayout = TLookVertical::Center;
  OWN::SetInputBox(LookRef(), InputRole);
  RenderHtml();
}

TTextInputControl::~TTextInputControl()
{
  // The style belongs to the base, which outlives this part of the object:
  // a change from there must not reach a control that is gone.
  NormalStyle().TextAlign.OnSelectedChange = nullptr;
}

const TClassInfo& TTextInputControl::StaticClassInfo()
{
  using C = TTextInputControl;
  static const TClassInfo Info("TTextInputControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = OWN::PublishedKeyEvents<C>();
    Properties += {
      Published::Event<C>("EventOnMouseDown", &C::EventOnMouseDown),
      Published::Event<C>("EventOnMouseMove", &C::EventOnMouseMove),
      Published::Event<C>("EventOnMouseEnter", &C::EventOnMouseEnter),
      Published::Event<C>("EventOnMouseLeave", &C::EventOnMouseLeave),
      Published::Event<C>("EventOnContextMenu", &C::EventOnContextMenu),
      Real<C>("Min", OWN::Runtime, &C::Min),
      Real<C>("Max", OWN::Runtime, &C::Max),
      Real<C>("Step", OWN::Runtime, &C::Step),
      Published::Boolean<C>("Pilled", OWN::Runtime, &C::Pilled),
      Published::List<C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &C::FSize),
      Published::Integer<C>("TabIndex", OWN::Runtime, &C::TabIndex),
      Published::Boolean<C>("ReadOnly", OWN::Runtime, &C::ReadOnly),
      Published::Text<C>("Value", "TStringProperty", OWN::Runtime, &C::Value, &C::SetValue),
      Published::Text<C>("PlaceHolder", "TStringProperty", OWN::Runtime, &C::PlaceHolder, &C::SetPlaceHolder),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
    };
    return Properties;
  }());
  return Info;
}

bool TTextInputControl::HasReadOnly() const
{
  return Shared::TControlTypes::TextInputAcceptReadOnly(Role());
}

bool TTextInputControl::HasRange() const
{
  return Role() == Role::Number;
}

void TTextInputControl::SetValue(const QString& Value)
{
  if (FValue == Value)
    return;
  FValue = Value;
  RenderHtml();
}

void TTextInputControl::SetPlaceHolder(const QString& Value)
{
  if (FPlaceHolder == Value)
    return;
  FPlaceHolder = Value;
  RenderHtml();
}

void TTextInputControl::RenderHtml()
{
  TControlLook& Look = LookRef();
  const QString& Align = NormalStyle().TextAlign.Value();
  if (Align == QLatin1String("center"))
    Look.CaptionAlignment = TLookHorizontal::Center;
  else if (Align == QLatin1String("right"))
    Look.CaptionAlignment = TLookHorizontal::Right;
  else
    Look.CaptionAlignment = TLookHorizontal::Left;
  OWN::PaintInputCaption(Look, FSize.Value(), FValue, Name());
  LookChanged();
}

void TTextInputControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TTextInputControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title"), QStringLiteral("placeholder")};
}

QString TTextInputControl::GetTranslatablePropValue(const QString& PropName) const
{
  return OWN::TranslatableValue(*this, PropName);
}

QStringList TTextInputControl::RuntimeInspectorProps() const
{
  QStringList Names = {QStringLiteral("Name"),    QStringLiteral("Size"),   QStringLiteral("TabIndex"),
                       QStringLiteral("Value"),   QStringLiteral("PlaceHolder"), QStringLiteral("Classes"),
                       QStringLiteral("Hidden"),  QStringLiteral("Disabled"), QStringLiteral("Pilled")};
  if (HasRange())
    Names << QStringLiteral("Min") << QStringLiteral("Max") << QStringLiteral("Step");
  if (HasReadOnly())
    Names << QStringLiteral("ReadOnly");
  return Names;
}

void TTextInputControl::SaveOwnToXML(pugi::xml_node Element) const
{
  if (HasReadOnly())
    X::WriteBooleanIfNot(Element, "ReadOnly", ReadOnly, false);
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("sm"));
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  X::WriteTextIfNotEmpty(Element, "Value", FValue);
  if (HasRange()) {
    WriteRealIfNot(Element, "Min", Min, 0);
    WriteRealIfNot(Element, "Max", Max, 100);
    WriteRealIfNot(Element, "Step", Step, 1);
  }
  X::WriteTextIfNotEmpty(Element, "PlaceHolder", FPlaceHolder);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteBooleanIfNot(Element, "Pilled", Pilled, false);
  SaveEvents(Element, *this, OWN::InputEvents<TTextInputControl>());
}

void TTextInputControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  // Stored without the setter: the designer redraws once after loading.
  FValue = X::ReadText(Element, "Value");
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("sm")));
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  FPlaceHolder = X::ReadText(Element, "PlaceHolder");
  if (HasReadOnly())
    ReadOnly = X::ReadControlBoolean(Element, "ReadOnly", false);
  if (HasRange()) {
    Min = X::ReadReal(Element, "Min", 0);
    Max = X::ReadReal(Element, "Max", 100);
    Step = X::ReadReal(Element, "Step", 1);
  }
  Title = X::ReadText(Element, "Title");
  Pilled = X::ReadControlBoolean(Element, "Pilled", false);
  LoadEvents(Element, *this, OWN::InputEvents<TTextInputControl>());
}

// ---- TTextareaInputControl ----------------------------------------------------------------------

TTextareaInputControl::TTextareaInputControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::Textarea);
  FSize.SetValue(QStringLiteral("sm"));
  FSize.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  OWN::SetInputBox(LookRef(), Role::Textarea);
  RenderHtml();
}

TTextareaInputControl::~TTextareaInputControl() = default;

const TClassInfo& TTextareaInputControl::StaticClassInfo()
{
  using C = TTextareaInputControl;
  static const TClassInfo Info("TTextareaInputControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = OWN::PublishedKeyEvents<C>();
    Properties += {
      Published::Event<C>("EventOnMouseMove", &C::EventOnMouseMove),
      Published::Event<C>("EventOnMouseDown", &C::EventOnMouseDown),
      Published::Event<C>("EventOnMouseEnter", &C::EventOnMouseEnter),
      Published::Event<C>("EventOnMouseLeave", &C::EventOnMouseLeave),
      Published::Event<C>("EventOnContextMenu", &C::EventOnContextMenu),
      Published::List<C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &C::FSize),
      Published::Integer<C>("TabIndex", OWN::Runtime, &C::TabIndex),
      Published::Boolean<C>("ReadOnly", OWN::Runtime, &C::ReadOnly),
      Published::Text<C>("Value", "TMultilineTextProperty", OWN::Runtime, &C::Value, &C::SetValue),
      Published::Text<C>("PlaceHolder", "TStringProperty", OWN::Runtime, &C::PlaceHolder, &C::SetPlaceHolder),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
    };
    return Properties;
  }());
  return Info;
}

void TTextareaInputControl::SetValue(const QString& Value)
{
  if (FValue == Value)
    return;
  FValue = Value;
  RenderHtml();
}

void TTextareaInputControl::SetPlaceHolder(const QString& Value)
{
  if (FPlaceHolder == Value)
    return;
  FPlaceHolder = Value;
  RenderHtml();
}

void TTextareaInputControl::RenderHtml()
{
  OWN::PaintInputCaption(LookRef(), FSize.Value(), FValue, Name());
  LookChanged();
}

void TTextareaInputControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TTextareaInputControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title"), QStringLiteral("placeholder")};
}

QString TTextareaInputControl::GetTranslatablePropValue(const QString& PropName) const
{
  return OWN::TranslatableValue(*this, PropName);
}

QStringList TTextareaInputControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"),    QStringLiteral("Size"),   QStringLiteral("TabIndex"),
          QStringLiteral("Value"),   QStringLiteral("PlaceHolder"), QStringLiteral("Classes"),
          QStringLiteral("Hidden"),  QStringLiteral("Disabled"), QStringLiteral("ReadOnly"),
          QStringLiteral("Title")};
}

void TTextareaInputControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteBooleanIfNot(Element, "ReadOnly", ReadOnly, false);
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("sm"));
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  X::WriteTextIfNotEmpty(Element, "Value", FValue);
  X::WriteTextIfNotEmpty(Element, "PlaceHolder", FPlaceHolder);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, OWN::InputEvents<TTextareaInputControl>());
}

void TTextareaInputControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  FValue = X::ReadText(Element, "Value");
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("sm")));
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  FPlaceHolder = X::ReadText(Element, "PlaceHolder");
  ReadOnly = X::ReadControlBoolean(Element, "ReadOnly", false);
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::InputEvents<TTextareaInputControl>());
}

} // namespace Vantaro::Designtime
