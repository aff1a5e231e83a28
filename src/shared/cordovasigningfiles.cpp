// The signing and Electron build files beside config.xml: android_sign.json
// and ios_sign.json (handed to Cordova with --buildConfig), the Windows and
// macOS Electron build files (copied to build.json by the scripts) and
// electron_settings.json (named by config.xml). Every value from the project,
// passwords and paths included, is JSON-escaped: a quote or a backslash in a
// password must not end the string early and make Cordova reject the file.

#include "shared/cordovaprojectwriter.h"

#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include "shared/inputdoor.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The element Prefix + Suffix (a name of the Android, Electron or IOS node).
QByteArray ElementName(const char* Prefix, const char* Suffix)
{
  QByteArray Name(Prefix);
  Name += Suffix;
  return Name;
}

QString Field(const char* Pattern, const QString& Value)
{
  return Format(QLatin1String(Pattern), {TCompilerText::EscapeJsonString(Value)});
}

} // namespace OWN
} // namespace

void TCordovaProjectWriter::WriteCordovaAndroidSignJson(pugi::xml_node Android)
{
  const QString DebugKeystore = TCompilerXml::ReadText(Android, "DebugSignKeystorePath");
  const QString ReleaseKeystore = TCompilerXml::ReadText(Android, "ReleaseSignKeystorePath");
  // Without any keystore an earlier file stays: the scripts go on using it.
  if (DebugKeystore.isEmpty() && ReleaseKeystore.isEmpty())
    return;
  FCompiler.FDoor->RemoveFile(CordovaPath(QStringLiteral("android_sign.json")));

  FCompiler.DoStatus(Translate(QStringLiteral("Writing the Cordova's signing JSON for Android")));
  QStringList Lines = {QStringLiteral("{"), QStringLiteral("  \"android\": {")};
  // The project file stores a package type only when it differs from its
  // default, which is an APK for debug builds and an app bundle for release
  // builds; an absent release type must therefore read as a bundle.
  const auto AddBlock = [&](const char* Block, const QString& Keystore, const char* Prefix, int DefaultPackageType) {
    const auto Value = [&](const char* Suffix) {
      return TCompilerXml::ReadText(Android, OWN::ElementName(Prefix, Suffix).constData());
    };
    const bool Apk =
        TCompilerXml::ReadInteger(Android, OWN::ElementName(Prefix, "PackageType").constData(), DefaultPackageType) == 0;
    Lines << Format(QStringLiteral("    \"%s\": {"), {QLatin1String(Block)})
          << OWN::Field("      \"keystore\": \"%s\",", FCompiler.ResolveProjectPath(Keystore))
          << OWN::Field("      \"storePassword\": \"%s\",", Value("KeystorePass"))
          << OWN::Field("      \"alias\": \"%s\",", Value("PrivateKeyAlias"))
          << OWN::Field("      \"password\": \"%s\",", Value("PrivateKeyPass"))
          << (Apk ? QStringLiteral("      \"packageType\": \"apk\"")
                  : QStringLiteral("      \"packageType\": \"bundle\""));
  };
  AddBlock("debug", DebugKeystore, "DebugSign", 0);
  Lines << QStringLiteral("    },");
  AddBlock("release", ReleaseKeystore, "ReleaseSign", 1);
  Lines << QStringLiteral("    }") << QStringLiteral("  }") << QStringLiteral("}");
  FCompiler.WriteOutputJsonFile(QStringLiteral("cordova/android_sign.json"), TCompilerText::JoinLines(Lines));
}

void TCordovaProjectWriter::WriteElectronSettingsJson(pugi::xml_node Electron)
{
  FCompiler.FDoor->RemoveFile(CordovaPath(QStringLiteral("electron_settings.json")));
  FCompiler.DoStatus(QStringLiteral("Writing the Cordova settings file for Electron"));
  QString Settings = TCompilerXml::ReadCData(Electron, "Settings");
  if (TCompilerText::Trim(Settings).isEmpty()) {
    const QString DefaultPath = TProgramPaths::GetDefaultElectronSettingJsonPath();
    // Cordova reads the file as JSON whenever config.xml names it: with no
    // settings at all it must still be an (empty) object, not an empty file.
    Settings = FCompiler.LookAtSource(DefaultPath, {}) == TInputDoor::TKind::File ? FCompiler.ReadTextFile(DefaultPath)
                                                                             : QStringLiteral("{}");
  }
  FCompiler.WriteOutputJsonFile(QStringLiteral("cordova/electron_settings.json"), Settings);
}

