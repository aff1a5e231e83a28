// The build scripts of the Cordova project: Windows batch files for every
// chosen platform and shell scripts for iOS and Electron. Each installs the
// Cordova command line with npm, adds the platform and the plug-ins, splices
// in the user's own commands and runs, builds or simulates the app.
//
// The batch files are for cmd.exe: UTF-8 with a byte-order mark (standing
// alone on the empty first line, where cmd.exe ignores it) and CR LF. The
// shell scripts run on case-sensitive systems: lower-case commands, a pause
// that any POSIX shell understands, no byte-order mark (it would break the
// "#!" line), line feeds, and the run bit set.

#include "shared/cordovaprojectwriter.h"
#include "shared/appmaker.h"

#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/outputdoor.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// Lands unquoted in an ECHO line inside the parenthesised block of the batch header, so it has to
// stay free of characters cmd.exe acts on there, such as & or a closing parenthesis.
const QLatin1String NodeDownloadPage("https://nodejs.org/en/download");

// Travels as a plain int, because the class declares its script writers with an int Kind. Both
// writers treat one kind as their default branch: simulate in WriteCordovaBatchFile, release in
// WriteCordovaShellFile. A new kind therefore needs its own case in both, or it silently takes the
// name and commands of that default.
enum TScriptKind
{
  skRun = 0,
  skDebug = 1,
  skRelease = 2,
  // Requested for the Android batch files only; the shell writer has no branch for it.
  skSimulate = 3
};

// QStringLiteral needs VANTARO_VERSION to be a string literal at compile time, not a bare number.
QString Version() { return QStringLiteral(VANTARO_VERSION); }

// The project node of a platform id: Android, Electron or IOS.
const char* PlatformNodeName(const QString& Platform)
{
  // Whatever is neither android nor electron ends up at IOS, so a new platform id needs its own
  // test here or it would read the iOS settings. The names returned are literals and stay valid
  // for as long as a caller keeps the pointer.
  if (Platform == QLatin1String("android"))
    return "Android";
  if (Platform == QLatin1String("electron"))
    return "Electron";
  return "IOS";
}

// The element of a user's command text: Base as it stands for Android (batch)
// and iOS (shell), with "IOS" or "Electron" appended otherwise.
QByteArray CommandElement(const char* Base, const QString& Platform, bool Shell)
{
  // With the base BatchStart, android reads BatchStart, ios reads BatchStartIOS and electron reads
  // BatchStartElectron. With the base ShellStart and Shell set, ios reads ShellStart itself and
  // electron reads ShellStartElectron.
  QByteArray Name(Base);
  if (Platform == QLatin1String("electron"))
    Name += "Electron";
  else if (Platform == QLatin1String("ios") && !Shell)
    Name += "IOS";
  return Name;
}

QString WithTrailingBackslash(const QString& Path)
{
  return Path.endsWith(QLatin1Char('\\')) ? Path : Path + QLatin1Char('\\');
}

} // namespace OWN
} // namespace

// ---- Batch files ----------------------------------------------------------

void TCordovaProjectWriter::PrepareCordovaBatchFiles(pugi::xml_node Cordova)
{
  // The Add helpers and PluginChosen read the settings from this field and not from a parameter,
  // so it has to be set before any script is assembled.
  FCordova = Cordova;
  const pugi::xml_node Platforms = Cordova.child("Platforms");
  const bool IOS = TCompilerXml::ReadBoolean(Platforms, "IOS", false);
  const bool Electron = TCompilerXml::ReadBoolean(Platforms, "Electron", false);
  const bool Android = TCompilerXml::ReadBoolean(Platforms, "Android", false);
  // With no platform chosen nothing is reported or written, and scripts left by an earlier run
  // stay as they are.
  if (!IOS && !Electron && !Android)
    return;

  // Must come before the batch files: WriteCordovaBatchFile looks for android_sign.json on disk to
  // decide whether its commands get --buildConfig.
  if (Android)
    WriteCordovaAndroidSignJson(Cordova.child("Android"));
  if (Electron) {
    WriteElectronSettingsJson(Cordova.child("Electron"));
    WriteElectronWinBuildJson(Cordova.child("Electron"));
    WriteElectronMacBuildJson(Cordova.child("Electron"));
  }
  // Called here although the iOS batch file has no build command: the iOS shell scripts test for
  // ios_sign.json, and PrepareCordovaProject runs the shell step after this one.
  if (IOS)
    WriteCordovaIOSSignJson(Cordova.child("IOS"), TCompilerXml::ReadInteger(Cordova.child("Config"), "ShellEOL", 0));

  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the batch files for Cordova")));
  // Each script is appended to this shared list from its header on, so it has to be empty before
  // the first one.
  FLines.clear();
  // The kind has no effect for iOS, which gets one batch file without a kind in its name:
  // cordova_ios.bat.
  if (IOS)
    WriteCordovaBatchFile(QStringLiteral("ios"), QStringLiteral("iOS"), OWN::skDebug);
  if (Electron) {
    // Electron has no simulate script; these kinds give cordova_electron_run.bat,
    // cordova_electron_debug.bat and cordova_electron_release.bat.
    for (const int Kind : {OWN::skRun, OWN::skDebug, OWN::skRelease})
      WriteCordovaBatchFile(QStringLiteral("electron"), QStringLiteral("Electron"), Kind);
  }
  if (Android) {
    for (const int Kind : {OWN::skRun, OWN::skDebug, OWN::skRelease, OWN::skSimulate})
      WriteCordovaBatchFile(QStringLiteral("android"), QStringLiteral("Android"), Kind);
  }
}

