#pragma once

#include "designtime/controls/stringsproperty.h"

#include <QList>
#include <QString>

namespace Vantaro::Designtime {

class TControlStyle;

enum class TStylePropertyKind {
  Text,     // plain text, edited as text
  Color,    // an HTML colour text, edited with a colour choice
  ValueList // an owned value list; the declaration value is its Value
};

// One property of the style: its name, its CSS declaration name and kind.
struct TStylePropertyInfo
{
  const char* Name;        // "BackgroundColor"
  const char* Declaration; // "background-color"
  TStylePropertyKind Kind;
  QString TControlStyle::*Text;              // text and colour properties
  TStringsProperty& (*List)(TControlStyle&); // value-list properties
};

// The CSS declarations of one state (normal, hover, focus) of a control, a
// view, frame or dialog, or the app. An empty or blank property is not set.
// Values are not checked against CSS: the compiler copies the text form into
// the generated style sheets as it stands.
//
// The text form (GetAsString / SetFromString) is a stored format, in view
// files, the clipboard and the project file: declarations in the fixed order
// of Properties(), each as "name: value; ".
class TControlStyle
{
public:
  TControlStyle() = default;
  // Owners bind the value lists' events to themselves; a copy would carry
  // those bindings, so styles are not copied.
  TControlStyle(const TControlStyle&) = delete;
  TControlStyle& operator=(const TControlStyle&) = delete;

  QString Color; // color (colour)
  QString Opacity; // opacity
  TCursorProperty Cursor; // cursor
  QString Font; // font
  TFontFamilyProperty FontFamily; // font-family
  QString FontSize; // font-size
  TFontStyleProperty FontStyle; // font-style
  TFontWeightProperty FontWeight; // font-weight
  TTextAlignStyleProperty TextAlign; // text-align
  QString BackgroundColor; // background-color (colour)
  QString BackgroundClip; // background-clip
  QString BackgroundSize; // background-size
  QString BackgroundImage; // background-image
  QString BackgroundRepeat; // background-repeat
  QString BackgroundOrigin; // background-origin
  QString BackgroundPosition; // background-position
  QString BackgroundAttachment; // background-attachment
  QString Background; // background
  QString BorderBottom; // border-bottom
  QString BorderBottomColor; // border-bottom-color (colour)
  QString BorderBottomStyle; // border-bottom-style
  QString BorderBottomWidth; // border-bottom-width
  QString BorderBottomLeftRadius; // border-bottom-left-radius
  QString BorderColor; // border-color (colour)
  QString BorderImage; // border-image
  QString BorderImageOutset; // border-image-outset
  QString BorderImageRepeat; // border-image-repeat
  QString BorderImageSlice; // border-image-slice
  QString BorderImageSource; // border-image-source
  QString BorderImageWidth; // border-image-width
  QString BorderLeft; // border-left
  QString BorderLeftColor; // border-left-color (colour)
  QString BorderLeftStyle; // border-left-style
  QString BorderLeftWidth; // border-left-width
  QString BorderRadius; // border-radius
  QString BorderRight; // border-right
  QString BorderRightColor; // border-right-color (colour)
  QString BorderRightStyle; // border-right-style
  QString BorderRightWidth; // border-right-width
  QString BorderStyle; // border-style
  QString BorderTop; // border-top
  QString BorderTopColor; // border-top-color (colour)
  QString BorderTopLeftRadius; // border-top-left-radius
  QString BorderTopRightRadius; // border-top-right-radius
  QString BorderTopStyle; // border-top-style
  QString BorderTopWidth; // border-top-width
  QString BorderWidth; // border-width
  QString Border; // border
  QString BoxDecorationBreak; // box-decoration-break
  QString BoxShadow; // box-shadow
  TOverflowProperty Overflow; // overflow
  TOverflowProperty OverflowX; // overflow-x
  TOverflowProperty OverflowY; // overflow-y
  QString Padding; // padding
  QString PaddingTop; // padding-top
  QString PaddingRight; // padding-right
  QString PaddingBottom; // padding-bottom
  QString PaddingLeft; // padding-left
  TResizeProperty Resize; // resize
  QString ZIndex; // z-index
  QString Margin; // margin
  QString MarginBottom; // margin-bottom
  QString MarginLeft; // margin-left
  QString MarginRight; // margin-right
  QString MarginTop; // margin-top
  QString MaxHeight; // max-height
  QString MaxWidth; // max-width
  QString MinHeight; // min-height
  QString MinWidth; // min-width
  QString LineHeight; // line-height
  TObjectFitStyleProperty ObjectFitStyle; // object-fit
  QString ObjectPosition; // object-position
  QString Animation; // animation
  QString AnimationDelay; // animation-delay
  QString AnimationDirection; // animation-direction
  QString AnimationDuration; // animation-duration
  QString AnimationFillMode; // animation-fill-mode
  QString AnimationIterationCount; // animation-iteration-count
  QString AnimationName; // animation-name
  QString AnimationPlayState; // animation-play-state
  QString AnimationTimingFunction; // animation-timing-function

  // "name: value; " for every property whose value, trimmed of blanks and
  // control characters, is not empty, in the order of Properties(); the value
  // is written untrimmed. A style with nothing set gives "".
  QString GetAsString() const;

  // Sets every property whose declaration the text holds and leaves the
  // others as they are (nothing is cleared). Declaration names are matched
  // without regard to letter case and must be followed directly by the colon;
  // a value ends at the first semicolon outside quotes and parentheses, so
  // url("data:image/png;base64,...") is kept whole, and is trimmed. The first
  // of two declarations of the same name counts. "color" is read only when
  // the text begins with it (that is where GetAsString puts it). Value lists
  // are set through SetValue, in the order Cursor, FontFamily, FontStyle,
  // FontWeight, TextAlign, OverflowX, OverflowY, Overflow, Resize,
  // ObjectFitStyle, which is the order of their change events.
  void SetFromString(const QString& Value);

  // ---- Generic access, for the style inspector ----------------------------
  // The 81 properties, in the order GetAsString writes them.
  static const QList<TStylePropertyInfo>& Properties();
  // Index in Properties() of the property named Name (letter case ignored); -1 when none.
  static int IndexOfProperty(const QString& Name);
  // The text of the property at Index (a value list's Value).
  QString PropertyValue(int Index) const;
  // Sets the property at Index (a value list through SetValue).
  void SetPropertyValue(int Index, const QString& Value);
  // The value list at Index, or null for a text or colour property.
  TStringsProperty* ValueList(int Index);
};

} // namespace Vantaro::Designtime
