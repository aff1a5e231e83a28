#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>

namespace Vantaro::Shared {

class TCachedFragment;
class TCompilerModule;
struct TScriptProblem;

// Frame name -> the frame's View element, in its view file as the compile
// loaded it.
using TFrameViews = QHash<QString, pugi::xml_node>;

// The views, frames and dialogs a compile writes, by the key by which a
// control's name clashes with theirs (TCompilerNames::ElementIdKey): each
// unit's name and the word of its kind ("view", "frame", "dialog").
struct TUnitName
{
  QString Name;
  const char* Word = "view";
};
using TUnitNames = QHash<QString, TUnitName>;

// What a unit's compiled texts take from beyond its own view file: the frame
// each frame control shows, the plug-in component of each plug-in control,
// the picture each control shows (as the project holds its path), and the
// name of every control, which no unit of the app may bear, in document
// order, containers included. The unit cache keeps them beside the texts,
// so that a unit whose texts are current is checked against this compile's
// app without its view file being parsed.
struct TUnitRefs
{
  QStringList Frames;
  QStringList Components;
  QStringList Pictures;
  QStringList Controls;

  static TUnitRefs Of(const pugi::xml_node& ViewNode);
  QString ToText() const;
  // False when Text is not what ToText wrote.
  static bool FromText(const QString& Text, TUnitRefs& Refs);
};

// The style texts of the unit being compiled, which its controls' rules
// extend.
struct TUnitStyles
{
  QString Fixed;
  QString Scaled;
};

// The script object of one control in the shape every generator shares: the
// head "<name>: {", the name member, the role's members in the role's order,
// "event: null", the handler members, and the finish that drops one trailing
// comma and closes the object. Lines are separated by lone carriage returns.
class TScriptObject
{
public:
  // Writes the head and the name member; on a frame's view the name member
  // carries a random suffix, so that the same frame shown twice in a page
  // still gives every element an id of its own. LeadingMember, a fixed
  // member ("app: app"), stands between the two when given.
  TScriptObject(const QString& Name, const QString& ViewName, bool IsFrame, bool IsDialog,
                const char* LeadingMember = nullptr);

  // "<Member>: \"<Value>\"," with Value escaped by TControlsCompiler::QuoteText.
  void AddQuoted(const char* Member, const QString& Value);
  void AddBoolean(const char* Member, bool Value);
  void AddInteger(const char* Member, qint64 Value);
  // "<Member>: <Expression>," written as it is: for expressions the compiler
  // builds itself (a frame's constant, null), never for user text.
  void AddExpression(const char* Member, const QString& Expression);
  // The classes member; on a frame's view it starts with the class
  // "<frame>-<control>" that the frame's style rules select.
  void AddClasses(const QString& Classes);
  // The fixed member "event: null,".
  void AddEventMember();
  // One handler member from the code of the node's element EventElement.
  void AddHandler(const pugi::xml_node& Node, const char* EventElement, const char* EventName);
  // The mouse set: click, dblclick, mouseup, mousedown, mousemove,
  // mouseenter, mouseleave, contextmenu.
  void AddMouseHandlers(const pugi::xml_node& Node);
  // The mouse set with the keyboard pair (keyup, keydown) after dblclick:
  // the controls that take typed keys.
  void AddKeyAndMouseHandlers(const pugi::xml_node& Node);
  // Generated lines (methods, fixed members) appended as they are; each
  // begins with its carriage return and indentation. Never for user text.
  void AddText(const QString& Lines);
  // A handler written in full whatever its code: Head (its first line), the
  // let block that finds view, views, frames, dialogs and self, the role's
  // Lines, one carriage return and the code of the node's EventElement.
  void AddInlineHandler(const QString& Head, const QString& Lines, const pugi::xml_node& Node,
                        const char* EventElement);
  // The finished text; the comma after the last member is dropped unless
  // KeepLastComma (object literals allow it).
  QString Finish(bool KeepLastComma = false);

private:
  QString FText;
  QString FName;
  QString FViewName;
  bool FIsFrame;
  bool FIsDialog;
};

// The controls of one unit (view, dialog or frame): the walks over its
// control nodes that pick each control's generator pair by role, nest
// containers, style every visual control and keep each control's script
// object in a cache file of its own; and the generators of the roles built
// so far. A new role gets its Get<Kind>ControlScript (in a controls_<kind>.cpp
// of its own) and a row in the role table of controlscompiler.cpp naming its
// element, whose tag the walk writes; only a role whose tag holds more than
// its element has an Append<Kind>ControlTag of its own. A role without a row
// is reported and left out.
//
// Before its walks a unit's controls are checked once (the acceptance set):
// a control whose name could not stand in the script (not an identifier, a
// reserved word, a member its unit already has, a duplicate) or in the page
// (the name of a view, frame or dialog of the app), whose role has
// no generator, which cannot stand where it is, which holds controls without
// being a container, or whose plug-in component cannot be used is reported
// and left out of every walk together with the controls inside it, each of
// them named. So the member, the tag and the style of a control are always
// written together or not at all, and nothing is left out without a word.
class TControlsCompiler
{
public:
  // Frames: the frames of this compile that frame controls may show;
  // Styles: the unit's style texts, which GetViewControlsScript extends.
  TControlsCompiler(TCompilerModule& Module, const TFrameViews& Frames, TUnitStyles* Styles = nullptr);