// Assembles one batch file in FLines section by section, in the order cmd.exe will execute it,
// then writes it and empties the list. The tool paths come before the user's start commands so
// that those commands already see the variables, and the platform is added before the after
// commands and the plug-ins.
void TCordovaProjectWriter::WriteCordovaBatchFile(const QString& Platform, const QString& Display, int Kind)
{
  // Asked before the first line is added, so a cancel leaves neither half a script in FLines nor a
  // partly assembled file on disk. The loops of the caller go on, and each further call asks again
  // here.
  if (FCompiler.CheckCancelled())
    return;
  const bool IsIOS = Platform == QLatin1String("ios");
  QString FileName;
  QString Status;
  if (IsIOS) {
    FileName = Format(QStringLiteral("cordova_%s.bat"), {Platform});
    Status = QStringLiteral("Prepare batch file for %s");
  } else {
    switch (Kind) {
    case OWN::skRun:
      FileName = Format(QStringLiteral("cordova_%s_run.bat"), {Platform});
      Status = Translate(QStringLiteral("Prepare batch file (run) for %s"));
      break;
    case OWN::skDebug:
      FileName = Format(QStringLiteral("cordova_%s_debug.bat"), {Platform});
      Status = Translate(QStringLiteral("Prepare batch file (debug) for %s"));
      break;
    case OWN::skRelease:
      FileName = Format(QStringLiteral("cordova_%s_release.bat"), {Platform});
      Status = Translate(QStringLiteral("Prepare batch file (release) for %s"));
      break;
    default:
      FileName = Format(QStringLiteral("cordova_%s_simulate.bat"), {Platform});
      Status = QStringLiteral("Prepare batch file (simulate) for %s");
    }
  }
  // Status still holds its %s up to this point, so where it is translated the catalogue needs one
  // text for all platforms and not one for each.
  FCompiler.DoStatus(Format(Status, {Display}));

  AddBatchHeader(Display);
  AddBatchPaths();
  AddBatchStartCommands(Platform);
  // Both Electron build files sit in the same project folder, and Cordova reads build.json; each
  // script therefore puts its own system's file there before building. It is a copy, so
  // electron_win_build.json remains for the next run. The redirections hide the output of COPY,
  // including its message when the file does not exist.
  if (Platform == QLatin1String("electron")) {
    const QString BuildFile = QStringLiteral("electron_win_build.json");
    FLines << QString() << Format(QStringLiteral("REM Rename %s to build.json for Electron"), {BuildFile})
           << Format(QStringLiteral("COPY %s build.json > nul 2> nul"), {BuildFile});
  }
  const QString CordovaVersion =
      TCompilerXml::ReadText(FCordova.child(OWN::PlatformNodeName(Platform)), "CordovaVersion", QStringLiteral("latest"));
  FLines << QString() << Format(Translate(QStringLiteral("REM Add the %s platform for our app")), {Display})
         << QStringLiteral("CALL NPX cordova platform add ") +
              TCompilerText::QuoteBatchCallWord(CordovaVersion.isEmpty() ? Platform
                                                                     : Platform + QLatin1Char('@') + CordovaVersion);
  AddBatchAfterCommands(Platform);
  AddBatchPlugins();

  // The iOS batch file stops at preparing the project, since iOS apps are built on macOS; the
  // build commands are in the iOS shell scripts.
  if (!IsIOS) {
    // This path carries the compile's output folder, where the shell scripts name ios_sign.json
    // relative to their own folder.
    const QString SignFile = CordovaPath(QStringLiteral("android_sign.json"));
    // The file is looked up when the script is generated, not when it runs: a signing file added
    // later takes effect only after the next compile. Electron is never signed this way, even when
    // android_sign.json exists.
    const bool Signed = Platform == QLatin1String("android") && FCompiler.FDoor->IsFile(SignFile);
    FLines << QString();
    switch (Kind) {
    case OWN::skRun:
      FLines << Format(Translate(QStringLiteral("REM Run our app for the %s platform")), {Display});
      if (Signed)
        FLines << Format(QStringLiteral("CALL NPX cordova run %s --buildConfig %s"),
                         {Platform, TCompilerText::QuoteBatchCallWord(SignFile)});
      else if (Platform == QLatin1String("electron"))
        FLines << Format(QStringLiteral("CALL NPX cordova run %s --nobuild"), {Platform});
      else
        FLines << Format(QStringLiteral("CALL NPX cordova run %s"), {Platform});
      // The first adb call empties the device log, so that old messages do not show up. The second
      // keeps following the log until it is interrupted, so the user's end commands and the pause
      // come only after that.
      if (Platform == QLatin1String("android"))
        FLines << QString() << Translate(QStringLiteral("REM Prepare the debug console to receive information"))
               << QStringLiteral("CALL adb logcat -c") << QStringLiteral("CALL adb logcat | findstr \"Web Console\"");
      break;
    case OWN::skDebug:
    case OWN::skRelease: {
      // Cordova builds for debugging unless told otherwise, so only the release line carries a
      // switch. A signed Android release gives cordova build android --release --buildConfig and
      // the quoted path of the signing file.
      const bool Release = Kind == OWN::skRelease;
      FLines << Format(Translate(QStringLiteral("REM Build app for the %s platform")), {Display});
      if (Signed)
        FLines << Format(Release ? QStringLiteral("CALL NPX cordova build %s --release --buildConfig %s")
                                 : QStringLiteral("CALL NPX cordova build %s --buildConfig %s"),
                         {Platform, TCompilerText::QuoteBatchCallWord(SignFile)});
      else
        FLines << Format(Release ? QStringLiteral("CALL NPX cordova build %s --release")
                                 : QStringLiteral("CALL NPX cordova build %s"),
                         {Platform});
      break;
    }
    // Reached for skSimulate. The app is built first, then cordova-simulate is installed into the
    // project folder so that NPX finds its simulate command there.
    default:
      FLines << Format(Translate(QStringLiteral("REM Simulate our app for the %s platform")), {Display});
      if (Signed)
        FLines << Format(QStringLiteral("CALL NPX cordova build %s --buildConfig %s"),
                         {Platform, TCompilerText::QuoteBatchCallWord(SignFile)});
      else
        FLines << Format(QStringLiteral("CALL NPX cordova build %s"), {Platform});
      FLines << QString() << QStringLiteral("REM Installing Apache Cordova simulate")
             << QStringLiteral("CALL NPM install cordova-simulate") << QString()
             << QStringLiteral("REM Running Apache Cordova simulate")
             << Format(QStringLiteral("CALL NPX simulate %s"), {Platform});
    }
  }

  AddBatchEndCommands(Platform);
  AddBatchPause();
  FCompiler.WriteOutputFile(QStringLiteral("cordova/") + FileName, TCompilerText::JoinLines(FLines));
  // Without this the next script would start with the whole text of this one:
  // cordova_android_debug.bat would first repeat all of cordova_android_run.bat.
  FLines.clear();
}

