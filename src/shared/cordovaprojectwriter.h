#pragma once

#include "shared/resizermodule.h"

#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Shared {

class TCompilerModule;

// The Cordova side of a compile: the chosen plug-ins' objects in app.js, and
// under <out>cordova/ the project (a copy of www, the res/ icons and splash
// screens, config.xml), package.json, the signing and Electron build files and
// the build scripts. One writer serves one step call of its compiler module and
// works through the module's fields and text services.
//
// Every value taken from the project is escaped for the file it lands in:
// XML text and attributes in config.xml, JSON strings in the JSON files. A
// quote, backslash or ampersand in a name or password therefore never breaks
// the file Cordova reads.
class TCordovaProjectWriter
{
public:
  explicit TCordovaProjectWriter(TCompilerModule& Compiler);

  // Fills "//__CORDOVA_PLUGINS_OBJECTS__" of the in-memory app.js (any case)
  // with the object scripts of the chosen standard plug-ins, in table order.
  void PrepareCordovaPluginsJavascript(pugi::xml_node App);
  // The project under <out>cordova/: www copy, splash screens, icons,
  // config.xml, then the signing files and the build scripts.
  void PrepareCordovaProject(pugi::xml_node App);
  // <out>cordova/package.json, removed first on every non-debug run.
  void PrepareCordovaPackageJson(pugi::xml_node App);

  // One standard Cordova plug-in: its flag under Cordova/Plugins, the folder
  // of its object script in the program's Cordova folder, the npm package the
  // build scripts add and the word their comment lines use.
  struct TPluginDef
  {
    const char* Element;
    const char* ObjectFolder;
    const char* Package;
    const char* Label;
    // The scripts' comment line for this plug-in goes through the translator.
    bool CommentTranslated;
  };
  // The thirteen plug-ins in object order (the order of app.js).
  static const std::vector<TPluginDef>& StandardPlugins();
  // The same plug-ins in the order the build scripts add them.
  static std::vector<const TPluginDef*> PluginsInScriptOrder();


private:
  // The Cordova copy of index.html loads cordova.js (the platform adds the
  // file at prepare time) before any other script; the web app itself does
  // not, since a browser has no such file.
  void LinkCordovaScript();
  // ---- config.xml (cordovaconfigxml.cpp) ----
  // Builds and writes cordova/config.xml; runs the Cordova app icon step and
  // the adaptive Android icons at their places in the document.
  void WriteConfigXml(pugi::xml_node App, pugi::xml_node Cordova);
  void PrepareAdaptiveIcons(const QString& BackgroundSource, const QString& ForegroundSource);

  // ---- The project's picture work (cordovaprojectwriter.cpp) ----
  // What PrepareSplash does for one splash set, decided before anything is
  // made, so that both sets can be made ahead at once.
  struct TSplashPlan
  {
    QString Source;
    bool Dark = false;
    // The marker shows the source unchanged.
    bool MarkerCurrent = false;
    bool OnlyMissing = true;
    // Nothing to make: every picture is there and current.
    bool NothingToMake = false;
  };
  // Decides a splash set: a source unchanged since its marker only gets its
  // missing pictures made; otherwise Source is copied over its marker and the
  // set converted whole. A debug build converts a changed source only when
  // its marker is missing, and otherwise just makes the missing pictures.
  // Reports nothing.
  TSplashPlan PlanSplash(const QString& Source, bool Dark);
  // The pictures the plan makes.
  std::vector<TPictureRecipe> SplashRecipes(const TSplashPlan& Plan) const;
  // Reports and converts the set as planned. False when cancelled.
  bool PrepareSplash(const TSplashPlan& Plan);
  // The three icon sets from the web app's icon when it changed in this run;
  // otherwise only the missing icons. False when cancelled.
  bool PrepareIconSets();
  // True when Target exists with Source's date, time and size.
  bool MarkerIsCurrent(const QString& Source, const QString& Target) const;

  // ---- Signing and Electron build files (cordovasigningfiles.cpp) ----
  void WriteCordovaAndroidSignJson(pugi::xml_node Android);
  void WriteElectronSettingsJson(pugi::xml_node Electron);
  void WriteElectronWinBuildJson(pugi::xml_node Electron);
  void WriteElectronMacBuildJson(pugi::xml_node Electron);
  void WriteCordovaIOSSignJson(pugi::xml_node IOS, int ShellEOL);

  // ---- Batch scripts (cordovascripts.cpp) ----
  void PrepareCordovaBatchFiles(pugi::xml_node Cordova);
  void WriteCordovaBatchFile(const QString& Platform, const QString& Display, int Kind);
  void AddBatchHeader(const QString& Display);
  void AddBatchPaths();
  void AddBatchStartCommands(const QString& Platform);
  void AddBatchAfterCommands(const QString& Platform);
  void AddBatchPlugins();
  void AddBatchEndCommands(const QString& Platform);
  void AddBatchPause();
  void AddBatchUserCommands(const QString& Platform, const char* Base, const QString& Comment);

  // ---- Shell scripts (cordovascripts.cpp) ----
  void PrepareCordovaShellFiles(pugi::xml_node Cordova);
  void WriteCordovaShellFile(const QString& Platform, const QString& Display, int Kind);
  void AddShellHeader(const QString& FileName);
  void AddShellStartCommands(const QString& Platform);
  void AddShellAfterCommands(const QString& Platform);
  void AddShellPlugins();
  void AddShellEndCommands(const QString& Platform);
  void AddShellPause();
  void AddShellUserCommands(const QString& Platform, const char* Base, const QString& Comment);

  // ---- Shared services ----
  // <out>cordova/ + Name.
  QString CordovaPath(const QString& Name) const;
  // Writes Lines to cordova/<Name>, each followed by Eol, UTF-8 with or
  // without byte-order mark, replacing the file atomically through the
  // compile's door; Executable adds the execute permissions.
  void WriteLinesFile(const QString& Name, const QStringList& Lines, const QString& Eol, bool Bom,
                      bool Executable = false);
  // The flag of one standard plug-in under Cordova/Plugins.
  bool PluginChosen(const TPluginDef& Plugin) const;

  TCompilerModule& FCompiler;
  // The App node's Cordova element of the step being run.
  pugi::xml_node FCordova;
  // The line list that every build script of one step is assembled in.
  QStringList FLines;
};

} // namespace Vantaro::Shared
