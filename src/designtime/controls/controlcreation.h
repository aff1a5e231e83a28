#pragma once

#include "designtime/controls/controlbase.h"
#include "designtime/controls/controlnames.h"
#include "designtime/controls/controlsxml.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class TAppModule;
class TContainerControl;
class TViewControls;

// What the insert factory sets on a new control before it is placed, as a
// set of flags. The control's display text always starts as its name.
namespace InsertValue {
inline constexpr unsigned DisplayName = 0x01;    // display text := the name
inline constexpr unsigned DisplayBlank = 0x02;   // display text := " "
inline constexpr unsigned TextName = 0x04;       // Text := the name
inline constexpr unsigned CaptionName = 0x08;    // Caption := the name
inline constexpr unsigned ValueName = 0x10;      // Value := the name
inline constexpr unsigned ValueByInputRole = 0x20; // text inputs: Value by input role
inline constexpr unsigned FrameView = 0x40;      // FrameView := the frame picked in the frame picker
inline constexpr unsigned Render = 0x80;         // the look is refreshed (RenderHtml) afterwards
} // namespace InsertValue

// Where a controls text comes from. It decides what a paste does with what
// the program cannot read: text from outside is held to the rules of a
// paste, while the program's own text brings back whole what it holds.
enum class TPasteMode
{
  // Text from the clipboard that this program did not write.
  Clipboard,
  // Text this program itself wrote (its own copy or cut, unchanged).
  OwnText,
  // The text of a removal of this program, undone.
  Undo,
};

// One row of the role table: how a control of a role comes onto a view.
struct TControlRoleDef
{
  qint32 Role = 0;
  QString Control;   // "Push"
  QString ClassName; // "TPushButtonControl"
  // The word of generated names ("button"); empty for the plug-in roles,
  // whose word is the component's insert name.
  QString NameBase;
  // The generator of new names; null for the plug-in roles
  // (TControlNames::GetNewPluginControlName with the insert name).
  QString (TControlNames::*NameGenerator)() = nullptr;
  // A pasted element without "Name": this name (when free). Empty for the
  // container, which always gets a generated name, and for the plug-in
  // roles, which take the component's insert name.
  QString DefaultName;
  // A pasted element without "Width" / "Height" ("Top" and "Left" read 10).
  qint32 DefaultWidth = 200;
  qint32 DefaultHeight = 200;
  // The look is refreshed after a pasted element was read.
  bool RenderAfterXml = false;
  // InsertValue flags.
  unsigned InsertValues = 0;

  bool IsPlugin() const;
};

// What the insert factory needs from the designer around it.
struct TInsertContext
{
  // The app of the view: its frames are offered for a frame control.
  const TAppModule* App = nullptr;
  // Plug-in roles: the component to insert.
  QString CompID;
  // The frame picker: shown modally with FrameNames in the app's order and
  // the first one selected; true with FrameName set when the user chose one.
  // Null: the first frame is taken.
  std::function<bool(const QStringList& FrameNames, QString& FrameName)> PickFrame;
  // An information message for the user; null: not shown.
  std::function<void(const QString& Text)> ShowMessage;
  // The moment whose date and time a date or time input starts with;
  // invalid: now.
  QDateTime Now;
};

// Control creation by role: the role table shared by the three ways a
// control comes onto a view (reading its view file, pasting a controls
// clipboard text, inserting from the palette) and the factories of the
// last two. Roles whose classes are not written yet are kept by the raw
// keeper (TRawControl), so nothing a view file or a paste holds is lost.
class TControlCreation
{
public:
  TControlCreation() = delete;

  // Every role, in the role table's order; the text inputs one row each.
  static const QList<TControlRoleDef>& RoleTable();
  // The row of Role; null for a role the table does not have.
  static const TControlRoleDef* FindRole(qint32 Role);
  // True when Factory has a class for Role (else its controls are kept raw).
  static bool HasClass(qint32 Role, const TControlFactory& Factory = TControlFactory::Default());
  // Registers the control types of this library with Factory (the default
  // factory has them from the start; a factory of one's own calls this).
  static void RegisterControlClasses(TControlFactory& Factory);

