// The control walks of a unit: acceptance, the script and tag walks by role,
// the control cache (the second level of the compiler's cache), the control
// styles, the common shape of script objects and the picture publishing.

#include "shared/controlscompiler.h"

#include "shared/compilercache.h"
#include "shared/compilermodule.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/controltypes.h"
#include "shared/i18nmodule.h"
#include "shared/publishedpictures.h"
#include "shared/scriptcheck.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"
#include "shared/unitscompiler.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>

namespace Vantaro::Shared {

namespace {
namespace OWN {


// The element names of the eight mouse handlers, in the order of the set.
struct TEventPair
{
  const char* Element;
  const char* EventName;
};
const TEventPair MouseEvents[] = {
  {"ClickEvent", "click"},           {"DblClickEvent", "dblclick"},       {"MouseUpEvent", "mouseup"},
  {"MouseDownEvent", "mousedown"},   {"MouseMoveEvent", "mousemove"},     {"MouseEnterEvent", "mouseenter"},
  {"MouseLeaveEvent", "mouseleave"}, {"ContextMenuEvent", "contextmenu"},
};
// The same set with the keyboard pair between dblclick and the rest.
const TEventPair KeyAndMouseEvents[] = {
  {"ClickEvent", "click"},           {"DblClickEvent", "dblclick"},     {"KeyUpEvent", "keyup"},
  {"KeyDownEvent", "keydown"},       {"MouseUpEvent", "mouseup"},       {"MouseDownEvent", "mousedown"},
  {"MouseMoveEvent", "mousemove"},   {"MouseEnterEvent", "mouseenter"}, {"MouseLeaveEvent", "mouseleave"},
  {"ContextMenuEvent", "contextmenu"},
};

// The let block that opens every handler written in full: the app's unit
// lists and `self`, the control's object found through its unit.
QString SelfLetBlock(bool IsFrame, bool IsDialog, const QString& ViewName, const QString& ControlName)
{
  const QLatin1String Owner = IsFrame    ? QLatin1String("frames")
                              : IsDialog ? QLatin1String("dialogs")
                                         : QLatin1String("views");
  // One expression, sized once: a cold compile writes this block for every
  // handler of every control.
  return CR + QLatin1String("              let") + CR + QLatin1String("                view = app._getCurrentView(),") +
         CR + QLatin1String("                views = app._getLoadedViews(),") + CR +
         QLatin1String("                frames = app._getLoadedFrames(),") + CR +
         QLatin1String("                dialogs = app._getLoadedDialogs(),") + CR +
         QLatin1String("                self = ") + Owner + QLatin1String("[\"") + ViewName + QLatin1String("\"].") +
         ControlName + QLatin1Char(';');
}

// The control walk generating a control on this thread: where the code of
// an event that does not parse is reported (units compile on several
// threads at once, each with a walk of its own).
thread_local TControlsCompiler* GeneratingControls = nullptr;

// Code, unless it does not parse as the body of the handler whose head
// (name and parameters) and compiler lines (its let block) are Head and
// Prelude: then the problem is reported and the handler gets no code, so
// that the app still loads.
QString CheckedHandlerCode(const QString& ControlName, const QString& EventName, const QString& Head,
                           const QString& Prelude, const QString& Code)
{
  if (TCompilerText::Trim(Code).isEmpty())
    return Code;
  const TScriptProblem Problem = TScriptCheck::FunctionBody(TScriptCheck::HeadParams(Head), Prelude, Code);
  if (Problem.IsEmpty())
    return Code;
  if (GeneratingControls)
    GeneratingControls->ReportEventCode(ControlName, EventName, Problem);
  return QString();
}

// The line after the let block of a handler written from an event element.
QString HandlerEventLine()
{
  return CR + QLatin1String("                self.event = event;");
}

// The roles a container's list never writes: the non-visual ones that have
// no generator inside a container.
bool IsNonVisualOutsideContainers(int Role)
{
  return Role == ControlRole::Http || Role == ControlRole::Timer || Role == ControlRole::Websocket ||
         Role == ControlRole::PluginNonVisual;
}

} // namespace OWN
} // namespace

// ---- The common shape ---------------------------------------------------------

TScriptObject::TScriptObject(const QString& Name, const QString& ViewName, bool IsFrame, bool IsDialog,
                             const char* LeadingMember)
    : FName(Name), FViewName(ViewName), FIsFrame(IsFrame), FIsDialog(IsDialog)
{
  FText = CR + QLatin1String("          ") + Name + QLatin1String(": {");
  if (LeadingMember)
    FText += CR + QLatin1String("            ") + QLatin1String(LeadingMember) + QLatin1Char(',');
  // The name is an identifier (checked before any walk), written as it is.
  const QString NameValue = IsFrame ? TStrUtils::GetControlRandomSuffix(Name) : Name;
  FText += CR + QLatin1String("            name: \"") + NameValue + QLatin1String("\",");
}

void TScriptObject::AddQuoted(const char* Member, const QString& Value)
{
  FText += CR + QLatin1String("            ") + QLatin1String(Member) + QLatin1String(": \"") +
           TControlsCompiler::QuoteText(Value) + QLatin1String("\",");
}

void TScriptObject::AddBoolean(const char* Member, bool Value)
{
  FText += CR + QLatin1String("            ") + QLatin1String(Member) +
           (Value ? QLatin1String(": true,") : QLatin1String(": false,"));
}

void TScriptObject::AddInteger(const char* Member, qint64 Value)
{
  FText += CR + QLatin1String("            ") + QLatin1String(Member) + QLatin1String(": ") + QString::number(Value) +
           QLatin1Char(',');
}

void TScriptObject::AddExpression(const char* Member, const QString& Expression)
{
  FText +=
    CR + QLatin1String("            ") + QLatin1String(Member) + QLatin1String(": ") + Expression + QLatin1Char(',');
}

void TScriptObject::AddClasses(const QString& Classes)
{
  if (FIsFrame)
    AddQuoted("classes", FViewName + QLatin1Char('-') + FName + QLatin1Char(' ') + Classes);
  else
    AddQuoted("classes", Classes);
}

void TScriptObject::AddEventMember()
{
  FText += CR + QLatin1String("            event: null,");
}

void TScriptObject::AddHandler(const pugi::xml_node& Node, const char* EventElement, const char* EventName)
{
  const QString Code = OWN::CheckedHandlerCode(
    FName, QLatin1String(EventName), QStringLiteral("(event)"),
    OWN::SelfLetBlock(FIsFrame, FIsDialog, FViewName, FName) + OWN::HandlerEventLine(), TControlsCompiler::ReadCode(Node, EventElement));
  FText += TControlsCompiler::GetControlEventHandler(FIsFrame, FIsDialog, FViewName, FName, Code,
                                                     QLatin1String(EventName));
}

void TScriptObject::AddMouseHandlers(const pugi::xml_node& Node)
{
  for (const OWN::TEventPair& Event : OWN::MouseEvents)
    AddHandler(Node, Event.Element, Event.EventName);
}

void TScriptObject::AddKeyAndMouseHandlers(const pugi::xml_node& Node)
{
  for (const OWN::TEventPair& Event : OWN::KeyAndMouseEvents)
    AddHandler(Node, Event.Element, Event.EventName);
}

void TScriptObject::AddText(const QString& Lines)
{
  FText += Lines;
}

void TScriptObject::AddInlineHandler(const QString& Head, const QString& Lines, const pugi::xml_node& Node,
                                     const char* EventElement)
{
  const QString Prelude = OWN::SelfLetBlock(FIsFrame, FIsDialog, FViewName, FName) + Lines;
  const QString Name = Head.trimmed().section(QLatin1Char('('), 0, 0);
  FText += Head;
  FText += Prelude;
  FText += CR + OWN::CheckedHandlerCode(FName, Name, Head, Prelude, TControlsCompiler::ReadCode(Node, EventElement));
  FText += CR + QLatin1String("            },");
}

QString TScriptObject::Finish(bool KeepLastComma)
{
  if (!KeepLastComma && FText.endsWith(QLatin1Char(',')))
    FText.chop(1);
  FText += CR + QLatin1String("          },");
  return FText;
}

QString TControlsCompiler::QuoteText(const QString& Value)
{
  return TCompilerText::EscapeJavascriptString(Value);
}

QString TControlsCompiler::GetControlEventHandler(bool IsFrame, bool IsDialog, const QString& ViewName,
                                                  const QString& ControlName, const QString& Code,
                                                  const QString& EventName)
{
  if (TCompilerText::Trim(Code).isEmpty())
    return CR + QLatin1String("            ") + EventName + QLatin1String("Handler() {},");

  QString Result = CR;
  Result += CR + QLatin1String("            ") + EventName + QLatin1String("Handler(event) {");
  Result += OWN::SelfLetBlock(IsFrame, IsDialog, ViewName, ControlName);
  Result += OWN::HandlerEventLine();
  Result += CR;
  Result += CR;
  Result += Code;
  Result += CR + QLatin1String("            },");
  return Result;
}

QString TControlsCompiler::OpeningTag(const char* Element, const QString& Name, const QString& FrameControlName,
                                      bool ValueBound)
{
  const QString Binding = FrameControlName.isEmpty() ? Name : FrameControlName + QLatin1String(".frameView.") + Name;
  QString Tag = QLatin1Char('<') + QLatin1String(Element);
  if (ValueBound)
    Tag += QLatin1String(" v-model=\"") + Binding + QLatin1String(".value\"");
  Tag += QLatin1String(" v-bind=\"") + Binding + QLatin1String("\">");
  return Tag;
}

QString TControlsCompiler::FormatPercent(double Value)
{
  if (!std::isfinite(Value) || std::fabs(Value) >= 1e15)
    return QString::number(std::isfinite(Value) ? Value : 0.0, 'f', 2);
  // 18 significant digits: d.ddddddddddddddddde<exponent>.
  char Buffer[64];
  const std::to_chars_result Converted =
    std::to_chars(Buffer, Buffer + sizeof(Buffer), std::fabs(Value), std::chars_format::scientific, 17);
  const std::string Text(Buffer, Converted.ptr);
  const size_t E = Text.find('e');
  const std::string Digits = Text.substr(0, 1) + Text.substr(2, E - 2);
  const int Exponent = std::stoi(Text.substr(E + 1));

  // Digit k of Digits weighs 10^(Exponent - k); the hundredths are the
  // digits up to k = Exponent + 2, and the next one decides the rounding.
  const int Kept = Exponent + 3;
  qint64 Hundredths = 0;
  if (Kept >= 0) {
    for (int K = 0; K < Kept && K < int(Digits.size()); ++K)
      Hundredths = Hundredths * 10 + (Digits[K] - '0');
    for (int K = int(Digits.size()); K < Kept; ++K)
      Hundredths *= 10;
    if (Kept < int(Digits.size()) && Digits[Kept] >= '5')
      ++Hundredths;
  }
  QString Result = (Value < 0 && Hundredths != 0) ? QStringLiteral("-") : QString();
  Result += QString::number(Hundredths / 100) + QLatin1Char('.') +
            QString::number(Hundredths % 100).rightJustified(2, QLatin1Char('0'));
  return Result;
}

// ---- Readers --------------------------------------------------------------------

QString TControlsCompiler::ReadText(const pugi::xml_node& Node, const char* Name, const QString& Default)
{
  return TCompilerXml::ReadText(Node, Name, Default);
}

QString TControlsCompiler::ReadCode(const pugi::xml_node& Node, const char* Name)
{
  return TCompilerXml::ReadCData(Node, Name, QString());
}

bool TControlsCompiler::ReadBoolean(const pugi::xml_node& Node, const char* Name, bool Default)
{
  const pugi::xml_node Element = Node.child(Name);
  if (!Element)
    return Default;
  const QString Text = TCompilerXml::CharacterData(Element);
  if (Text == QLatin1String("1") || Text == QLatin1String("true"))
    return true;
  if (Text == QLatin1String("0") || Text == QLatin1String("false"))
    return false;
  return Default;
}

int TControlsCompiler::ReadInteger(const pugi::xml_node& Node, const char* Name, int Default)
{
  return TCompilerXml::ReadInteger(Node, Name, Default);
}

int TControlsCompiler::ReadRole(const pugi::xml_node& Node)
{
  int Role = -1;
  TCompilerXml::ReadRole(Node, Role);
  return Role;
}

// ---- The role table ---------------------------------------------------------------

const TControlsCompiler::TRoleGenerators* TControlsCompiler::FindGenerators(int Role)
{
  using C = TControlsCompiler;
  using K = TElementKind;
  static const TRoleGenerators Table[] = {
    {ControlRole::Container, &C::GetContainerControlScript, "kov-container", K::Bound, nullptr, nullptr},
    {ControlRole::Frame, &C::GetFrameControlScript, nullptr, K::Bound, &C::AppendFrameControlTag, nullptr},
    {ControlRole::Label, &C::GetLabelControlScript, "kov-label", K::Bound, nullptr, nullptr},
    {ControlRole::Push, &C::GetPushControlScript, "kov-push-button", K::Bound, nullptr, nullptr},
    {ControlRole::ImagePush, &C::GetImagePushControlScript, "kov-image-push", K::Bound, nullptr, "Image"},
    {ControlRole::Http, &C::GetHttpControlScript, "kov-http", K::Bound, nullptr, nullptr},
    {ControlRole::Timer, &C::GetTimerControlScript, "kov-timer", K::Bound, nullptr, nullptr},
    {ControlRole::Websocket, &C::GetWebsocketControlScript, "kov-websocket", K::Bound, nullptr, nullptr},
    {ControlRole::Text, &C::GetTextInputControlScript, "kov-text-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::Number, &C::GetTextInputControlScript, "kov-number-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::Textarea, &C::GetTextareaControlScript, "kov-textarea-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::Switch, &C::GetSwitchControlScript, "kov-switch-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::Checkbox, &C::GetCheckboxControlScript, "kov-checkbox-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::Radio, &C::GetRadioControlScript, "kov-radio-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::Range, &C::GetRangeControlScript, "kov-range-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::Progress, &C::GetProgressControlScript, "kov-progress", K::ValueBound, nullptr, nullptr},
    {ControlRole::IFrame, &C::GetIFrameControlScript, "kov-iframe", K::Bound, nullptr, nullptr},
    {ControlRole::File, &C::GetFileControlScript, "kov-file-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::AudioPlayer, &C::GetAudioPlayerControlScript, "kov-audio", K::Bound, nullptr, nullptr},
    {ControlRole::VideoPlayer, &C::GetVideoPlayerControlScript, "kov-video", K::Bound, nullptr, "Poster"},
    {ControlRole::Select, &C::GetSelectControlScript, "kov-select-input", K::ValueBound, nullptr, nullptr},
    {ControlRole::MultiSelect, &C::GetMultiSelectControlScript, "kov-multi-select-input", K::ValueBound, nullptr,
     nullptr},
    {ControlRole::Table, &C::GetTableControlScript, nullptr, K::Bound, &C::AppendTableControlTag, nullptr},
    // The designer stores no Html for the navigation bar; a hand-written one
    // goes into the bar's element unchanged.
    {ControlRole::Navbar, &C::GetNavbarControlScript, "kov-navbar", K::WithHtml, nullptr, nullptr},
    // The html block: the user's own markup in the block's element, where its
    // template expressions read the view's data like any other part of the
    // view; its object has a container's members.
    {ControlRole::Html, &C::GetContainerControlScript, "kov-html", K::WithHtml, nullptr, nullptr},
    {ControlRole::Dropdown, &C::GetDropdownControlScript, "kov-dropdown", K::Bound, nullptr, nullptr},
    {ControlRole::Image, &C::GetImageControlScript, "kov-image", K::Bound, nullptr, "Url"},
    {ControlRole::Figure, &C::GetFigureControlScript, "kov-figure", K::Bound, nullptr, "Url"},
    {ControlRole::Carousel, &C::GetCarouselControlScript, "kov-carousel", K::Bound, nullptr, nullptr},
    {ControlRole::PluginVisual, &C::GetPluginControlScript, nullptr, K::Bound, &C::AppendPluginControlTag, nullptr},
    {ControlRole::PluginNonVisual, &C::GetPluginControlScript, nullptr, K::Bound,
     &C::AppendPluginNonVisualControlTag, nullptr},
  };
  // The nine text inputs share one generator; all but the number input have
  // the text input's element, and are listed under the first of them.
  const int Key = TControlTypes::IsTextInputControl(Role) && Role != ControlRole::Number ? ControlRole::Text : Role;
  for (const TRoleGenerators& Row : Table)
    if (Row.Role == Key)
      return &Row;
  return nullptr;
}

// ---- Acceptance -------------------------------------------------------------------

TControlsCompiler::TControlsCompiler(TCompilerModule& Module, const TFrameViews& Frames, TUnitStyles* Styles)
    : M(Module), FFrames(Frames), FStyles(Styles)
{
  if (M.FUnitLists)
    FUnitNames = std::shared_ptr<const TUnitNames>(M.FUnitLists, &M.FUnitLists->UnitNames);
}

const TUnitName* TControlsCompiler::UnitNamedLike(const QString& ControlName) const
{
  if (!FUnitNames)
    return nullptr;
  const auto Found = FUnitNames->constFind(TCompilerNames::ElementIdKey(ControlName));
  return Found == FUnitNames->cend() ? nullptr : &*Found;
}

void TControlsCompiler::ReportEventCode(const QString& ControlName, const QString& EventName,
                                        const TScriptProblem& Problem)
{
  FDoNotCache = true;
  ReportControl(Format(Translate(QStringLiteral("The \"%s\" event of the control \"%s\" in \"%s\" does not parse, "
                                                "line %d: %s. The event is left out.")),
                       {EventName, ControlName, FViewName, Problem.Line, Problem.Message}));
}

void TControlsCompiler::ReportControl(const QString& Msg)
{
  FUnitProblems = true;
  M.MarkFailed();
  M.DoError(Msg);
}

namespace {
namespace OWN {

// The names of every control inside Holder, depth first, for the message
// that says they are left out with it.
void CollectInsideNames(const pugi::xml_node& Holder, QStringList& Names)
{
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Holder, "Controls/Control")) {
    const QString Name = TCompilerXml::ReadText(Node, "Name");
    Names.append(Name.isEmpty() ? Translate(QStringLiteral("a control without a name"))
                                : QLatin1Char('"') + Name + QLatin1Char('"'));
    CollectInsideNames(Node, Names);
  }
}

// Problem, and when Node holds controls, which of them go with it: a
// control left out takes the controls inside it along, and each of them is
// named, never dropped without a word.
void LeaveOut(QStringList& Problems, const pugi::xml_node& Node, const QString& ViewName, const QString& Problem)
{
  Problems.append(Problem);
  QStringList Inside;
  CollectInsideNames(Node, Inside);
  if (Inside.isEmpty())
    return;
  const QString Name = TCompilerXml::ReadText(Node, "Name");
  const QString List = Inside.join(QLatin1String(", "));
  Problems.append(
    Name.isEmpty()
      ? Format(Translate(QStringLiteral("The controls inside a control without a name in \"%s\" are left out with "
                                        "it: %s.")),
               {ViewName, List})
      : Format(Translate(QStringLiteral("The controls inside \"%s\" in \"%s\" are left out with it: %s.")),
               {Name, ViewName, List}));
}

} // namespace OWN
} // namespace

TControlsCompiler::TAccepted TControlsCompiler::CollectAcceptedControls(const pugi::xml_node& ViewNode,
                                                                        const QString& ViewName, bool IsFrame,
                                                                        QStringList& Problems) const
{
  TAccepted Accepted;
  QSet<QString> Names;
  CollectAcceptedChildren(ViewNode, false, ViewName, IsFrame, Problems, Names, Accepted);
  return Accepted;
}

void TControlsCompiler::CollectAcceptedChildren(const pugi::xml_node& Parent, bool Nested, const QString& ViewName,
                                                bool IsFrame, QStringList& Problems, QSet<QString>& Names,
                                                TAccepted& Accepted) const
{
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Parent, "Controls/Control")) {
    const QString RoleText = TCompilerXml::ReadAttribute(Node, "Role", QString());
    int Role = -1;
    const bool RoleOk = TCompilerXml::ReadRole(Node, Role);
    const bool HoldsControls = !TCompilerXml::SelectNodes(Node, "Controls/Control").empty();
    // Designer notes are no part of the app; one holding controls (a
    // container given the note's role) is refused below with them.
    if (RoleOk && Role == ControlRole::Comment && !HoldsControls)
      continue;
    const QString Name = ReadText(Node, "Name");
    // Without a role or a name a control has no member, tag or style; a
    // container without a name is left out together with its children.
    // Whatever is left out is reported: the run must not end in success
    // with part of a view missing.
    if (Name.isEmpty()) {
      if (RoleOk && Role == ControlRole::Container)
        OWN::LeaveOut(Problems, Node, ViewName,
                 Format(Translate(QStringLiteral("A container without a name in \"%s\". The container is left out "
                                                 "together with the controls inside it.")),
                        {ViewName}));
      else
        OWN::LeaveOut(Problems, Node, ViewName,
                 Format(Translate(QStringLiteral("A control without a name in \"%s\" (role \"%s\"). The control is "
                                                 "left out.")),
                        {ViewName, RoleText}));
      continue;
    }
    if (!RoleOk) {
      OWN::LeaveOut(Problems, Node, ViewName,
               Format(Translate(QStringLiteral("Unknown control role \"%s\" of the control \"%s\" in \"%s\". The "
                                               "control is left out.")),
                      {RoleText, Name, ViewName}));
      continue;
    }
    if (Nested && OWN::IsNonVisualOutsideContainers(Role)) {
      OWN::LeaveOut(Problems, Node, ViewName,
               Format(Translate(QStringLiteral("The control \"%s\" in \"%s\" can't stand inside a container. The "
                                               "control is left out.")),
                      {Name, ViewName}));
      continue;
    }

    const QString Problem = TCompilerNames::ControlNameProblem(Name);
    if (!Problem.isEmpty()) {
      OWN::LeaveOut(Problems, Node, ViewName,
               Format(Translate(QStringLiteral("Invalid control name \"%s\" in \"%s\": %s. The control is left out.")),
                      {Name, ViewName, Translate(Problem)}));
      continue;
    }
    if (Names.contains(Name)) {
      OWN::LeaveOut(Problems, Node, ViewName,
               Format(Translate(QStringLiteral("Duplicate control name \"%s\" in \"%s\". The control is left out.")),
                      {Name, ViewName}));
      continue;
    }
    // The control is the one left out: the unit may be shown by code
    // anywhere in the app, the control is missed on its own unit only.
    if (const TUnitName* Unit = UnitNamedLike(Name)) {
      OWN::LeaveOut(Problems, Node, ViewName,
               Format(Translate(QStringLiteral("The control \"%s\" in \"%s\" bears the name of the %s \"%s\": a "
                                               "control and a view, frame or dialog of the app need names of their "
                                               "own. The control is left out.")),
                      {Name, ViewName, Translate(QLatin1String(Unit->Word)), Unit->Name}));
      continue;
    }
    Names.insert(Name);
    const qsizetype Excess =
      TCompilerNames::CacheNameExcess(TCompilerNames::TNameKind::Control, Name, M.FCacheNameMax, ViewName);
    if (Excess > 0) {
      const qsizetype Bytes = (ViewName + Name).toUtf8().size();
      OWN::LeaveOut(Problems, Node, ViewName,
                    Format(Role == ControlRole::Container
                             ? Translate(QStringLiteral("The names of \"%s\" and its container \"%s\" are too long "
                                                        "for the container's cache files: at most %d bytes in UTF-8 "
                                                        "together, and they have %d. The container is left out "
                                                        "together with the controls inside it."))
                             : Translate(QStringLiteral("The names of \"%s\" and its control \"%s\" are too long for "
                                                        "the control's cache files: at most %d bytes in UTF-8 "
                                                        "together, and they have %d. The control is left out.")),
                           {ViewName, Name, Bytes - Excess, Bytes}));
      continue;
    }
    if (IsFrame && TControlTypes::IsNonInsideFrameControl(Role)) {
      OWN::LeaveOut(Problems, Node, ViewName,
               Format(Translate(QStringLiteral(
                        "The control \"%s\" can't stand on the frame \"%s\". The control is left out.")),
                      {Name, ViewName}));
      continue;
    }
    // Only a container writes the controls it holds; a button, a label or a
    // note holding some (a container given another role) would lose them.
    // The designer keeps such an element unread, and it is refused here.
    if (HoldsControls && Role != ControlRole::Container) {
      OWN::LeaveOut(Problems, Node, ViewName,
               Format(Translate(QStringLiteral("The control \"%s\" in \"%s\" holds other controls, which only a "
                                               "container can. The control is left out.")),
                      {Name, ViewName}));
      continue;
    }
    if (!FindGenerators(Role)) {
      Problems.append(Format(Translate(QStringLiteral("Unknown control role \"%s\" of the control \"%s\" in "
                                                      "\"%s\". The control is left out.")),
                             {RoleText, Name, ViewName}));
      continue;
    }
    if (Role == ControlRole::PluginVisual || Role == ControlRole::PluginNonVisual) {
      const QString PluginProblem = PluginControlProblem(ReadText(Node, "ID"), Name, ViewName);
      if (!PluginProblem.isEmpty()) {
        Problems.append(PluginProblem);
        continue;
      }
    }
    if (Role == ControlRole::Frame) {
      const QString FrameView = ReadText(Node, "FrameView");
      // A frame control that names no frame has no member and no tag (a
      // button or a label given the frame's role comes here too, its text
      // and code with it): reported, never dropped without a word.
      if (FrameView.isEmpty()) {
        Problems.append(Format(Translate(QStringLiteral("The frame control \"%s\" in \"%s\" names no frame. "
                                                        "The control is left out.")),
                               {Name, ViewName}));
        continue;
      }
      // The control stays: its member then shows no frame (see
      // GetFrameControlScript), and the app still loads.
      if (!FrameIsKnown(FrameView))
        Problems.append(Format(Translate(QStringLiteral(
                                 "The frame control \"%s\" in \"%s\" shows \"%s\", which is not a frame of the app.")),
                               {Name, ViewName, FrameView}));
    }
    Accepted.insert(Node.internal_object());
    if (Role == ControlRole::Container)
      CollectAcceptedChildren(Node, true, ViewName, IsFrame, Problems, Names, Accepted);
  }
}