void TCordovaProjectWriter::WriteElectronWinBuildJson(pugi::xml_node Electron)
{
  FCompiler.FDoor->RemoveFile(CordovaPath(QStringLiteral("electron_win_build.json")));
  const QString DebugCertificate =
      FCompiler.ResolveProjectPath(TCompilerXml::ReadText(Electron, "DebugWindowsSignCertFilePath"));
  const QString ReleaseCertificate =
      FCompiler.ResolveProjectPath(TCompilerXml::ReadText(Electron, "ReleaseWindowsSignCertFilePath"));
  FCompiler.DoStatus(QStringLiteral("Writing the Cordova's Electron build JSON for Windows"));
  const QStringList Within{FCompiler.ProjectFolder()};
  const bool HasDebug = TInputDoor::Look(DebugCertificate, Within) == TInputDoor::TKind::File;
  const bool HasRelease = TInputDoor::Look(ReleaseCertificate, Within) == TInputDoor::TKind::File;

  QStringList Lines = {QStringLiteral("{"), QStringLiteral("  \"electron\": {"), QStringLiteral("    \"windows\": {"),
                       QStringLiteral("      \"package\": [\"nsis\"],")};
  if (!HasDebug && !HasRelease) {
    Lines << QStringLiteral("      \"arch\": [\"x64\", \"ia32\"]");
  } else {
    Lines << QStringLiteral("      \"arch\": [\"x64\", \"ia32\"],") << QStringLiteral("      \"signing\": {");
    if (HasDebug) {
      Lines << QStringLiteral("        \"debug\": {")
            << OWN::Field("          \"certificateFile\": \"%s\",", DebugCertificate)
            << OWN::Field("          \"certificatePassword\": \"%s\"",
                     TCompilerXml::ReadText(Electron, "DebugWindowsSignCertPassword"))
            << (HasRelease ? QStringLiteral("        },") : QStringLiteral("        }"));
    }
    if (HasRelease) {
      Lines << QStringLiteral("        \"release\": {")
            << OWN::Field("          \"certificateFile\": \"%s\",", ReleaseCertificate)
            << OWN::Field("          \"certificatePassword\": \"%s\"",
                     TCompilerXml::ReadText(Electron, "ReleaseWindowsSignCertPassword"))
            << QStringLiteral("        }");
    }
    Lines << QStringLiteral("      }");
  }
  Lines << QStringLiteral("    }") << QStringLiteral("  }") << QStringLiteral("}");
  FCompiler.WriteOutputJsonFile(QStringLiteral("cordova/electron_win_build.json"), TCompilerText::JoinLines(Lines));
}