  // ---- Reading a view file ------------------------------------------------------
  // Replaces Holder's controls by those of the "Controls" element of View
  // (the view file's "View" element), each read with its name by its
  // role's class.
  static void LoadViewControls(const pugi::xml_node& View, TViewControls& Holder,
                               const TControlFactory& Factory = TControlFactory::Default());

  // ---- The XML factory of a paste -----------------------------------------------
  // Adds the control of Element (a "Control" element of a controls clipboard
  // text) to Holder, inside Parent (null: onto the view), and returns it:
  //  - name: the element's "Name" (the role's default when absent or
  //    empty), or a generated one when a control of exactly that name is on
  //    the view (in containers too); containers always get a generated name;
  //  - position and size: "Top", "Left" (10 each), "Width", "Height" (the
  //    role's defaults), relative to the new parent;
  //  - display text: the element's "Text", else the name;
  //  - then the control reads the rest of its element (WithName false) and,
  //    when the table says so, refreshes its look.
  // A non-visual control always goes onto the view. A container's children
  // are not read here: the paste adds them with the container as Parent.
  // An element its role's class would not write back whole
  // (TControlsXml::ReadsWholeElement) comes back as a TRawControl.
  // What else happens to what the program cannot read depends on Mode:
  //  - Clipboard: an element without a usable role or of a role the table
  //    does not have, and a plug-in element without "ID", are passed over
  //    (null); a plug-in component the catalogue does not know throws
  //    Shared::ENotFoundError, a name that is not a valid identifier
  //    (Shared::TCompilerNames::IsIdentifier) Shared::EArgumentError, and
  //    nothing is added.
  //  - OwnText, Undo: what the view loader keeps unread is kept here too, so
  //    a deletion can be undone and a cut pasted back whole: an element
  //    without a usable role or of a role the table does not have comes back
  //    as a TRawControl (AddRawControlFromXML), a plug-in element whose
  //    component the catalogue does not know (or that has no "ID") as a
  //    plug-in control keeping its element; names are taken as they are.
  //    Never null. Undo besides lets a container keep the element's name
  //    when it is free (it brings back what was removed, under its own name).
  static TControlBase* AddControlFromXML(const pugi::xml_node& Element, TViewControls& Holder,
                                         TContainerControl* Parent, TControlNames& Names,
                                         const TControlFactory& Factory = TControlFactory::Default(),
                                         TPasteMode Mode = TPasteMode::Clipboard);

  // The element kept unread as a TRawControl in Parent (null: on the view):
  // its own name unless that is empty or taken, then a generated one; its
  // own position and size.
  static TControlBase* AddRawControlFromXML(const pugi::xml_node& Element, TViewControls& Holder,
                                            TContainerControl* Parent, TControlNames& Names);
  // The word of names generated for controls of no known class.
  static QString UnknownComponentNameBase();

  // ---- The insert factory ---------------------------------------------------------
  // A new control of Role chosen in the palette, named by the role's name
  // generator and given its first values, ready for the designer to place.
  // Null, with nothing named, when nothing is inserted: a role the table
  // does not have, a frame control in an app without frames (after the
  // message "There is no frames in this app. You can create one from the
  // Menu -> App -> New frame") or when the picker is cancelled, a plug-in
  // role without CompID. An unknown CompID throws Shared::ENotFoundError.
  static std::unique_ptr<TControlBase> NewControl(qint32 Role, const QRect& ViewRect, TControlNames& Names,
                                                  const TInsertContext& Context,
                                                  const TControlFactory& Factory = TControlFactory::Default());

  // The first Value of a new text input of InputRole (4001-4009) named Name.
  static QString InitialTextInputValue(qint32 InputRole, const QString& Name, const QDateTime& Now);

  // The names in use on a view for TControlNames: the view's own name,
  // every control's, inside containers too, and the names of every view,
  // frame and dialog of Holder's app.
  static QStringList NamesInUse(const TViewControls& Holder, const QString& ViewName);
};

} // namespace Vantaro::Designtime
