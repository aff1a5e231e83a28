#pragma once

#include "designtime/controls/controlinterfaces.h"
#include "designtime/controls/controlstyle.h"
#include "designtime/controls/propertyinfo.h"
#include "designtime/controls/stringsproperty.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/xmlcomments.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class TAppModule;

// One view, frame or dialog of an app: its own values and its view file
// "<ProjectViewsDirPath><Name>.xml". The kind is fixed at creation (the
// project file's list decides it); the name is unique across all three kinds
// of an app.
// Its controls (the view file's "Controls" list) are control objects in
// Controls; a control whose class does not exist yet keeps its element as it
// was read and writes it back unchanged.
//
// Published (by name, for the inspectors, the editors and search): Name,
// Classes, FrameWidth, FrameHeight, Size, Fullscreen, InAnimation,
// OutAnimation, TransitionName, TransitionMode and the 13 events.
class TViewDocument : public TPublishedObject, public IInspectControl
{
public:
  // A document of that kind, its surface laid out Width x Height.
  TViewDocument(const QString& Name, int Width, int Height, bool IsFrame, bool IsDialog);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const QString& Name() const { return FName; }
  // Only stores the name; TAppModule::RenameView is the rename of a view of
  // an app (its file, its cache, its notice). The published "Name" goes
  // through it.
  void SetName(const QString& Name) { FName = Name; }
  bool IsView() const { return !FIsFrame && !FIsDialog; }
  bool IsFrame() const { return FIsFrame; }
  bool IsDialog() const { return FIsDialog; }

  // The stored size (written to the file). The setters also resize the
  // surface; loading a view or a dialog sets only the stored size, loading a
  // frame sets both.
  int FrameWidth() const { return FFrameWidth; }
  int FrameHeight() const { return FFrameHeight; }
  void SetFrameWidth(int Value);
  void SetFrameHeight(int Value);
  // The size of the design surface.
  int LayoutWidth() const { return FLayoutWidth; }
  int LayoutHeight() const { return FLayoutHeight; }

  // The app document the view belongs to (its views folder locates the file).
  TAppModule* AppModuleRef = nullptr;
  // False for a document just constructed; set by every change and by the
  // app when it makes a new document (its file must be written), cleared by
  // a save that writes the file; loading leaves it as it is.
  bool IsModified = false;

  QString Classes;
  TBootstrapSizeProperty Size;           // dialogs: "sm", "md", "lg", "xl"
  TDialogFullscreenProperty Fullscreen;  // dialogs: "none", "fullscreen", ...
  TControlStyle NormalStyle;
  TControlStyle HoverStyle;
  TControlStyle FocusStyle;
  TInAnimationProperty InAnimation;      // views
  TOutAnimationProperty OutAnimation;    // views
  QString TransitionName;                // views
  TTransitionModeProperty TransitionMode; // views

  QString EventOnShow;
  QString EventOnCreated;
  QString EventOnHide;
  QString EventOnClick;
  QString EventOnDblClick;
  QString EventOnMouseUp;
  QString EventOnMouseDown;
  QString EventOnMouseEnter;
  QString EventOnMouseLeave;
  QString EventOnMouseMove;
  QString EventOnContextMenu;
  QString EventOnSwipeRight;
  QString EventOnSwipeLeft;

  // The 13 events in file order: element name ("ShowEvent") and member.
  struct TEventInfo
  {
    const char* Element;
    const char* Property; // "EventOnShow"
    QString TViewDocument::*Member;
  };
  static const QList<TEventInfo>& Events();

  // The controls of the view, bottom first; AppModuleRef and the layout
  // rectangle are handed to it when the view is read.
  TViewControls Controls;
  // Names of the controls, depth first in document order; containers (role
  // 1001) are descended into and not listed themselves.
  QStringList ControlNames() const;

  // "<ProjectViewsDirPath><Name>.xml"; empty while the app was never saved
  // (no views folder) and for a name that is not a plain file name.
  QString FilePath() const;
  // True when Name can name a view file inside the views folder: not empty,
  // no path separator, no NUL, not "." or "..".
  static bool IsValidFileName(const QString& Name);

  // The whole view file; Dropped, when given, grows by the number of
  // characters left out because XML forbids them.
  QByteArray SaveToBytes(qint64* Dropped = nullptr) const;
  // Writes the view file atomically; nothing when FilePath() is empty.
  // Throws Shared::EFileError when it cannot be written.
  void SaveToXML() const;
  // Reads the view file of the current name. With WithName the document
  // takes the name stored in the file ("View" when absent). Throws
  // Shared::EFileError for a missing or unreadable file and
  // Shared::EXmlError for a damaged one, one without a "View" element, or
  // one whose stored name is not a plain file name, before any value of the
  // document changes. IsModified stays as it is. ReadBytes, when given,
  // receives the bytes read (the app records them to notice a later change
  // made by another program).
  void LoadFromXML(bool WithName, QByteArray* ReadBytes = nullptr);
  // The same from the bytes of a view file; SourceName names it in messages.
  void LoadFromBytes(const QByteArray& Bytes, const QString& SourceName, bool WithName);

  // Raised after a setter changed the surface size.
  std::function<void(TViewDocument* Sender)> OnLayoutChange;

  // IInspectControl: the category "Designtime" with the values of its kind
  // (a view: Name, Classes, InAnimation, OutAnimation, TransitionName,
  // TransitionMode; a frame: Name, FrameWidth, FrameHeight; a dialog: Name,
  // Size, Fullscreen, Classes). Frames have no style; views and dialogs
  // fill the three style states with the same categories.
  void FillPropsInspectors(IPropsInspector& Inspector) override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;

private:
  void SetPublishedName(const QString& Value);

  void ReadView(const pugi::xml_node& View, bool WithName);

  QString FName;
  bool FIsFrame;
  bool FIsDialog;
  int FFrameWidth;
  int FFrameHeight;
  int FLayoutWidth;
  int FLayoutHeight;
  // The comments of the file outside its controls (the controls keep theirs).
  TXmlComments FComments;
};

} // namespace Vantaro::Designtime
