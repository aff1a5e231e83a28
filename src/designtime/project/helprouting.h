#pragma once

#include <QString>
#include <QUrl>
#include <cstddef>

namespace Vantaro::Designtime {

class TAppModule;
class TControlBase;
class TViewDocument;

// What a help request is about: the app document, one of its view
// documents (a view, frame or dialog), a control, or nothing.
class THelpObject
{
public:
  THelpObject() = default;
  THelpObject(std::nullptr_t) {}
  THelpObject(const TAppModule* App) : FApp(App) {}
  THelpObject(const TViewDocument* View) : FView(View) {}
  THelpObject(const TControlBase* Control) : FControl(Control) {}

  const TAppModule* App() const { return FApp; }
  const TViewDocument* View() const { return FView; }
  const TControlBase* Control() const { return FControl; }

private:
  const TAppModule* FApp = nullptr;
  const TViewDocument* FView = nullptr;
  const TControlBase* FControl = nullptr;
};

// One help page to show: a page of the program help (by topic, in the
// interface language) or the help page of a plug-in.
struct THelpPage
{
  enum class TKind { None, Program, Plugin };
  TKind Kind = TKind::None;
  // Program help: the topic ("app-view.html"); empty for the index page.
  QString Topic;
  // The page file: Help/<language>/<topic> of the program folder, or the
  // plug-in's help/<language>/index.html.
  QString FilePath;
  // Appended to the page address as it stands: "#style-options", "#button1-click".
  QString Anchor;

  bool IsEmpty() const { return Kind == TKind::None; }
  // "file:///<page>#<anchor>".
  QUrl Url() const;
};

// Which help page documents an object, for the property panel, the events
// editor and the style panel. Stateless. The interface language is
// GUI.Language of the settings ("en-US" without them).
class THelpRouting
{
public:
  THelpRouting() = delete;

  // The page of a control role: one page per kind of control, "index.html"
  // for a role without a page of its own.
  static QString HelpTopicByControlRole(qint32 Role);

  // The property panel: a plug-in control's plug-in page; the app
  // "app-options.html"; a view "app-view.html", a frame "app-frame.html", a
  // dialog "app-dialog.html"; a visual, non-visual or container control its
  // role's page; anything else the index page. TabEventText is the anchor.
  static THelpPage ControlHelp(const THelpObject& Object, const QString& TabEventText);
  // The events editor: the same, but the app gives "app-events.html".
  static THelpPage CodeEditorControlHelp(const THelpObject& Object, const QString& TabEventText);
  // The style panel: the same as the property panel, except that a frame
  // gives "app-view.html" and a plug-in control's page has no anchor of its
  // own; the anchor is always "#style-options".
  static THelpPage ControlHelpFromStyleInspector(const THelpObject& Object);
  // The help page of a plug-in control: <plug-in folder>help/<language>/
  // index.html, or the "en-US" page when that file is missing, at the
  // anchor "#<component insert name>[-<Anchor>]". An empty page for any
  // other object; Shared::ENotFoundError "We cannot locate the plugin
  // component by the provided ID" when the catalogue has no such component.
  static THelpPage AppPluginControlHelp(const THelpObject& Object, const QString& Anchor);

  // The program help page of Topic ("index.html" when empty).
  static THelpPage ProgramHelpPage(const QString& Topic, const QString& Anchor);

private:
  enum class TRoute { Properties, Events, Style };
  static THelpPage Route(const THelpObject& Object, const QString& Anchor, TRoute Route);
};

} // namespace Vantaro::Designtime