bool TControlsCompiler::RefsHaveProblems(const TUnitRefs& Refs) const
{
  for (const QString& Frame : Refs.Frames)
    if (Frame.isEmpty() || !FrameIsKnown(Frame))
      return true;
  for (const QString& Component : Refs.Components)
    if (!PluginControlProblem(Component, QString(), QString()).isEmpty())
      return true;
  for (const QString& Control : Refs.Controls)
    if (UnitNamedLike(Control))
      return true;
  return false;
}

// ---- The script walk ----------------------------------------------------------------

void TControlsCompiler::GetViewControlsScript(QString& Script, const pugi::xml_node& ViewNode, const QString& ViewName,
                                              bool IsFrame, bool IsDialog, const QByteArray& SourceKey)
{
  FViewNode = ViewNode;
  FViewName = ViewName;
  FSourceKey = SourceKey;
  FIsFrame = IsFrame;
  FIsDialog = IsDialog;
  FUnitProblems = false;
  QStringList Problems;
  FAccepted = CollectAcceptedControls(ViewNode, ViewName, IsFrame, Problems);
  for (const QString& Problem : Problems)
    ReportControl(Problem);
  FScript = &Script;
  WalkControlsScript(ViewNode);
  FScript = nullptr;
}

void TControlsCompiler::WalkControlsScript(const pugi::xml_node& Parent)
{
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Parent, "Controls/Control")) {
    if (!FAccepted.contains(Node.internal_object()))
      continue;
    const int Role = ReadRole(Node);
    const QString Name = ReadText(Node, "Name");
    const TRoleGenerators* Generators = FindGenerators(Role);
    const bool Visual = !TControlTypes::IsNonVisualControl(Role);
    M.DoStatusEx(Format(QStringLiteral("Preparing %s %s code"), {FViewName, Name}));

    const QString Cached = ReadControlCache(FViewName, Name);
    if (!Cached.isEmpty() && CachedScriptFits(Node, Role, Cached)) {
      *FScript += Cached;
      // The generator does not run, yet the app must show the pictures.
      if (Generators->Picture)
        PublishControlImage(ReadText(Node, Generators->Picture));
      if (Visual)
        GetControlStyle(Node);
      if (Role == ControlRole::Container)
        WalkControlsScript(Node);
      continue;
    }

    FDoNotCache = false;
    TControlsCompiler* const Outer = OWN::GeneratingControls;
    OWN::GeneratingControls = this;
    const QString Generated = (this->*Generators->Script)(Node, FViewName, FIsFrame, FIsDialog);
    OWN::GeneratingControls = Outer;
    *FScript += Generated;
    const QString CachePath = M.FCacheDir + TCompilerNames::ControlCacheFileName(FViewName, Name, "control.js");
    // An empty cache file counts as absent: such a control is generated again.
    const QString CacheText = FDoNotCache ? QString() : Generated;
    // The style first: GetControlStyle takes the cached rules only beside a
    // cached script, so a script written before it would let a regenerated
    // control keep rules left from an earlier compile.
    if (Visual)
      GetControlStyle(Node);
    TCompilerCache::WriteCacheFile(*M.FDoor, CachePath, CacheText, FSourceKey);
    if (Role == ControlRole::Container)
      WalkControlsScript(Node);
  }
}