  // Appends the script objects of the unit's controls to Script and their
  // style rules to the unit style texts of the module. Reports every control
  // it leaves out. ViewName is the unit's name; SourceKey the source key of
  // the unit's texts (TUnitsCompiler::UnitKey): a control's cache files of
  // another key are not used, and its new ones are written with it.
  void GetViewControlsScript(QString& Script, const pugi::xml_node& ViewNode, const QString& ViewName, bool IsFrame,
                             bool IsDialog, const QByteArray& SourceKey);
  // Appends the tags of the controls of the unit that the last
  // GetViewControlsScript walked to Html.
  void AppendViewControlTags(QString& Html, const pugi::xml_node& ViewNode);
  // Copies the pictures that the unit's controls show into the app, for a
  // unit taken from the cache, whose generators do not run.
  void PublishUnitImages(const TUnitRefs& Refs);
  // False when a control of the unit shows a picture whose name the cached
  // unit text CachedScript does not hold: a text cached before the picture
  // had to give up its file name to another one.
  bool CachedPicturesFit(const TUnitRefs& Refs, const TCachedFragment& CachedScript) const;
  // True when the unit's controls name a frame this compile does not have
  // or a plug-in component it cannot use, or one bears the name of a unit
  // of this compile: the unit's cached text was
  // written when all was well, and the unit is compiled again to say what.
  // Nothing else about its controls can have changed while its cached
  // text is current: that text was written from the view file as it is,
  // and only for a unit without problems.
  bool RefsHaveProblems(const TUnitRefs& Refs) const;
  // True when the last GetViewControlsScript reported a control: such a unit
  // is not cached, so the next compile reports it again.
  bool UnitHadProblems() const { return FUnitProblems; }
  // The code of the event EventName of the control ControlName of the unit
  // being walked does not parse: reported, the control and its unit not
  // cached, the run failed.
  void ReportEventCode(const QString& ControlName, const QString& EventName, const TScriptProblem& Problem);

  // ---- Shared by every generator ----
  // User text for the double quotes of a generated string: quotes as \x22 and
  // \x27, line breaks as escapes, and a backslash doubled unless it begins a
  // well-formed escape of the user's own (\n, \u00e9 ...), so no value can end
  // the literal, split it over two lines or make it an invalid escape.
  static QString QuoteText(const QString& Value);
  // One handler member: the short empty form for blank code, otherwise the
  // method that finds its control and runs the code.
  static QString GetControlEventHandler(bool IsFrame, bool IsDialog, const QString& ViewName,
                                        const QString& ControlName, const QString& Code, const QString& EventName);
  // The opening tag of a role's element bound to the control's script object
  // (through the frame control when FrameControlName is given).
  static QString OpeningTag(const char* Element, const QString& Name, const QString& FrameControlName, bool ValueBound);
  // A percentage with two decimals and "." whatever the locale; the decimal
  // expansion of Value to 18 significant digits decides the last digit, a
  // half going away from zero (0.125 gives "0.13").
  static QString FormatPercent(double Value);

