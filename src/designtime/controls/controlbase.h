#pragma once

#include "designtime/controls/controlinterfaces.h"
#include "designtime/controls/controllook.h"
#include "designtime/controls/propertyinfo.h"
#include "designtime/project/applanguagedefinition.h"
#include "designtime/project/objectlist.h"
#include "designtime/project/xmlcomments.h"

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class TAppModule;
class TContainerControl;
class TViewControls;

// The common root of every object placed on a view, frame or dialog: the five
// control bases (TVisualControl, TNonVisualControl, TContainerControl,
// TPluginVisualControl, TPluginNonVisualControl) and TRawControl. It holds
// what all of them have: role, name, position and size, the lock, the
// language entries with their translation operations, the code-editor
// metadata cache, the look the design surface paints and the place in the
// tree (parent container and the holder of the view's controls).
//
// Callers that need an operation of one base test the class with
// dynamic_cast, as the designer does; what every control offers is here.
class TControlBase : public TPublishedObject, public IInspectControl, public IXMLControl
{
public:
  // ViewRect is the design surface's layout rectangle; stored, not used.
  explicit TControlBase(const QRect& ViewRect);
  ~TControlBase() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // ---- Identity and geometry -------------------------------------------------
  qint32 Role() const { return FRole; }
  const QRect& ViewRect() const { return FViewRect; }
  // The name the generated app uses as the control's identifier. The holder
  // and the designer keep names unique within a view; this only stores it.
  QString Name() const { return FName; }
  // On a control whose caption follows its name, a caption equal to the old
  // name takes the new one.
  virtual void SetName(const QString& Value);
  // Position relative to the parent (the view or a container), and size.
  qint32 Top() const { return FTop; }
  qint32 Left() const { return FLeft; }
  qint32 Width() const { return FWidth; }
  qint32 Height() const { return FHeight; }
  void SetTop(qint32 Value);
  void SetLeft(qint32 Value);
  void SetWidth(qint32 Value);
  void SetHeight(qint32 Value);
  void SetBounds(qint32 Left, qint32 Top, qint32 Width, qint32 Height);
  // The designer refuses to move or resize a locked control.
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value) { FLocked = Value; }

  // ---- Place in the tree -------------------------------------------------------
  // The container holding the control; null when it lies on the view.
  TContainerControl* Parent() const { return FParent; }
  // The holder of the view's controls; null while the control is in none.
  TViewControls* Owner() const;
  // The app document that owns the control's view; null when none (a
  // control outside any view, or a holder without an app).
  TAppModule* AppModuleRef() const;
  // The file a picture property's value names (an image's Url, an image
  // button's Image): Name expanded against the project folder; when no file
  // is there, the first of the app's image files whose
  // "app/images/<file name>" equals Name exactly. Empty when Name is empty
  // or names nothing that could be looked up (a relative path in an app
  // that has no project folder yet).
  QString AppPicturePath(const QString& Name) const;
  // Child controls, in child order (the z-order, bottom first). Only
  // containers have any.
  virtual int ControlCount() const { return 0; }
  virtual TControlBase* Controls(int Index) const;

  // ---- Designer box --------------------------------------------------------------
  // The text the surface draws on the box until the control's look replaces
  // it (the caption of the box, not a property of the generated app).
  QString DisplayText() const { return FLook.Caption; }
  void SetDisplayText(const QString& Value);
  const TControlLook& Look() const { return FLook; }
  // Raised whenever the look changed (RenderHtml, a setter, a load).
  std::function<void(TControlBase* Sender)> OnLookChange;

  // ---- Translations --------------------------------------------------------------
  // The language entries, in the order they were added. They only grow
  // while the control lives; entries of a language removed from the app
  // stay in memory and are left out of the file.
  TObjectList<TAppLanguageDefinition>& Languages() { return FLanguages; }
  const TObjectList<TAppLanguageDefinition>& Languages() const { return FLanguages; }
  // Stores one translation in the first entry of LanguageCode (exact),
  // appending a new entry at the end when there is none.
  void SetLanguageProperty(const QString& LanguageCode, const QString& PropName, const QString& PropValue);
  // The translation of PropName in the first entry of LanguageCode that
  // holds the key, unchanged; DefaultValue when none holds it or the stored
  // text is blank.
  QString GetLanguageProperty(const QString& LanguageCode, const QString& PropName,
                              const QString& DefaultValue) const;
  // Clears Properties and adds the translatable keys in the class's fixed
  // order. None in the bases.
  virtual void GetTranslatableProps(QStringList& Properties) const;
  QStringList TranslatableProps() const;
  // The JavaScript source text of the current value of the property with
  // that key (a quoted string, an array literal); empty for any other key.
  virtual QString GetTranslatablePropValue(const QString& PropName) const;

  // The comments its element held, read by the list that read the element
  // and written back by the list that writes it. A control kept as read
  // (TRawControl, a plug-in kept whole) has its comments in its element.
  TXmlComments& Comments() { return FComments; }
  const TXmlComments& Comments() const { return FComments; }

  // ---- Code-editor metadata ----------------------------------------------------
  bool JSEditorReuseMetadata() const { return FJSEditorReuseMetadata; }
  void SetJSEditorReuseMetadata(bool Value) { FJSEditorReuseMetadata = Value; }
  // Adds the control's declarations to ParentJSDeclarations and its
  // completion items to ParentJSCompletions. The first request computes them
  // through EditorMetadataSource and keeps them; later requests replace
  // ParentJSDeclarations by the kept text and append the kept items, also
  // after the control's name changed.
  void GetEditorJavaScriptMetadata(const QString& ViewCompletionPrefix, QString& ParentJSDeclarations,
                                   QJsonArray& ParentJSCompletions);
  // Appends Control's declarations and completion items (the role's or the
  // plug-in component's editor files, with the control's name put in); set
  // by the environment. Unset: nothing is added.
  using TEditorMetadataSource = std::function<void(TControlBase& Control, const QString& ViewCompletionPrefix,
                                                   QString& Declarations, QJsonArray& Completions)>;
  static TEditorMetadataSource EditorMetadataSource;

  // ---- Property inspector helpers ---------------------------------------------
  // IInspectControl for the visual and non-visual control types: the group
  // "Designtime" (Top, Left, Width, Height, Locked), then the group
  // "Runtime" with RuntimeInspectorProps() unless it is empty. The
  // container and the plug-in controls fill their own.
  void FillPropsInspectors(IPropsInspector& Inspector) override;
  // The style inspector categories of the container, in order; the plug-in
  // visual control shows the same without LineHeight. Control types choose
  // their own (see AddStyleCategories).
  using TStyleCategories = QList<QPair<QString, QStringList>>;
  static const TStyleCategories& ContainerStyleCategories();
  // The icon of a role in the tools image list; -1 for a role the table
  // does not have.
  static int ImageIndexByControlRole(qint32 Role);
  // Adds one category per entry of Categories to each of the three style
  // inspectors (normal, hover, focus in this order) for the three styles.
  // Also what views, dialogs and the app fill their style panel with.
  static void AddStyleCategories(IStyleInspectors& Inspectors, const TStyleCategories& Categories,
                                 TControlStyle& Normal, TControlStyle& Hover, TControlStyle& Focus);

