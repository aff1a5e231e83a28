#pragma once

#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Shared {

class TCompilerModule;

// The Capacitor side of a compile: the chosen plug-ins' objects in app.js,
// and under <out>capacitor/ the web part of a Capacitor project (a copy of
// www, the source pictures of the assets tool, capacitor.config.json,
// package.json) with the build scripts that install, add, sync and build the
// native platforms on the user's machine. One writer serves one step call of
// its compiler module and works through the module's fields and services.
//
// Values from the project are escaped for the file they land in: JSON string
// content in capacitor.config.json and package.json, so a quote, backslash or
// control character in a name or password never breaks the file the Capacitor
// command line reads. The user's own script commands go in as written.
class TCapacitorProjectWriter
{
public:
  explicit TCapacitorProjectWriter(TCompilerModule& Compiler);

  // Replaces every "//__CAPACITOR_PLUGINS_OBJECTS__" of the in-memory app.js
  // (any case) with the object scripts of the chosen plug-ins, in table order.
  // Runs in every mode.
  void PrepareCapacitorPluginsJavascript(pugi::xml_node App);
  // The project under <out>capacitor/ and then its build scripts; outside
  // debug mode or from the command line, and only with
  // Capacitor/General/CreateConfig true.
  void PrepareCapacitorProject(pugi::xml_node App);
  // <out>capacitor/package.json, deleted first on every such run.
  void PrepareCapacitorPackageJson(pugi::xml_node App);

  // One standard plug-in: its flag under Capacitor/Plugins, the folder of its
  // object script in the program's Capacitor folder, and the npm package the
  // scripts install (null for one that comes with Capacitor's core).
  struct TPluginDef
  {
    const char* Element;
    const char* ObjectFolder;
    const char* Package;
    // The plug-in's name in the scripts' comment lines.
    const char* Label;
  };
  // The five plug-ins in table order (the order of app.js and the scripts).
  static const std::vector<TPluginDef>& StandardPlugins();

  // capacitor.config.json from its template: "_APP_ID_", "_APP_NAME_" and
  // "_SIGNING_OPTIONS_" replaced (all, case compared, in one pass: a value
  // is never searched for placeholders). KeystorePath empty gives an empty
  // signing block. The option rules judge the configuration as filled here.
  static QString BuildConfigText(const QString& Template, const QString& AppID, const QString& AppName,
                                 const QString& KeystorePath, const QString& KeystorePass, const QString& KeyAlias,
                                 const QString& KeyPass, int PackageType);

private:
  // ---- The project (capacitorprojectwriter.cpp) ----
  bool RunsInThisMode() const;
  // <out>capacitor/ + Name.
  QString CapacitorPath(const QString& Name) const;
  // Copies Source over the kept copy Target unless that is current, then lets
  // the splash resizer look at it. False when cancelled.
  bool PrepareSplash(const QString& Source, bool Dark);
  // The adaptive icon sources, or the fallback picture, as
  // assets/icon-background.png and assets/icon-foreground.png.
  void PrepareAdaptiveIcons(pugi::xml_node Android, const QString& FallbackImage);
  // The 1024-pixel icon-only.png, made from FallbackImage when the Capacitor
  // copy of the app icon was replaced (IconCopied) or when it is missing.
  // False when cancelled.
  bool PrepareIconSet(const QString& FallbackImage, bool IconCopied);
  void WriteConfig(pugi::xml_node App, pugi::xml_node Capacitor);
  // True when Target exists with Source's date, time and size.
  bool CopyIsCurrent(const QString& Source, const QString& Target) const;

  // ---- Build scripts (capacitorscripts.cpp) ----
  void PrepareCapacitorBatchFiles(pugi::xml_node Capacitor);
  void WriteCapacitorBatchFile(const QString& PlatformKey, const QString& PlatformCaption, int Kind);
  void AddCapacitorBatchHeader(const QString& PlatformKey, const QString& PlatformCaption);
  void AddCapacitorBatchStartCommands(const QString& PlatformKey);
  void AddCapacitorBatchPlugins();
  void AddCapacitorBatchAfterCommands(const QString& PlatformKey);
  void AddCapacitorBatchEndCommands(const QString& PlatformKey);
  void AddCapacitorBatchPause();
  // An empty line, ECHO. around Text, an empty line: the batch files' banner.
  void AddBatchBanner(const QString& Text);
  void PrepareCapacitorShellFiles(pugi::xml_node Capacitor);
  void WriteCapacitorShellFile(const QString& PlatformKey, const QString& PlatformCaption);
  void AddCapacitorShellHeader(const QString& FileName);
  void AddCapacitorShellStartCommands(const QString& PlatformKey);
  void AddCapacitorShellPlugins();
  void AddCapacitorShellAfterCommands(const QString& PlatformKey);
  void AddCapacitorShellEndCommands(const QString& PlatformKey);
  void AddCapacitorShellPause();
  // An empty line, Comment, then each line of the CDATA text Element of
  // Capacitor/Config, trimmed; nothing when that text is empty.
  void AddShellUserCommands(const char* Element, const QString& Comment);
  // Writes FLines to capacitor/<Name>, each line followed by Eol, UTF-8 with
  // or without byte-order mark, replacing the file atomically; Executable
  // adds the run permission.
  void WriteLinesFile(const QString& Name, const QString& Eol, bool Bom, bool Executable);
  bool PluginChosen(const TPluginDef& Plugin) const;
  QString ConfigText(const char* Element) const;

  TCompilerModule& FCompiler;
  // The App node's Capacitor element of the step being run.
  pugi::xml_node FCapacitor;
  // The line list that every build script of one step is assembled in.
  QStringList FLines;
};

} // namespace Vantaro::Shared