// Has to be the first section added, because its empty first line is the one that takes the
// byte-order mark.
void TCordovaProjectWriter::AddBatchHeader(const QString& Display)
{
  // The REM lines above @ECHO OFF are echoed when the script runs, and CLS wipes them again. The
  // ERRORLEVEL test must directly follow WHERE, as a command in between could change the value.
  // Its block pauses before EXIT, since EXIT closes the window and the message with it. Text
  // inside the block must not contain a closing parenthesis, which would end the block early. The
  // lines with %~dp0 and %ERRORLEVEL% are added as they stand, without Format, whose own
  // placeholders begin with a percent sign.
  FLines << QString() << Format(Translate(QStringLiteral("REM Created with Quorvel Vantaro v%s")), {OWN::Version()})
         << Format(Translate(QStringLiteral("REM More information at %s")), {MakerWebAddress}) << QString()
         << QStringLiteral("@ECHO OFF") << QStringLiteral("CLS") << QString() << QStringLiteral("ECHO.")
         << Format(Translate(QStringLiteral("ECHO Created with Quorvel Vantaro v%s")), {OWN::Version()})
         << QStringLiteral("ECHO.")
         << Format(Translate(QStringLiteral("ECHO More information at %s")), {MakerWebAddress})
         << QStringLiteral("ECHO.") << QString() << QStringLiteral("REM Set this directory as the current one")
         << QStringLiteral("CD %~dp0") << QString() << QStringLiteral("REM Check if NodeJS is properly installed")
         << QStringLiteral("WHERE node > nul 2> nul") << QStringLiteral("IF %ERRORLEVEL% NEQ 0 (")
         << Format(QStringLiteral("ECHO Ops! You need to install NodeJS to build %s apps!"), {Display})
         << QStringLiteral("ECHO.")
         << QStringLiteral("ECHO Please, download and install NodeJS from: ") + OWN::NodeDownloadPage
         << QStringLiteral("ECHO.") << QStringLiteral("PAUSE") << QStringLiteral("EXIT") << QStringLiteral(")")
         << QString() << QStringLiteral("REM Installing Apache Cordova") << QStringLiteral("CALL NPM install cordova");
}