  // The lines of a list (one item per line feed, each trimmed, empty lines
  // skipped) as the quoted items of a JavaScript array, without the brackets.
  static QString LineListItems(const QString& Lines);

  // The readers of a control node: trimmed element text (Default only when
  // the element is absent), the element's first CDATA section as it is, the
  // exact untrimmed texts "1"/"true" and "0"/"false", a decimal integer, and
  // the attribute Role (-1 when absent or not a number).
  static QString ReadText(const pugi::xml_node& Node, const char* Name, const QString& Default = QString());
  static QString ReadCode(const pugi::xml_node& Node, const char* Name);
  static bool ReadBoolean(const pugi::xml_node& Node, const char* Name, bool Default);
  static int ReadInteger(const pugi::xml_node& Node, const char* Name, int Default);
  static int ReadRole(const pugi::xml_node& Node);

  // Turns an image path of the project into the app's reference to it: an
  // existing file (absolute, or relative to the project file's folder) is
  // copied into www/app/images/ when missing there or changed, and
  // "app/images/<its published name>" is returned (TPublishedPictures);
  // anything else comes back unchanged.
  QString PublishControlImage(const QString& ImagePath);

private:
  using TScriptGenerator = QString (TControlsCompiler::*)(const pugi::xml_node&, const QString&, bool, bool);
  using TTagGenerator = void (TControlsCompiler::*)(const pugi::xml_node&, const QString&, QString&);
  // What the element of a role's tag holds besides its binding to the
  // control's object: nothing, the v-model binding of the object's value, or
  // the control's own markup (its Html code, unchanged).
  enum class TElementKind { Bound, ValueBound, WithHtml };
  struct TRoleGenerators
  {
    int Role;
    TScriptGenerator Script;
    // The role's element: the tag is its opening tag, what Kind adds, (a
    // container's children) and its closing tag. Null for a role whose tag
    // generator (Tag) writes the whole tag itself.
    const char* Element;
    TElementKind Kind;
    TTagGenerator Tag;
    // The element holding the path of the control's picture, which is
    // published also when the script comes from the cache. Null for roles
    // without a picture.
    const char* Picture;
  };
  static const TRoleGenerators* FindGenerators(int Role);
  friend struct TUnitRefs;
  // TUnitRefs::Of of the controls below Parent, appended to Refs.
  static void CollectRefs(const pugi::xml_node& Parent, TUnitRefs& Refs);

  // Node identities (pugi's internal pointers) of the controls the walks write.
  using TAccepted = QSet<const void*>;
  // Checks the controls of a unit (document order, containers included);
  // Problems receives one message for each control that is left out or
  // will not work as designed.
  TAccepted CollectAcceptedControls(const pugi::xml_node& ViewNode, const QString& ViewName, bool IsFrame,
                                    QStringList& Problems) const;
  void CollectAcceptedChildren(const pugi::xml_node& Parent, bool Nested, const QString& ViewName, bool IsFrame,
                               QStringList& Problems, QSet<QString>& Names, TAccepted& Accepted) const;
  // Reports Msg (a problem with a control) and flags the unit.
  void ReportControl(const QString& Msg);

