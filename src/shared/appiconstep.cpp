#include "shared/appiconstep.h"

#include "shared/compilermodule.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/iconresizermodule.h"
#include "shared/programpaths.h"
#include "shared/splashresizermodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vantaro::Shared {

namespace {

const QString WebIconRelPath = QStringLiteral("www/app/images/icon.png");
// The web-app manifest's icon, made from the web app's master icon.
const QString WebAppIconRelPath = QStringLiteral("www/app/images/webappicon.png");

} // namespace

TAppIconStep::TAppIconStep(TCompilerModule& Compiler) : FCompiler(Compiler) {}

void TAppIconStep::CreateResizers(TCompilerModule& Compiler)
{
  Compiler.FIconResizer = std::make_shared<TIconResizerModule>();
  Compiler.FSplashResizer = std::make_shared<TSplashResizerModule>();
  TCompilerModule* Owner = &Compiler;
  // IconResizerError and SplashResizerError: the message unchanged.
  const TOnResizerError PassError = [Owner](TResizerModule*, const QString& ErrorMsg) { Owner->DoError(ErrorMsg); };
  Compiler.FIconResizer->OnResizerError = PassError;
  Compiler.FSplashResizer->OnResizerError = PassError;
  // IconResizerProgress and SplashResizerProgress.
  Compiler.FIconResizer->OnResizerProgress = [Owner](TResizerModule*, const QString& IconName) {
    const QString Msg = Format(Translate(QStringLiteral("Preparing the \"%s\" app icon.")), {IconName});
    Owner->DoStatus(Msg);
    Owner->DoStatusEx(Msg);
  };
  Compiler.FSplashResizer->OnResizerProgress = [Owner](TResizerModule*, const QString& SplashName) {
    const QString Msg = Format(Translate(QStringLiteral("Preparing the \"%s\" app splash.")), {SplashName});
    Owner->DoStatus(Msg);
    Owner->DoStatusEx(Msg);
  };
}

void TAppIconStep::Run(pugi::xml_node App, bool ForCordova, bool ForCapacitor)
{
  const QString IconText = TCompilerXml::ReadText(App, "Icon");
  const QString IconPath = FCompiler.ResolveProjectPath(IconText);
  // An empty Icon resolves to the project folder itself: only a file counts.
  const bool HasProjectIcon = !IconText.isEmpty() && QFileInfo(IconPath).isFile();

  QString Source;
  if (HasProjectIcon) {
    Source = IconPath;
  } else {
    const QString DefaultIcon = TProgramPaths::GetAppDefaultIconPath();
    if (!QFileInfo(DefaultIcon).isFile()) {
      FCompiler.DoStatus(QStringLiteral("Missing default icon. Reinstall Quorvel Vantaro!"));
      return;
    }
    Source = DefaultIcon;
    FCompiler.DoStatus(Translate(QStringLiteral("Non existing app icon. Use the default one.")));
  }

  QString Target;
  if (ForCordova) {
    QDir().mkpath(FCompiler.FOutputDirPath + QStringLiteral("cordova/res"));
    Target = QStringLiteral("cordova/res/icon.png");
    FCompiler.DoStatus(HasProjectIcon ? QStringLiteral("Prepare the app icon for Cordova")
                                      : Translate(QStringLiteral("Prepare the app icon for Apache Cordova")));
  } else if (ForCapacitor) {
    QDir().mkpath(FCompiler.FOutputDirPath + QStringLiteral("capacitor/assets"));
    Target = QStringLiteral("capacitor/assets/icon-only.png");
    FCompiler.DoStatus(QStringLiteral("Prepare the app icon for Capacitor"));
  } else {
    Target = WebIconRelPath;
    FCompiler.DoStatus(Translate(QStringLiteral("Prepare the app icon for HTML5")));
  }
  CopyIfChanged(Source, Target);
}

bool TAppIconStep::FileHasChanged(const QString& Source, const QString& Target)
{
  const QFileInfo TargetInfo(Target);
  if (TargetInfo.isFile() && QFileInfo(Source).isFile() && !TSysUtils::FilesHaveSameDateTime(Source, Target))
    return true;
  // A missing file counts as size -1, so a missing target always differs.
  return TSysUtils::GetSizeOfFile(Source) != TSysUtils::GetSizeOfFile(Target);
}

void TAppIconStep::CopyIfChanged(const QString& Source, const QString& RelTarget)
{
  const QString Target = FCompiler.FOutputDirPath + RelTarget;
  if (!FileHasChanged(Source, Target))
    return;
  // A failed copy is not reported; the icon counts as changed all the same,
  // so the icon sets are made again from whatever master is there.
  TSysUtils::CopyFile(Source, Target);
  FCompiler.FAppIconHasChanged = true;
  if (RelTarget == WebIconRelPath) {
    // The web-app manifest's icon was made from the master just replaced.
    // Removing it now keeps a build cancelled before the manifest step from
    // leaving the old picture behind as if it were up to date: the next
    // build finds it missing and makes it again.
    const QString WebAppIcon = FCompiler.FOutputDirPath + WebAppIconRelPath;
    if (QFileInfo::exists(WebAppIcon))
      QFile::remove(WebAppIcon);
  }
}

} // namespace Vantaro::Shared