void TCordovaProjectWriter::AddBatchPaths()
{
  const pugi::xml_node Paths = FCordova.child("Paths");
  struct TPathDef
  {
    // The element under Cordova/Paths that holds the folder.
    const char* Element;
    // Handed to the translator as a whole, so changing a word here also changes the text looked up
    // in the catalogue.
    const char* Comment;
    // The variable's assignment before the value, and the line that adds
    // the tool's folder to the path: quoted whole, so a folder holding &,
    // blanks or parentheses stays one value.
    const char* SetLine;
    // Added to the script unchanged, because its percent signs must expand when the script runs.
    // It uses the variable that SetLine assigns and so has to follow it.
    const char* PathLine;
  };
  static const TPathDef Defs[] = {
      {"AntHome", "REM Set your provided Ant home path variable", "ANT_HOME=", "SET \"PATH=%PATH%;%ANT_HOME%bin\\\""},
      {"JavaHome", "REM Set your provided Java home path variable", "JAVA_HOME=",
       "SET \"PATH=%PATH%;%JAVA_HOME%bin\\\""},
      {"AndroidHome", "REM Set your provided Android home path variable", "ANDROID_HOME=",
       "SET \"PATH=%PATH%;%ANDROID_HOME%platform-tools\\\""},
  };
  for (const TPathDef& Def : Defs) {
    const QString Path = TCompilerXml::ReadText(Paths, Def.Element);
    // A tool without a path gets no lines at all, so the script keeps whatever variable the
    // machine already defines.
    if (Path.isEmpty())
      continue;
    // The variable name is quoted together with its value. In that form of SET the quotes do not
    // become part of the value, as they would if only the folder were quoted.
    FLines << QString() << Translate(QLatin1String(Def.Comment))
           << QStringLiteral("SET ") + TCompilerText::QuoteBatchWord(QLatin1String(Def.SetLine) + OWN::WithTrailingBackslash(Path))
           << QLatin1String(Def.PathLine);
  }
}

// Adds one block of the user's commands under a comment line, or nothing when the element is
// empty. The text goes in as written, neither quoted nor escaped, because it is meant to run as
// commands.
void TCordovaProjectWriter::AddBatchUserCommands(const QString& Platform, const char* Base, const QString& Comment)
{
  // The name is built in a temporary that lives until the end of this statement; the pointer from
  // constData must not be kept beyond it.
  const QString Commands =
      TCompilerXml::ReadCData(FCordova.child("Config"), OWN::CommandElement(Base, Platform, false).constData());
  if (Commands.isEmpty())
    return;
  // The user's text is one entry: its own line breaks become the file's.
  FLines << QString() << Translate(Comment) << Commands;
}