  // The script walk of a list of controls (the unit's or a container's).
  void WalkControlsScript(const pugi::xml_node& Parent);
  // The tag walk of a list of controls, appending to Html.
  void WalkControlTags(QString& Html, const pugi::xml_node& Parent, const TAccepted& Accepted,
                       const QString& FrameControlName);
  // "<view>-<control>_control.js", or "" when missing or empty.
  QString ReadControlCache(const QString& ViewName, const QString& ControlName);
  // Whether a cached script object still fits this compile.
  bool CachedScriptFits(const pugi::xml_node& Node, int Role, const QString& Cached) const;
  // Appends the control's fixed and scaled rules to the unit styles, from
  // the cache or computed and then cached.
  void GetControlStyle(const pugi::xml_node& ControlNode);
  // False when a picture of the control goes by a name that Cached lacks.
  bool PictureNamesFit(const pugi::xml_node& Node, const TRoleGenerators& Generators, const QString& Cached) const;
  // The reference to the picture at Path (as the project holds it), quoted
  // as the script writes it, when the picture was renamed; empty otherwise.
  // Only a renamed picture can be missing from a cached text, as a picture
  // keeps its file name until another picture file of that name comes.
  QString RenamedPictureReference(const QString& Path) const;
  bool FrameIsKnown(const QString& FrameName) const { return FFrames.contains(FrameName); }
  // The unit of this compile whose name a control named ControlName would
  // bear (TCompilerNames::ElementIdKey); null when none does.
  const TUnitName* UnitNamedLike(const QString& ControlName) const;

  // ---- Generators (controls_*.cpp) ----
  QString GetContainerControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetFrameControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  void AppendFrameControlTag(const pugi::xml_node& Node, const QString& FrameControlName, QString& Html);
  QString GetPushControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetImagePushControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetLabelControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  // ---- Non-visual controls, text inputs, checks, range, progress and inline
  // frame (controls_nonvisual, _textinputs, _checks, _progress) ----
  QString GetHttpControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetTimerControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetWebsocketControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                    bool IsDialog);
  QString GetTextInputControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                    bool IsDialog);
  QString GetTextareaControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetSwitchControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetCheckboxControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetRadioControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetRangeControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetProgressControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetIFrameControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  // The text of a member written as a bare number (a range's bounds, a number
  // input's value): the trimmed element text when it is a decimal number,
  // otherwise Default. Any other text would stand in the script as code.
  static QString ReadNumber(const pugi::xml_node& Node, const char* Name, const QString& Default);
  // ---- end of the inputs block ----
  // Plug-in controls (controls_plugin.cpp): one script generator for both roles.
  // Why the plug-in control Node cannot be written, or "" when it can.
  QString PluginControlProblem(const QString& ID, const QString& Name, const QString& ViewName) const;
  QString GetPluginControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  void AppendPluginControlTag(const pugi::xml_node& Node, const QString& FrameControlName, QString& Html);
  void AppendPluginNonVisualControlTag(const pugi::xml_node& Node, const QString& FrameControlName, QString& Html);
  // Inputs, lists, media, pictures and navigation (controls_fileinput,
  // _media, _lists, _table, _navbar, _dropdown, _images, _carousel).
  QString GetFileControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetAudioPlayerControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                      bool IsDialog);
  QString GetVideoPlayerControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                      bool IsDialog);
  QString GetSelectControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetMultiSelectControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                      bool IsDialog);
  QString GetTableControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  void AppendTableControlTag(const pugi::xml_node& Node, const QString& FrameControlName, QString& Html);
  QString GetNavbarControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetDropdownControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetImageControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetFigureControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  QString GetCarouselControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog);
  // The JSON array of a list-valued member (navigation and dropdown items,
  // media and carousel sources) as the expression its member holds: the
  // element's text when it is a JSON array, "[]" when empty. Anything else
  // would stop the whole app script: reported, and written as "[]".
  QString ReadJsonList(const pugi::xml_node& Node, const char* Element);
  // LineListItems of the element's code.
  static QString ReadLineList(const pugi::xml_node& Node, const char* Element);

  TCompilerModule& M;
  TFrameViews FFrames;
  TUnitStyles* FStyles;
  // The units of the compile (the module's, kept while the unit steps
  // run); null outside them.
  std::shared_ptr<const TUnitNames> FUnitNames;

  // The unit being walked.
  pugi::xml_node FViewNode;
  QString FViewName;
  // See GetViewControlsScript.
  QByteArray FSourceKey;
  bool FIsFrame = false;
  bool FIsDialog = false;
  QString* FScript = nullptr;
  TAccepted FAccepted;
  bool FUnitProblems = false;
  // Set by a generator whose text must not be reused by the next compile.
  bool FDoNotCache = false;
};

} // namespace Vantaro::Shared