void TCordovaProjectWriter::WriteElectronMacBuildJson(pugi::xml_node Electron)
{
  FCompiler.FDoor->RemoveFile(CordovaPath(QStringLiteral("electron_mac_build.json")));
  const auto Value = [&](const char* Block, const char* Member) {
    return TCompilerXml::ReadText(Electron, OWN::ElementName(OWN::ElementName("SignMac", Block).constData(), Member).constData());
  };
  FCompiler.DoStatus(QStringLiteral("Writing the Cordova's Electron build JSON for Mac OS"));
  const bool HasDebug = !Value("Debug", "Entitlements").isEmpty();
  const bool HasRelease = !Value("Release", "Entitlements").isEmpty();
  const bool HasStore = !Value("Store", "Entitlements").isEmpty();

  QStringList Lines = {QStringLiteral("{"), QStringLiteral("  \"electron\": {"), QStringLiteral("    \"mac\": {")};
  if (!HasDebug && !HasRelease && !HasStore) {
    Lines << QStringLiteral("      \"package\": [\"dmg\", \"mas\", \"mas-dev\"]");
  } else {
    Lines << QStringLiteral("      \"package\": [\"dmg\", \"mas\", \"mas-dev\"],")
          << QStringLiteral("      \"signing\": {");
    // The store block has no requirements line.
    const auto AddBlock = [&](const char* Key, const char* Block, bool Requirements, bool MoreFollow) {
      Lines << Format(QStringLiteral("        \"%s\": {"), {QLatin1String(Key)})
            << OWN::Field("          \"entitlements\": \"%s\",", Value(Block, "Entitlements"))
            << OWN::Field("          \"entitlementsInherit\": \"%s\",", Value(Block, "EntitlementsInherit"))
            << OWN::Field("          \"identity\": \"%s\",", Value(Block, "Identity"));
      if (Requirements)
        Lines << OWN::Field("          \"requirements\": \"%s\",", Value(Block, "Requirements"));
      Lines << OWN::Field("          \"provisioningProfile\": \"%s\"", Value(Block, "Provisioning"))
            << (MoreFollow ? QStringLiteral("        },") : QStringLiteral("        }"));
    };
    if (HasDebug)
      AddBlock("debug", "Debug", true, HasRelease || HasStore);
    if (HasRelease)
      AddBlock("release", "Release", true, HasStore);
    if (HasStore)
      AddBlock("store", "Store", false, false);
    Lines << QStringLiteral("      }");
  }
  Lines << QStringLiteral("    }") << QStringLiteral("  }") << QStringLiteral("}");
  FCompiler.WriteOutputJsonFile(QStringLiteral("cordova/electron_mac_build.json"), TCompilerText::JoinLines(Lines));
}

void TCordovaProjectWriter::WriteCordovaIOSSignJson(pugi::xml_node IOS, int ShellEOL)
{
  FCompiler.FDoor->RemoveFile(CordovaPath(QStringLiteral("ios_sign.json")));
  // The release identity alone makes no file.
  if (TCompilerXml::ReadText(IOS, "DebugSignCodeIdentity").isEmpty())
    return;

  FCompiler.DoStatus(Translate(QStringLiteral("Writing the Cordova's signing JSON for iOS")));
  QStringList Lines = {QStringLiteral("{"), QStringLiteral("  \"ios\": {")};
  const auto AddBlock = [&](const char* Block, const char* Prefix) {
    const auto Name = [&](const char* Suffix) { return OWN::ElementName(Prefix, Suffix); };
    Lines << Format(QStringLiteral("    \"%s\": {"), {QLatin1String(Block)})
          << OWN::Field("      \"codeSignIdentity\": \"%s\",", TCompilerXml::ReadText(IOS, Name("CodeIdentity").constData()))
          << OWN::Field("      \"developmentTeam\": \"%s\",", TCompilerXml::ReadText(IOS, Name("DevTeam").constData()))
          << OWN::Field("      \"packageType\": \"%s\",",
                   TCompilerXml::ReadText(IOS, Name("PackageType").constData(), QStringLiteral("development")))
          << QStringLiteral("      \"buildFlag\": [");
    const QStringList Flags = TCompilerText::SplitLines(TCompilerXml::ReadCData(IOS, Name("BuildFlags").constData()));
    for (qsizetype Index = 0; Index < Flags.size(); ++Index)
      Lines << OWN::Field(Index + 1 < Flags.size() ? "        \"%s\"," : "        \"%s\"", Flags[Index]);
    Lines << QStringLiteral("      ]");
  };
  AddBlock("debug", "DebugSign");
  Lines << QStringLiteral("    },");
  AddBlock("release", "ReleaseSign");
  Lines << QStringLiteral("    }") << QStringLiteral("  }") << QStringLiteral("}");
  // Config/ShellEOL chooses the line end; a lone carriage return is still
  // white space to a JSON reader, so either choice gives a valid file; a
  // byte-order mark is not, to the readers that take JSON as RFC 8259 has it.
  WriteLinesFile(QStringLiteral("ios_sign.json"), Lines, ShellEOL == 0 ? QStringLiteral("\n") : QStringLiteral("\r"),
                 false);
}

} // namespace Vantaro::Shared
