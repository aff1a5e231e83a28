#pragma once

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class TControlStyle;
class TPublishedObject;

// ---- What the inspectors receive --------------------------------------------
// The model fills the environment's panels through these two small
// interfaces; the property and style panels implement them. A model object
// never reaches a widget.

// The edit style of one row of the plug-in property grid.
enum class TGridEditStyle {
  Text,    // free text
  PickList, // choose one of PickList; the cell cannot be typed into
  Ellipsis  // an ellipsis button opens the editor of the row's kind; the cell cannot be typed into
};

// One row of the key/value grid that plug-in controls fill.
struct TGridRow
{
  QString Key;
  QString Value;
  TGridEditStyle EditStyle = TGridEditStyle::Text;
  QStringList PickList;
  bool ReadOnly = false; // the cell cannot be typed into
  QString Kind;          // the plug-in property kind, lower case ("icon", "array", ...); empty for the fixed rows
};

// The property panel of the current app.
class IPropsInspector
{
public:
  virtual ~IPropsInspector() = default;
  // Adds an expanded category Category to the general inspector showing the
  // published properties of Object whose names match an entry of Props
  // (letter case ignored), in alphabetical order of the property names;
  // entries that match nothing add nothing. Each call adds a new category.
  virtual void AddInspectorProps(const QString& Category, TPublishedObject& Object, const QStringList& Props) = 0;
  // Appends one row to the plug-in controls' key/value grid.
  virtual void AddGridRow(const TGridRow& Row) = 0;
};

// The three state inspectors of the current app's style panel.
enum class TStyleState { Normal, Hover, Focus };

class IStyleInspectors
{
public:
  virtual ~IStyleInspectors() = default;
  // Adds, under the root of the State inspector, an expanded category
  // Category holding the named properties of Style in the order of Props.
  virtual void AddStyleCategory(TStyleState State, const QString& Category, TControlStyle& Style,
                                const QStringList& Props) = 0;
};

// ---- The three control interfaces -------------------------------------------

// Properties edited as long text or code.
class IEditableProps
{
public:
  virtual ~IEditableProps() = default;
  // Comma-separated names of the properties edited as long text or code
  // ("Html", "Rows,Header"); the designer offers one editor command per name,
  // in this order. Empty when none.
  virtual QString GetEditableProps() const = 0;
};

// Filling the property and style panels.
class IInspectControl
{
public:
  virtual ~IInspectControl() = default;
  virtual void FillPropsInspectors(IPropsInspector& Inspector) = 0;
  virtual void FillStyleInspectors(IStyleInspectors& Inspectors) = 0;
};

// The control element ("Control") of view files and of the clipboard text.
class IXMLControl
{
public:
  virtual ~IXMLControl() = default;
  // Appends the object's element to Parent (a "Controls" element, or the
  // clipboard text's root) with everything the object holds.
  virtual void SaveToXML(pugi::xml_node Parent) const = 0;
  // Reads Node, the object's own element. With WithName (a view file) the
  // name, position and size are read too; without (a paste) the caller has
  // set them already. Missing or malformed items read as their defaults:
  // loading never fails because of the element's content.
  virtual void LoadFromXML(const pugi::xml_node& Node, bool WithName) = 0;
};

} // namespace Vantaro::Designtime