QString TControlsCompiler::ReadControlCache(const QString& ViewName, const QString& ControlName)
{
  const QString Path = M.FCacheDir + TCompilerNames::ControlCacheFileName(ViewName, ControlName, "control.js");
  QString Text;
  TCompilerCache::ReadCacheFragment(*M.FDoor, Path, FSourceKey, Text);
  return Text;
}

bool TControlsCompiler::CachedScriptFits(const pugi::xml_node& Node, int Role, const QString& Cached) const
{
  // A frame control's text names its frame's constant: kept from a compile
  // in which the frame existed, it would stop app.js once the frame is gone.
  if (Role == ControlRole::Frame) {
    const QString FrameView = ReadText(Node, "FrameView");
    return FrameView.isEmpty() || FrameIsKnown(FrameView);
  }
  const TRoleGenerators* Generators = FindGenerators(Role);
  return !Generators || PictureNamesFit(Node, *Generators, Cached);
}

// ---- Styles -------------------------------------------------------------------------

void TControlsCompiler::GetControlStyle(const pugi::xml_node& ControlNode)
{
  const QString Name = ReadText(ControlNode, "Name");
  const int Role = ReadRole(ControlNode);
  if (Name.isEmpty() || Role == -1)
    return;
  int ParentWidth = M.FAppWidth;
  int ParentHeight = M.FAppHeight;
  M.DoStatusEx(Format(QStringLiteral("Preparing %s %s style"), {FViewName, Name}));

  const QString FixedPath = M.FCacheDir + TCompilerNames::ControlCacheFileName(FViewName, Name, "fixed.css");
  const QString ScaledPath = M.FCacheDir + TCompilerNames::ControlCacheFileName(FViewName, Name, "scaled.css");
  // Taken beside a script of the same key only: a regenerated control
  // writes its rules before its script (WalkControlsScript).
  const QString ScriptPath = M.FCacheDir + TCompilerNames::ControlCacheFileName(FViewName, Name, "control.js");
  QString CachedFixed;
  QString CachedScaled;
  QString CachedScript;
  if (TCompilerCache::ReadCacheFragment(*M.FDoor, ScriptPath, FSourceKey, CachedScript) &&
      TCompilerCache::ReadCacheFragment(*M.FDoor, FixedPath, FSourceKey, CachedFixed) &&
      TCompilerCache::ReadCacheFragment(*M.FDoor, ScaledPath, FSourceKey, CachedScaled)) {
    FStyles->Fixed += CachedFixed;
    FStyles->Scaled += CachedScaled;
    return;
  }

  if (FIsFrame) {
    ParentWidth = TCompilerXml::ReadInteger(FViewNode, "Width", 200);
    ParentHeight = TCompilerXml::ReadInteger(FViewNode, "Height", 200);
  }
  const int Top = ReadInteger(ControlNode, "Top", 10);
  const int Left = ReadInteger(ControlNode, "Left", 10);
  const int Width = ReadInteger(ControlNode, "Width", 200);
  const int Height = ReadInteger(ControlNode, "Height", 100);
  // A control is measured against its nearest container, on a frame too.
  const pugi::xml_node Holder = ControlNode.parent().parent();
  if (TControlTypes::IsContainerControl(ReadRole(Holder))) {
    ParentWidth = ReadInteger(Holder, "Width", 320);
    ParentHeight = ReadInteger(Holder, "Height", 480);
  }
  // A zero-sized parent (a project saved so) gives 0.00 rather than a
  // division without a result.
  auto Percent = [](int Value, int Of) { return FormatPercent(Of == 0 ? 0.0 : double(Value) / double(Of) * 100.0); };

  // Names are JavaScript identifiers, which may hold a '$' that a selector
  // must escape: unescaped, the browser drops the whole rule.
  const QString ViewName = TCompilerText::EscapeCssIdentifier(FViewName);
  const QString Prefix =
    FIsFrame ? Format(QStringLiteral(".%s-"), {ViewName}) : Format(QStringLiteral("#%s #"), {ViewName});
  const QString Control = TCompilerText::EscapeCssIdentifier(Name);
  QString Fixed;
  QString Scaled;
  if (!TControlTypes::IsVisualControlWithoutStyle(Role)) {
    Fixed = Format(QStringLiteral("\r%s%s { position: absolute; top: %dpx; left: %dpx; width: %dpx; height: %dpx; }"),
                   {Prefix, Control, Top, Left, Width, Height});
    Scaled = Format(QStringLiteral("\r%s%s { position: absolute; top: %s%%; left: %s%%; width: %s%%; height: %s%%; }"),
                    {Prefix, Control, Percent(Top, ParentHeight), Percent(Left, ParentWidth), Percent(Width, ParentWidth),
                     Percent(Height, ParentHeight)});
  }
  const QString NormalStyle = ReadText(ControlNode, "NormalStyle");
  if (!NormalStyle.isEmpty()) {
    const QString Rule = Format(QStringLiteral("\r%s%s {%s}"), {Prefix, Control, NormalStyle});
    Fixed += Rule;
    Scaled += Rule;
  }
  const QString HoverStyle = ReadText(ControlNode, "HoverStyle");
  if (!HoverStyle.isEmpty()) {
    const QString Rule = Format(QStringLiteral("\r%s%s:hover {%s}"), {Prefix, Control, HoverStyle});
    Fixed += Rule;
    Scaled += Rule;
  }
  const QString FocusStyle = ReadText(ControlNode, "FocusStyle");
  if (!FocusStyle.isEmpty()) {
    const QString Rule = Format(QStringLiteral("\r%s%s:focus {%s}"), {Prefix, Control, FocusStyle});
    Fixed += Rule;
    Scaled += Rule;
  }
  FStyles->Fixed += Fixed;
  FStyles->Scaled += Scaled;
  TCompilerCache::WriteCacheFile(*M.FDoor, FixedPath, Fixed, FSourceKey);
  TCompilerCache::WriteCacheFile(*M.FDoor, ScaledPath, Scaled, FSourceKey);
}

