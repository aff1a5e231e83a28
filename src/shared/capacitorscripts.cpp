// The Capacitor build scripts: Windows batch files for Android (run and
// release) and iOS, and a POSIX shell script for iOS. Each installs the
// Capacitor packages with npm, adds and syncs the platform, makes the
// platform assets from the pictures of the project step and builds the app,
// with the user's own commands at three places.
#include "shared/capacitorprojectwriter.h"
#include "shared/appmaker.h"

#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"


namespace Vantaro::Shared {

namespace {
namespace OWN {

// Builds the scripts as a list of lines in FLines and writes each finished list as one file. The
// two Prepare methods store the project's Capacitor node in FCapacitor, which the helpers read, so
// a Prepare method must run before them. Each script then grows strictly by appending: header,
// start commands, platform, plugins, after commands, sync, assets, build, end commands and pause,
// so the order of the calls is the order in which the script runs. WriteLinesFile joins the list
// with the line ending of its target system, and FLines is emptied before the next script begins.
const QString ProgramVersion = QStringLiteral(VANTARO_VERSION);
const QString WebSiteAddress = QLatin1String(AppMaker::WebAddress);
const QString NodeDownloadAddress = QStringLiteral("https://nodejs.org/en/download");

// The platform keys serve as the npm package suffix, the argument of the cap commands, the option
// of capacitor-assets and a part of the file name, so their lower-case spelling matters. The
// captions passed beside them are only for display.
const QString Android = QStringLiteral("android");
const QString IOS = QStringLiteral("ios");

// Tells the two Android scripts apart. Only bkRun adds the step that starts the app after the
// build.
enum TBatchKind { bkRun = 0, bkRelease = 1 };

} // namespace OWN
} // namespace

// A plugin counts as chosen only when its element under Plugins reads as true; a missing element
// takes the default false.
bool TCapacitorProjectWriter::PluginChosen(const TPluginDef& Plugin) const
{
  return TCompilerXml::ReadBoolean(FCapacitor.child("Plugins"), Plugin.Element, false);
}

QString TCapacitorProjectWriter::ConfigText(const char* Element) const
{
  // Callers treat an empty result as "no user commands" and then leave out the introducing comment
  // line too.
  return TCompilerXml::ReadCData(FCapacitor.child("Config"), Element);
}

// Every item gets Eol after it, the last one included: the items "" and "REM x" with CR LF become
// an empty line, then "REM x" and a closing CR LF. An item that holds line breaks of its own goes
// out with them unchanged, so Eol governs only the ends of items.
void TCapacitorProjectWriter::WriteLinesFile(const QString& Name, const QString& Eol, bool Bom, bool Executable)
{
  const QString Path = CapacitorPath(Name);
  QString Text;
  for (const QString& Line : FLines)
    Text += Line + Eol;
  QByteArray Bytes = Text.toUtf8();
  // The mark is added as three raw bytes after the text has been encoded, so it is the very start
  // of the file.
  if (Bom)
    Bytes.prepend("\xEF\xBB\xBF");
  FCompiler.WriteOutputBytes(Path, Bytes, Executable);
}

// ---- Batch files ----------------------------------------------------------

void TCapacitorProjectWriter::PrepareCapacitorBatchFiles(pugi::xml_node Capacitor)
{
  // Kept in the member because the helpers below take no node and read their options from here.
  FCapacitor = Capacitor;
  const pugi::xml_node Platforms = Capacitor.child("Platforms");
  const bool ForIOS = TCompilerXml::ReadBoolean(Platforms, "IOS", false);
  const bool ForAndroid = TCompilerXml::ReadBoolean(Platforms, "Android", false);
  // With neither platform chosen there is no status line and no file.
  if (!ForIOS && !ForAndroid)
    return;
  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the batch files for Capacitor")));
  FLines.clear();
  // The iOS file name does not depend on the kind, but the kind still decides about the last step:
  // bkRun here would put "cap run android" into the iOS script.
  if (ForIOS)
    WriteCapacitorBatchFile(OWN::IOS, QStringLiteral("iOS"), OWN::bkRelease);
  // Android gets two scripts, capacitor_android_run.bat and capacitor_android.bat. Their commands
  // are the same up to the build; only the first goes on to run the app.
  if (ForAndroid) {
    WriteCapacitorBatchFile(OWN::Android, QStringLiteral("Android"), OWN::bkRun);
    WriteCapacitorBatchFile(OWN::Android, QStringLiteral("Android"), OWN::bkRelease);
  }
}

void TCapacitorProjectWriter::WriteCapacitorBatchFile(const QString& PlatformKey, const QString& PlatformCaption,
                                                      int Kind)
{
  // Asked before each file and before anything is added to FLines, so a cancel between two files
  // keeps the ones already written and leaves no half-filled list.
  if (FCompiler.CheckCancelled())
    return;
  QString FileName;
  // The iOS case is tested first, so its name is capacitor_ios.bat for either kind.
  if (PlatformKey == OWN::IOS) {
    FileName = Format(QStringLiteral("capacitor_%s.bat"), {PlatformKey});
    FCompiler.DoStatus(Format(QStringLiteral("Prepare batch file for %s"), {PlatformCaption}));
  } else if (Kind == OWN::bkRun) {
    FileName = Format(QStringLiteral("capacitor_%s_run.bat"), {PlatformKey});
    FCompiler.DoStatus(Format(Translate(QStringLiteral("Prepare batch file (run) for %s")), {PlatformCaption}));
  } else {
    FileName = Format(QStringLiteral("capacitor_%s.bat"), {PlatformKey});
    FCompiler.DoStatus(Format(Translate(QStringLiteral("Prepare batch file (release) for %s")), {PlatformCaption}));
  }

  // The header also installs the Capacitor core and CLI, which the cap commands further down rely
  // on. The user's start commands therefore run after these two installs, while in the shell
  // script they run before them.
  AddCapacitorBatchHeader(PlatformKey, PlatformCaption);
  AddCapacitorBatchStartCommands(PlatformKey);

  AddBatchBanner(Format(QStringLiteral("ECHO Installing the %s platform..."), {PlatformCaption}));
  // The project's element names differ from the platform keys in case, so the key cannot be used
  // to find the node.
  const char* VersionParent = PlatformKey == OWN::Android ? "Android" : "IOS";
  const QString Version =
      TCompilerXml::ReadText(FCapacitor.child(VersionParent), "CapacitorVersion", QStringLiteral("latest"));
  const QString Package = QStringLiteral("@capacitor/") + PlatformKey;
  FLines << QStringLiteral("CALL NPM install ") +
              TCompilerText::QuoteBatchCallWord(Version.isEmpty() ? Package : Package + QLatin1Char('@') + Version);

  // The platform can be added only once its package is installed, so this follows the install
  // above.
  AddBatchBanner(Format(QStringLiteral("ECHO Adding the %s platform..."), {PlatformCaption}));
  FLines << Format(QStringLiteral("CALL NPX cap add %s"), {PlatformKey});
  AddBatchBanner(QStringLiteral("ECHO Install App plugin..."));
  FLines << QStringLiteral("CALL NPM install @capacitor/app");
  // Plugins and the user's after commands come ahead of the sync, because cap sync is what brings
  // installed plugins into the native project.
  AddCapacitorBatchPlugins();
  AddCapacitorBatchAfterCommands(PlatformKey);

  AddBatchBanner(Format(QStringLiteral("ECHO Sync %s platform..."), {PlatformCaption}));
  FLines << Format(QStringLiteral("CALL NPX cap sync %s"), {PlatformKey});
  AddBatchBanner(Format(QStringLiteral("ECHO Prepare the app version for the %s platform..."), {PlatformCaption}));
  // Both platforms take the version from the Android options.
  FLines << QStringLiteral("CALL NPM install @capawesome/capver")
         << QStringLiteral("CALL NPX @capawesome/capver set ") +
              TCompilerText::QuoteBatchCallWord(
                TCompilerXml::ReadText(FCapacitor.child("Android"), "VersionCode", QStringLiteral("1.0.0")));
  // The assets are generated into the native project, so the platform must exist by now, and the
  // build must come later to pick them up.
  AddBatchBanner(Format(QStringLiteral("ECHO Preparing assets for the %s platform..."), {PlatformCaption}));
  FLines << QStringLiteral("CALL NPM install @capacitor/assets")
         << Format(QStringLiteral("CALL NPX capacitor-assets generate --%s"), {PlatformKey});
  AddBatchBanner(Format(QStringLiteral("ECHO Build the %s platform..."), {PlatformCaption}));
  FLines << Format(QStringLiteral("CALL NPX cap build %s"), {PlatformKey});
  // The platform is written out as android because the only call with bkRun is the Android one.
  if (Kind == OWN::bkRun) {
    AddBatchBanner(QStringLiteral("ECHO Run the app for on the Android platform..."));
    FLines << QStringLiteral("CALL NPX cap run android");
  }

  // The user's end commands follow the build and, in the run script, the start of the app as well.
  AddCapacitorBatchEndCommands(PlatformKey);
  AddCapacitorBatchPause();
  // Batch files keep the byte-order mark; the empty first line gives it a
  // line of its own, so the command interpreter does not see it before a
  // command.
  WriteLinesFile(FileName, QStringLiteral("\r\n"), true, false);
  // The next script of the same run appends to this list, so it must start out empty.
  FLines.clear();
}

// Text is a whole ECHO command, not just the message. "ECHO." prints an empty line, where a bare
// ECHO would print whether echoing is on.
void TCapacitorProjectWriter::AddBatchBanner(const QString& Text)
{
  FLines << QString() << QStringLiteral("ECHO.") << Text << QStringLiteral("ECHO.") << QString();
}

// The REM lines stand before @ECHO OFF and are echoed, so CLS wipes them from the window. When
// WHERE does not find node it sets a non-zero ERRORLEVEL, and the script shows the download
// address, waits and leaves with EXIT before any npm command. The lines inside that IF block must
// hold no unescaped closing parenthesis, which would end the block early.
void TCapacitorProjectWriter::AddCapacitorBatchHeader(const QString& PlatformKey, const QString& PlatformCaption)
{
  Q_UNUSED(PlatformKey);
  // Lines with % of their own (%~dp0, %ERRORLEVEL%) are never formatted.
  FLines << QString() << Format(Translate(QStringLiteral("REM Created with Quorvel Vantaro v%s")), {OWN::ProgramVersion})
         << Format(Translate(QStringLiteral("REM More information at %s")), {OWN::WebSiteAddress}) << QString()
         << QStringLiteral("@ECHO OFF") << QStringLiteral("CLS") << QString() << QStringLiteral("ECHO.")
         << Format(Translate(QStringLiteral("ECHO Created with Quorvel Vantaro v%s")), {OWN::ProgramVersion})
         << QStringLiteral("ECHO.")
         << Format(Translate(QStringLiteral("ECHO More information at %s")), {OWN::WebSiteAddress})
         << QStringLiteral("ECHO.") << QString() << QStringLiteral("REM Set this directory as the current one")
         << QStringLiteral("CD %~dp0") << QString() << QStringLiteral("REM Check if NodeJS is properly installed")
         << QStringLiteral("WHERE node > nul 2> nul") << QStringLiteral("IF %ERRORLEVEL% NEQ 0 (")
         << Format(QStringLiteral("ECHO Ops! You need to install NodeJS to build %s apps!"), {PlatformCaption})
         << QStringLiteral("ECHO.")
         << QStringLiteral("ECHO Please, download and install NodeJS from: ") + OWN::NodeDownloadAddress
         << QStringLiteral("ECHO.") << QStringLiteral("PAUSE") << QStringLiteral("EXIT") << QStringLiteral(")")
         << QStringLiteral("ECHO Installing Capacitor core...") << QStringLiteral("ECHO.") << QString()
         << QStringLiteral("CALL NPM install @capacitor/core") << QString() << QStringLiteral("ECHO.")
         << QStringLiteral("ECHO Installing Capacitor CLI...") << QStringLiteral("ECHO.") << QString()
         << QStringLiteral("CALL NPM install @capacitor/cli");
}

void TCapacitorProjectWriter::AddCapacitorBatchStartCommands(const QString& PlatformKey)
{
  const QString Comment = Translate(QStringLiteral("REM Adding your Batch start commands to be executed"));
  if (PlatformKey == OWN::Android) {
    const QString Commands = ConfigText("BatchStart");
    if (!Commands.isEmpty())
      FLines << QString() << Comment << Commands;
  } else if (PlatformKey == OWN::IOS) {
    // The removal is written whether or not the user has start commands, and runs before them. /S
    // takes the whole tree and /Q suppresses the question that would halt the script.
    FLines << QString() << Translate(QStringLiteral("REM Remove the iOS platform folder if exists"))
           << QStringLiteral("if exist .\\platforms\\ios\\ ( RMDIR /Q /S .\\platforms\\ios\\ )") << QString();
    // The command text is one item: its own line breaks stay as stored.
    const QString Commands = ConfigText("BatchStartIOS");
    // With no commands the comment line is left out as well.
    if (!Commands.isEmpty())
      FLines << QString() << Comment << Commands;
  }
}

void TCapacitorProjectWriter::AddCapacitorBatchPlugins()
{
  // Each line of the custom list becomes an install command of its own, ahead of the standard
  // plugins.
  for (const QString& Line : TCompilerText::SplitLines(TCompilerXml::ReadCData(FCapacitor.child("Plugins"), "Custom")))
    FLines << QString() << Format(Translate(QStringLiteral("REM Add the custom \"%s\" plugin for our app")), {Line})
           << QStringLiteral("CALL NPM install ") + TCompilerText::QuoteBatchCallWords(Line);
  for (const TPluginDef& Plugin : StandardPlugins()) {
    // Rows with a null Package are passed over: there is nothing to install, and the line would
    // become a bare "NPM install".
    if (!Plugin.Package || !PluginChosen(Plugin))
      continue;
    // Translate gets the sentence with the label already in it, unlike the custom plugin line
    // above, where the text still holds %s and the name is filled in afterwards.
    FLines << QString()
           << Translate(QStringLiteral("REM Add the ") + QLatin1String(Plugin.Label) +
                        QStringLiteral(" plugin for our app"))
           << QStringLiteral("CALL NPM install ") + QLatin1String(Plugin.Package);
  }
}

void TCapacitorProjectWriter::AddCapacitorBatchAfterCommands(const QString& PlatformKey)
{
  // Any key other than Android reads the iOS element. The text is added as one item, as the start
  // commands are.
  const QString Commands = ConfigText(PlatformKey == OWN::Android ? "BatchAfter" : "BatchAfterIOS");
  if (!Commands.isEmpty())
    FLines << QString() << Translate(QStringLiteral("REM Adding your Batch after commands to be executed")) << Commands;
}

void TCapacitorProjectWriter::AddCapacitorBatchEndCommands(const QString& PlatformKey)
{
  // These commands are the last before the pause, so an EXIT among them would close the window
  // without it.
  const QString Commands = ConfigText(PlatformKey == OWN::Android ? "BatchEnd" : "BatchEndIOS");
  if (!Commands.isEmpty())
    FLines << QString() << Translate(QStringLiteral("REM Adding your Batch end commands to be executed")) << Commands;
}

void TCapacitorProjectWriter::AddCapacitorBatchPause()
{
  FLines << QString() << Translate(QStringLiteral("REM Pause the script execution, so we can view the script results"))
         << QStringLiteral("PAUSE");
}

// ---- Shell file -----------------------------------------------------------
//
// The shell script runs on a case-sensitive system with a POSIX shell: the
// commands are npm, npx and echo in lower case, the pause is POSIX read, the
// lines end with a line feed (a shell reads a carriage return as part of the
// command), and the file carries the run permission.

void TCapacitorProjectWriter::PrepareCapacitorShellFiles(pugi::xml_node Capacitor)
{
  // Set here again, so this method does not depend on the batch files having been prepared first.
  FCapacitor = Capacitor;
  // Only iOS has a shell script; a project for Android alone ends here without a file.
  if (!TCompilerXml::ReadBoolean(Capacitor.child("Platforms"), "IOS", false))
    return;
  FCompiler.DoStatus(QStringLiteral("Preparing the shell files for iOS"));
  FLines.clear();
  WriteCapacitorShellFile(OWN::IOS, QStringLiteral("iOS"));
}

void TCapacitorProjectWriter::WriteCapacitorShellFile(const QString& PlatformKey, const QString& PlatformCaption)
{
  const QString FileName = Format(QStringLiteral("capacitor_%s.sh"), {PlatformKey});
  FCompiler.DoStatus(Format(QStringLiteral("Prepare shell file for %s"), {PlatformCaption}));

  // The file name goes into the header for its chmod hint, so the hint names the very file being
  // written.
  AddCapacitorShellHeader(FileName);
  // Here the user's commands run before the first npm install, so they can prepare the environment
  // for it.
  AddCapacitorShellStartCommands(PlatformKey);
  FLines << QStringLiteral("echo \"Installing Capacitor core...\"") << QStringLiteral("npm install @capacitor/core")
         << QString() << QStringLiteral("echo \"Installing Capacitor CLI...\"")
         << QStringLiteral("npm install @capacitor/cli") << QString();
  const QString Version = TCompilerXml::ReadText(FCapacitor.child("IOS"), "CapacitorVersion", QStringLiteral("latest"));
  const QString Package = QStringLiteral("@capacitor/") + PlatformKey;
  FLines << QStringLiteral("npm install ") +
              TCompilerText::QuoteShellWord(Version.isEmpty() ? Package : Package + QLatin1Char('@') + Version);
  FLines << QString() << Format(QStringLiteral("echo \"Adding the %s platform...\""), {PlatformCaption}) << QString()
         << Format(QStringLiteral("npx cap add %s"), {PlatformKey}) << QString()
         << QStringLiteral("echo \"Install App plugin...\"") << QStringLiteral("npm install @capacitor/app");
  // Must stay between adding the platform and the sync, for the same reason as in the batch file.
  AddCapacitorShellPlugins();
  AddCapacitorShellAfterCommands(PlatformKey);
  // Sync, assets and build keep this order so that the build sees the installed plugins and the
  // generated pictures.
  FLines << QString() << Format(QStringLiteral("echo \"Sync %s platform...\""), {PlatformCaption}) << QString()
         << Format(QStringLiteral("npx cap sync %s"), {PlatformKey}) << QString()
         << Format(QStringLiteral("echo \"Preparing assets for the %s platform...\""), {PlatformCaption})
         << QStringLiteral("npm install @capacitor/assets")
         << Format(QStringLiteral("npx capacitor-assets generate --%s"), {PlatformKey}) << QString()
         << Format(QStringLiteral("echo \"Build the %s platform...\""), {PlatformCaption})
         << Format(QStringLiteral("npx cap build %s"), {PlatformKey});
  AddCapacitorShellEndCommands(PlatformKey);
  AddCapacitorShellPause();
  // Written without a byte-order mark: the system recognises the interpreter line only when "#!"
  // are the first two bytes of the file.
  WriteLinesFile(FileName, QStringLiteral("\n"), false, true);
  FLines.clear();
}

void TCapacitorProjectWriter::AddCapacitorShellHeader(const QString& FileName)
{
  // The interpreter line must be the first item, so unlike the batch header this one has no empty
  // line before it. The quotes around $0 and around the dirname result keep a folder such as
  // "/work/my app" in one piece, and a failed cd ends the script before npm can touch another
  // folder.
  FLines << QStringLiteral("#!/bin/sh") << QString()
         << Format(QStringLiteral("# Created with Quorvel Vantaro v%s"), {OWN::ProgramVersion})
         << Format(Translate(QStringLiteral("# More information at %s")), {OWN::WebSiteAddress}) << QString()
         << Format(QStringLiteral("# Maybe you need to set exec permissions to this script with \"chmod +x %s\""),
                   {FileName})
         << QString()
         // npm works on the current folder: started from elsewhere, the
         // script would install into and create files in that folder.
         << QStringLiteral("# Set this directory as the current one")
         << QStringLiteral("cd \"$(dirname \"$0\")\" || exit 1") << QString() << QStringLiteral("echo \"\"")
         << Format(QStringLiteral("echo \"Created with Quorvel Vantaro v%s\""), {OWN::ProgramVersion})
         << QStringLiteral("echo \"\"")
         << Format(Translate(QStringLiteral("echo \"More information at %s\"")), {OWN::WebSiteAddress})
         << QStringLiteral("echo \"\"");
}

// Unlike the batch texts, the commands are split, so a text of two lines becomes two items and
// WriteLinesFile ends each with a line feed, whatever line breaks the project stored. Trimming
// means that indentation is not kept.
void TCapacitorProjectWriter::AddShellUserCommands(const char* Element, const QString& Comment)
{
  const QString Commands = ConfigText(Element);
  if (Commands.isEmpty())
    return;
  FLines << QString() << Comment;
  for (const QString& Line : TCompilerText::SplitLines(Commands))
    FLines << TCompilerText::Trim(Line);
}

void TCapacitorProjectWriter::AddCapacitorShellStartCommands(const QString& PlatformKey)
{
  // The shell command elements exist for iOS only; for another key nothing is added.
  if (PlatformKey == OWN::IOS)
    AddShellUserCommands("ShellStart", QStringLiteral("# Adding your Shell start commands to be executed"));
}

void TCapacitorProjectWriter::AddCapacitorShellPlugins()
{
  // Takes the same custom list as the batch script, quoted for the shell, so a change to how
  // plugins are chosen belongs in both methods.
  for (const QString& Line : TCompilerText::SplitLines(TCompilerXml::ReadCData(FCapacitor.child("Plugins"), "Custom")))
    FLines << QStringLiteral("npm install ") + TCompilerText::QuoteShellWords(Line);
  for (const TPluginDef& Plugin : StandardPlugins()) {
    // The same selection as in the batch script: the row needs a package name and the project must
    // have the plugin switched on.
    if (!Plugin.Package || !PluginChosen(Plugin))
      continue;
    FLines << QString()
           << Translate(QStringLiteral("# Add the ") + QLatin1String(Plugin.Label) +
                        QStringLiteral(" plugin for our app"))
           << QStringLiteral("npm install ") + QLatin1String(Plugin.Package);
  }
}

void TCapacitorProjectWriter::AddCapacitorShellAfterCommands(const QString& PlatformKey)
{
  // Added before the sync, so what these commands change in the web project is still copied to the
  // platform.
  if (PlatformKey == OWN::IOS)
    AddShellUserCommands("ShellAfter", QStringLiteral("# Adding your Shell after commands to be executed"));
}

void TCapacitorProjectWriter::AddCapacitorShellEndCommands(const QString& PlatformKey)
{
  // Added after the build and before the pause, so their output can still be read.
  if (PlatformKey == OWN::IOS)
    AddShellUserCommands("ShellEnd", QStringLiteral("# Adding your Shell end commands to be executed"));
}

void TCapacitorProjectWriter::AddCapacitorShellPause()
{
  // "read -p" is a bash extension: the prompt is printed by printf with a
  // fixed format (a translation holding % or a quote stays plain text) and a
  // plain read pauses every POSIX shell.
  FLines << QString() << Translate(QStringLiteral("# Pause the script execution, so we can view the results"))
         << QStringLiteral("printf '%s' \"") + TCompilerText::EscapeShellDoubleQuoted(Translate(QStringLiteral("Paused..."))) +
                QStringLiteral("\"; read -r dummy");
}

} // namespace Vantaro::Shared
