#pragma once

#include <QString>
#include <array>

#include "shared/graphicutils.h"

namespace Vantaro::Shared {

// Role numbers as the view files store them (attribute Role of a control
// node), named after the role table's Name column. They are part of the file
// format: never renumber one.
namespace ControlRole {
inline constexpr int Container = 1001;
inline constexpr int Frame = 1002;
inline constexpr int Html = 1003;
inline constexpr int Progress = 1004;
inline constexpr int IFrame = 1005;
inline constexpr int Table = 1006;
inline constexpr int Image = 1007;
inline constexpr int Figure = 1008;
inline constexpr int Carousel = 1009;
inline constexpr int Label = 1010;
inline constexpr int Navbar = 1011;
inline constexpr int VideoPlayer = 2005;
inline constexpr int AudioPlayer = 2006;
inline constexpr int Push = 3001;
inline constexpr int Dropdown = 3002;
inline constexpr int ImagePush = 3003;
inline constexpr int Text = 4001;
inline constexpr int Number = 4002;
inline constexpr int Password = 4003;
inline constexpr int Search = 4004;
inline constexpr int Email = 4005;
inline constexpr int Color = 4006;
inline constexpr int Phone = 4007;
inline constexpr int Date = 4008;
inline constexpr int Time = 4009;
inline constexpr int File = 5001;
inline constexpr int Select = 5002;
inline constexpr int MultiSelect = 5003;
inline constexpr int Textarea = 5004;
inline constexpr int Checkbox = 5005;
inline constexpr int Switch = 5006;
inline constexpr int Range = 5007;
inline constexpr int Radio = 5008;
inline constexpr int Http = 6001;
inline constexpr int Timer = 6002;
inline constexpr int Websocket = 6003;
inline constexpr int Comment = 7001;
// Outside the table: controls of plug-in components, whose names, pictures
// and sizes come from the plug-in catalogue.
inline constexpr int PluginVisual = 20000;
inline constexpr int PluginNonVisual = 20001;
} // namespace ControlRole

// One row of the control role table.
struct TAppControlDef
{
  int Role;
  QString Name;    // display name, also the palette's entry name
  int ImageIndex;  // picture in the environment's control image list
  int Category;    // palette group, 1 to 6 (see TControlTypes::CategoryCaption)
};

// The catalogue of control roles and the predicates that classify roles.
// Class operations only; no state, safe to call from anywhere.
class TControlTypes
{
public:
  static constexpr int AppControlDefCount = 37;

  TControlTypes() = delete;

  // The role table in its stored order. The order is significant: the palette
  // lists the rows in this order and creates each category group when its
  // first row is met (Buttons, Inputs, Multimedia, Additional, Non visuals,
  // Design). Image indexes 0..36 are each used exactly once.
  static const std::array<TAppControlDef, AppControlDefCount>& AppControlDefs();

  // The translated palette caption of a category (1 "Buttons" ... 6
  // "Multimedia"); empty for any other number.
  static QString CategoryCaption(int Category);

  // Name of the first row with this role; empty when none (plug-in roles too).
  static QString RoleToControlName(int Role);
  // HTML input type of a text-like input (4001..4009); empty for other roles.
  static QString RoleToInputType(int Role);
  // No role is a design-only control; kept because callers switch on it.
  static bool IsDesignControl(int Role);
  // 6001, 6002, 6003, 7001 and 20001.
  static bool IsNonVisualControl(int Role);
  // The roles that may not be placed on a frame's view: non-visuals and 1002.
  static bool IsNonInsideFrameControl(int Role);
  // 4001 to 4009.
  static bool IsTextInputControl(int Role);
  // Every text input but 4006 (Color) takes a readonly member.
  static bool TextInputAcceptReadOnly(int Role);
  // 1001 only.
  static bool IsContainerControl(int Role);
  // 1011 (Navbar) only: the one visual role that gets no generated box style.
  static bool IsVisualControlWithoutStyle(int Role);

  // Colours of a Bootstrap kind word, compared exactly and case-sensitively
  // ("Primary" is no kind and gets the light grey of unknown words).
  static TColor KindToBgColor(const QString& Kind);
  static TColor KindToFgColor(const QString& Kind);
};

} // namespace Vantaro::Shared