// ---- The tag walk -------------------------------------------------------------------

void TControlsCompiler::AppendViewControlTags(QString& Html, const pugi::xml_node& ViewNode)
{
  WalkControlTags(Html, ViewNode, FAccepted, QString());
}

void TControlsCompiler::WalkControlTags(QString& Html, const pugi::xml_node& Parent, const TAccepted& Accepted,
                                        const QString& FrameControlName)
{
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Parent, "Controls/Control")) {
    // A control without a role was reported and left out alone: the
    // controls after it keep their tags, as they keep their members.
    if (!Accepted.contains(Node.internal_object()))
      continue;
    const int Role = ReadRole(Node);
    const TRoleGenerators* Generators = FindGenerators(Role);
    if (!Generators->Element) {
      (this->*Generators->Tag)(Node, FrameControlName, Html);
      continue;
    }
    // Accepted controls have a name.
    Html += OpeningTag(Generators->Element, ReadText(Node, "Name"), FrameControlName,
                       Generators->Kind == TElementKind::ValueBound);
    if (Generators->Kind == TElementKind::WithHtml)
      Html += ReadCode(Node, "Html");
    if (Role == ControlRole::Container)
      WalkControlTags(Html, Node, Accepted, FrameControlName);
    Html += QLatin1String("</") + QLatin1String(Generators->Element) + QLatin1Char('>');
  }
}