protected:
  void SetRole(qint32 Value) { FRole = Value; }
  // The names of the group "Runtime": by default every published property
  // whose category is "Runtime", most-derived class first.
  virtual QStringList RuntimeInspectorProps() const;
  // The look for the control type to change; call LookChanged() after.
  TControlLook& LookRef() { return FLook; }
  void LookChanged();
  // The box's caption follows the name as long as the two are equal, so a
  // control read from a view file shows its name; a caption set otherwise
  // (a text, a paste) stays when the name changes.
  void SetCaptionFollowsName() { FCaptionFollowsName = true; }

  // Element helpers shared by the bases, Element being the control element.
  void SaveNameAndBounds(pugi::xml_node Element) const;
  void LoadNameAndBounds(const pugi::xml_node& Element, qint32 DefaultWidth, qint32 DefaultHeight);
  // Appends "Languages" with one "Language" per entry but those of a
  // language removed from the owning app (every entry when there is no app). Each entry's keys are
  // written in the order of Keys first, then any other keys it holds in key
  // order, so an unchanged control writes the same text every time.
  void SaveLanguagesToXML(pugi::xml_node Element, const QStringList& Keys) const;
  // For every "Languages/Language" with a non-empty Code: a new entry with,
  // for every key of Keys that has a child element, the CDATA text of that
  // child, then (with OtherKeys) the texts of its other children under
  // their names, appended to Languages. With SkipEmpty a key whose text is
  // empty is not stored either.
  void LoadLanguagesFromXML(const pugi::xml_node& Element, const QStringList& Keys, bool SkipEmpty = false,
                            bool OtherKeys = true);

private:
  friend class TContainerControl;
  friend class TViewControls;

  qint32 FRole = 0;
  QRect FViewRect;
  QString FName;
  qint32 FTop = 0;
  qint32 FLeft = 0;
  qint32 FWidth = 0;
  qint32 FHeight = 0;
  bool FLocked = false;
  bool FCaptionFollowsName = false;
  bool FJSEditorReuseMetadata = false;
  QJsonArray FJSEditorCompletions;
  QString FJSEditorDeclarations;
  TObjectList<TAppLanguageDefinition> FLanguages;
  TControlLook FLook;
  TXmlComments FComments;
  TContainerControl* FParent = nullptr;
  TViewControls* FOwner = nullptr; // set on top-level controls only
};

// Visits Control, then every control inside it, depth first in child order.
void ForSelfAndInside(TControlBase* Control, const std::function<void(TControlBase*)>& Visit);

} // namespace Vantaro::Designtime