void TCordovaProjectWriter::AddBatchStartCommands(const QString& Platform)
{
  // RMDIR deletes the whole iOS platform folder, including changes made in it by hand, so the
  // later platform add starts from nothing. It runs ahead of the user's start commands, so files
  // these put into that folder are not removed by it. Android and Electron keep their platform
  // folders between runs.
  if (Platform == QLatin1String("ios"))
    FLines << QString() << Translate(QStringLiteral("REM Remove the iOS platform folder if exists"))
           << QStringLiteral("if exist .\\platforms\\ios\\ ( RMDIR /Q /S .\\platforms\\ios\\ )") << QString();
  AddBatchUserCommands(Platform, "BatchStart", QStringLiteral("REM Adding your Batch start commands to be executed"));
}

// Runs between adding the platform and adding the plug-ins, so these commands find the platform in
// place but not yet the plug-ins this script adds.
void TCordovaProjectWriter::AddBatchAfterCommands(const QString& Platform)
{
  AddBatchUserCommands(Platform, "BatchAfter", QStringLiteral("REM Adding your Batch after commands to be executed"));
}

// Runs after the build or run commands and before the pause; in the iOS file it follows the
// plug-ins directly.
void TCordovaProjectWriter::AddBatchEndCommands(const QString& Platform)
{
  AddBatchUserCommands(Platform, "BatchEnd", QStringLiteral("REM Adding your Batch end commands to be executed"));
}

// The user's own plug-ins come first, one command for each line of the Custom text, followed by
// the chosen standard ones. A custom line can hold several words, such as a package and its
// options, and so goes through QuoteBatchCallWords and not the single-word form.
void TCordovaProjectWriter::AddBatchPlugins()
{
  const pugi::xml_node Plugins = FCordova.child("Plugins");
  for (const QString& Line : TCompilerText::SplitLines(TCompilerXml::ReadCData(Plugins, "Custom")))
    FLines << QString() << Format(Translate(QStringLiteral("REM Add the custom \"%s\" plugin for our app")), {Line})
           << QStringLiteral("CALL NPX cordova plugin add ") + TCompilerText::QuoteBatchCallWords(Line);
  for (const TPluginDef* Plugin : PluginsInScriptOrder()) {
    if (!PluginChosen(*Plugin))
      continue;
    // The sentence is put together before it is translated, so the catalogue needs one entry for
    // each plug-in, for example "REM Add the Camera plugin for our app". Plug-ins whose table
    // entry has CommentTranslated off keep the English line.
    const QString Comment =
        QStringLiteral("REM Add the ") + QLatin1String(Plugin->Label) + QStringLiteral(" plugin for our app");
    FLines << QString() << (Plugin->CommentTranslated ? Translate(Comment) : Comment)
           << QStringLiteral("CALL NPX cordova plugin add ") + QLatin1String(Plugin->Package);
  }
}

// Keeps the window open when the script was started by a double click; otherwise it would close
// with its last output.
void TCordovaProjectWriter::AddBatchPause()
{
  FLines << QString() << Translate(QStringLiteral("REM Pause the script execution, so we can view the script results"))
         << QStringLiteral("PAUSE");
}

// ---- Shell scripts --------------------------------------------------------

void TCordovaProjectWriter::PrepareCordovaShellFiles(pugi::xml_node Cordova)
{
  FCordova = Cordova;
  const pugi::xml_node Platforms = Cordova.child("Platforms");
  const bool IOS = TCompilerXml::ReadBoolean(Platforms, "IOS", false);
  const bool Electron = TCompilerXml::ReadBoolean(Platforms, "Electron", false);
  // Android alone brings no shell scripts; it is served by the batch files only.
  if (!IOS && !Electron)
    return;

  FLines.clear();
  if (IOS) {
    FCompiler.DoStatus(QStringLiteral("Preparing the shell files for iOS"));
    // iOS has no run script, only cordova_ios_debug.sh and cordova_ios_release.sh.
    for (const int Kind : {OWN::skDebug, OWN::skRelease})
      WriteCordovaShellFile(QStringLiteral("ios"), QStringLiteral("iOS"), Kind);
  }
  if (Electron) {
    FCompiler.DoStatus(QStringLiteral("Preparing the shell files for Electron"));
    for (const int Kind : {OWN::skRun, OWN::skDebug, OWN::skRelease})
      WriteCordovaShellFile(QStringLiteral("electron"), QStringLiteral("Electron"), Kind);
  }
}