// ---- Pictures -----------------------------------------------------------------------

QString TControlsCompiler::PublishControlImage(const QString& ImagePath)
{
  if (ImagePath.isEmpty())
    return ImagePath;
  // Relative paths are the project's: a file that happens to exist relative
  // to the compiling process's working folder is not the one meant.
  const QString Source = M.ResolveProjectPath(ImagePath);
  // Every existing picture of the run's units got its name before the unit
  // steps; a path without one names no file.
  const QString Name = M.FPictures ? M.FPictures->NameOf(Source) : QString();
  if (Name.isEmpty())
    return ImagePath;
  M.PublishPicture(Source, Name);
  return QLatin1String("app/images/") + Name;
}

void TControlsCompiler::PublishUnitImages(const TUnitRefs& Refs)
{
  for (const QString& Path : Refs.Pictures)
    PublishControlImage(Path);
}

QString TControlsCompiler::RenamedPictureReference(const QString& Path) const
{
  if (Path.isEmpty() || !M.FPictures)
    return QString();
  const QString Source = M.ResolveProjectPath(Path);
  if (!M.FPictures->Renamed(Source))
    return QString();
  return QLatin1Char('"') + QuoteText(QLatin1String("app/images/") + M.FPictures->NameOf(Source)) +
         QLatin1Char('"');
}

bool TControlsCompiler::PictureNamesFit(const pugi::xml_node& Node, const TRoleGenerators& Generators,
                                        const QString& Cached) const
{
  const QString Reference = Generators.Picture ? RenamedPictureReference(ReadText(Node, Generators.Picture)) : QString();
  return Reference.isEmpty() || Cached.contains(Reference);
}

bool TControlsCompiler::CachedPicturesFit(const TUnitRefs& Refs, const TCachedFragment& CachedScript) const
{
  for (const QString& Path : Refs.Pictures) {
    const QString Reference = RenamedPictureReference(Path);
    if (!Reference.isEmpty() && !CachedScript.Contains(Reference))
      return false;
  }
  return true;
}

// ---- What a unit takes from beyond its view file ------------------------------------

namespace {
namespace OWN {

const QString FramesKey = QStringLiteral("frames");
const QString ComponentsKey = QStringLiteral("components");
const QString PicturesKey = QStringLiteral("pictures");
const QString ControlsKey = QStringLiteral("controls");

} // namespace OWN
} // namespace

void TControlsCompiler::CollectRefs(const pugi::xml_node& Parent, TUnitRefs& Refs)
{
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Parent, "Controls/Control")) {
    const int Role = ReadRole(Node);
    // A designer note is no part of the app: its name takes no id.
    const QString Name = ReadText(Node, "Name");
    if (!Name.isEmpty() && Role != ControlRole::Comment)
      Refs.Controls.append(Name);
    if (Role == ControlRole::Frame)
      Refs.Frames.append(ReadText(Node, "FrameView"));
    else if (Role == ControlRole::PluginVisual || Role == ControlRole::PluginNonVisual)
      Refs.Components.append(ReadText(Node, "ID"));
    const TRoleGenerators* Generators = FindGenerators(Role);
    if (Generators && Generators->Picture && !Name.isEmpty()) {
      const QString Path = ReadText(Node, Generators->Picture);
      if (!Path.isEmpty())
        Refs.Pictures.append(Path);
    }
    if (Role == ControlRole::Container)
      CollectRefs(Node, Refs);
  }
}