// The shell counterpart of WriteCordovaBatchFile, with the same order of sections but without tool
// paths. It expects FLines to be empty on entry: the "#!" line works only as the very first bytes
// of the file, so nothing may be added ahead of the header.
void TCordovaProjectWriter::WriteCordovaShellFile(const QString& Platform, const QString& Display, int Kind)
{
  const bool IsIOS = Platform == QLatin1String("ios");
  QString FileName;
  switch (Kind) {
  case OWN::skRun:
    FileName = Format(QStringLiteral("cordova_%s_run.sh"), {Platform});
    FCompiler.DoStatus(Format(QStringLiteral("Prepare shell file (run) for %s"), {Display}));
    break;
  case OWN::skDebug:
    FileName = Format(QStringLiteral("cordova_%s_debug.sh"), {Platform});
    FCompiler.DoStatus(Format(QStringLiteral("Prepare shell file (debug) for %s"), {Display}));
    break;
  default:
    FileName = Format(QStringLiteral("cordova_%s_release.sh"), {Platform});
    FCompiler.DoStatus(Format(QStringLiteral("Prepare shell file (release) for %s"), {Display}));
  }

  AddShellHeader(FileName);
  AddShellStartCommands(Platform);
  const QString CordovaVersion =
      TCompilerXml::ReadText(FCordova.child(OWN::PlatformNodeName(Platform)), "CordovaVersion", QStringLiteral("latest"));
  // Built ahead of the branches because both platforms use the same command and differ only in the
  // lines around it.
  const QString PlatformLine =
      QStringLiteral("npx cordova platform add ") +
      TCompilerText::QuoteShellWord(CordovaVersion.isEmpty() ? Platform : Platform + QLatin1Char('@') + CordovaVersion);
  if (IsIOS) {
    FLines << QString() << Translate(QStringLiteral("# Add the iOS platform for our app")) << PlatformLine;
  } else {
    // The macOS counterpart of the copy in the Windows batch file, with the same target. Running
    // either script replaces the build.json that the other one left behind.
    const QString BuildFile = QStringLiteral("electron_mac_build.json");
    FLines << QString() << Format(QStringLiteral("# Rename %s to build.json for Electron"), {BuildFile})
           << Format(QStringLiteral("cp %s build.json 2>/dev/null"), {BuildFile}) << QString()
           << QStringLiteral("# Add the Electron platform for our app") << PlatformLine;
  }
  AddShellAfterCommands(Platform);
  AddShellPlugins();

  FLines << QString() << Format(QStringLiteral("# Build our app for the %s platform"), {Display});
  if (IsIOS) {
    // Named relative to the folder the script runs from.
    const bool Signed = FCompiler.FDoor->IsFile(CordovaPath(QStringLiteral("ios_sign.json")));
    const bool Release = Kind == OWN::skRelease;
    // The file name can stand here as a fixed relative path because the header has already changed
    // to the script's folder.
    if (Signed)
      FLines << (Release ? QStringLiteral("npx cordova build ios --release --buildConfig \"ios_sign.json\"")
                         : QStringLiteral("npx cordova build ios --buildConfig \"ios_sign.json\""));
    else
      FLines << (Release ? QStringLiteral("npx cordova build ios --release") : QStringLiteral("npx cordova build ios"));
  } else if (Kind == OWN::skRun) {
    // Does not build first, unlike the debug and release scripts.
    FLines << QStringLiteral("npx cordova run electron --nobuild");
  } else if (Kind == OWN::skDebug) {
    FLines << QStringLiteral("npx cordova build electron");
  } else {
    FLines << QStringLiteral("npx cordova build electron --release");
  }

  AddShellEndCommands(Platform);
  AddShellPause();

  // Always line feeds, whatever Config/ShellEOL asks: with a lone carriage
  // return no shell sees more than one (commented-out) line.
  WriteLinesFile(FileName, FLines, QStringLiteral("\n"), false, true);
  // The next script must begin with its own "#!" line and not with the lines of this one.
  FLines.clear();
}