TUnitRefs TUnitRefs::Of(const pugi::xml_node& ViewNode)
{
  TUnitRefs Refs;
  TControlsCompiler::CollectRefs(ViewNode, Refs);
  return Refs;
}

QString TUnitRefs::ToText() const
{
  QJsonObject Object;
  Object.insert(OWN::FramesKey, QJsonArray::fromStringList(Frames));
  Object.insert(OWN::ComponentsKey, QJsonArray::fromStringList(Components));
  Object.insert(OWN::PicturesKey, QJsonArray::fromStringList(Pictures));
  Object.insert(OWN::ControlsKey, QJsonArray::fromStringList(Controls));
  return QString::fromUtf8(QJsonDocument(Object).toJson(QJsonDocument::Compact));
}

bool TUnitRefs::FromText(const QString& Text, TUnitRefs& Refs)
{
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(Text.toUtf8(), &Error);
  if (Error.error != QJsonParseError::NoError || !Document.isObject())
    return false;
  const QJsonObject Object = Document.object();
  const auto Take = [&Object](const QString& Key, QStringList& List) {
    const QJsonValue Value = Object.value(Key);
    if (!Value.isArray())
      return false;
    List.clear();
    for (const QJsonValue& Item : Value.toArray()) {
      if (!Item.isString())
        return false;
      List.append(Item.toString());
    }
    return true;
  };
  return Take(OWN::FramesKey, Refs.Frames) && Take(OWN::ComponentsKey, Refs.Components) && Take(OWN::PicturesKey, Refs.Pictures) &&
         Take(OWN::ControlsKey, Refs.Controls);
}

} // namespace Vantaro::Shared