void TCordovaProjectWriter::AddShellHeader(const QString& FileName)
{
  // Inside double quotes the shell still acts on dollar signs, backquotes and backslashes, so the
  // text is escaped before it is wrapped. An empty text gives echo "" and prints a blank line.
  const auto Echo = [](const QString& Text) -> QString {
    return QStringLiteral("echo \"") + TCompilerText::EscapeShellDoubleQuoted(Text) + QLatin1Char('"');
  };
  // If the change of folder fails, the exit ends the script before npm can install into the wrong
  // place. Unlike the batch header, this one does not test for NodeJS.
  FLines << QStringLiteral("#!/bin/sh") << QString()
         << Format(QStringLiteral("# Created with Quorvel Vantaro v%s"), {OWN::Version()})
         << Format(Translate(QStringLiteral("# More information at %s")), {MakerWebAddress}) << QString()
         << Format(QStringLiteral("# Maybe you need to set exec permissions to this script with \"chmod +x %s\""),
                   {FileName})
         << QString()
         // npm works on the current folder, and the build files are named
         // relative to it: started from elsewhere, the script would install
         // into that folder and miss its own files.
         << QStringLiteral("# Set this directory as the current one")
         << QStringLiteral("cd \"$(dirname \"$0\")\" || exit 1") << QString() << Echo(QString())
         << Echo(Format(QStringLiteral("Created with Quorvel Vantaro v%s"), {OWN::Version()})) << Echo(QString())
         << Echo(Format(Translate(QStringLiteral("More information at %s")), {MakerWebAddress})) << Echo(QString())
         << QString() << QStringLiteral("# Installing Apache Cordova") << QStringLiteral("npm install cordova");
}

// Differs from the batch version in two ways: the comment line is not translated, and each line is
// trimmed. Indentation in the user's text is therefore lost, which matters for commands that
// depend on it, such as a here-document with indented content.
void TCordovaProjectWriter::AddShellUserCommands(const QString& Platform, const char* Base, const QString& Comment)
{
  const QString Commands =
      TCompilerXml::ReadCData(FCordova.child("Config"), OWN::CommandElement(Base, Platform, true).constData());
  if (Commands.isEmpty())
    return;
  FLines << QString() << Comment;
  // Line by line, so every line of the user's text takes the script's own
  // line end whatever the text was written with.
  for (const QString& Line : TCompilerText::SplitLines(Commands))
    FLines << TCompilerText::Trim(Line);
}

void TCordovaProjectWriter::AddShellStartCommands(const QString& Platform)
{
  AddShellUserCommands(Platform, "ShellStart", QStringLiteral("# Adding your Shell start commands to be executed"));
}

// As in the batch files, these commands come after the platform is added and before the plug-ins.
void TCordovaProjectWriter::AddShellAfterCommands(const QString& Platform)
{
  AddShellUserCommands(Platform, "ShellAfter", QStringLiteral("# Adding your Shell after commands to be executed"));
}

void TCordovaProjectWriter::AddShellEndCommands(const QString& Platform)
{
  AddShellUserCommands(Platform, "ShellEnd", QStringLiteral("# Adding your Shell end commands to be executed"));
}

// Takes the same plug-ins in the same order as AddBatchPlugins, so both kinds of script set up the
// same project. The custom ones are added without a comment line of their own.
void TCordovaProjectWriter::AddShellPlugins()
{
  const pugi::xml_node Plugins = FCordova.child("Plugins");
  for (const QString& Line : TCompilerText::SplitLines(TCompilerXml::ReadCData(Plugins, "Custom")))
    FLines << QStringLiteral("npx cordova plugin add ") + TCompilerText::QuoteShellWords(Line);
  for (const TPluginDef* Plugin : PluginsInScriptOrder()) {
    if (!PluginChosen(*Plugin))
      continue;
    // The "# " start makes this a different catalogue text from the REM line of the batch files,
    // so each needs its own translation.
    const QString Comment =
        QStringLiteral("# Add the ") + QLatin1String(Plugin->Label) + QStringLiteral(" plugin for our app");
    FLines << QString() << (Plugin->CommentTranslated ? Translate(Comment) : Comment)
           << QStringLiteral("npx cordova plugin add ") + QLatin1String(Plugin->Package);
  }
}

// The prompt is passed to printf as an argument and not as the format, so a percent sign in a
// translation is printed as it stands. The read then waits for Enter, and what was typed is not
// used.
void TCordovaProjectWriter::AddShellPause()
{
  // "read -p" is a bash extension; a prompt printed by printf and a plain
  // read pause every POSIX shell.
  FLines << QString() << Translate(QStringLiteral("# Pause the script execution, so we can view the results"))
         << QStringLiteral("printf '%s' \"") + TCompilerText::EscapeShellDoubleQuoted(Translate(QStringLiteral("Paused..."))) +
                QStringLiteral("\"; read -r dummy");
}

} // namespace Vantaro::Shared
