#include "shared/appiconstep.h"

#include "shared/compilermodule.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/optionrules.h"
#include "shared/iconresizermodule.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/splashresizermodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"


namespace Vantaro::Shared {

namespace {
namespace OWN {

// The folder of the manifests' icons, made from the web app's master icon.
const QString WebImagesRelPath = QStringLiteral("www/app/images/");

} // namespace OWN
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
  // An icon or splash screen not written while the manifests and platform
  // files list it: the run goes on and fails. A missing source picture is
  // said and not failed (the build goes on without the program's icon).
  const auto Failed = [Owner](TResizerModule*) { Owner->MarkFailed(); };
  Compiler.FIconResizer->OnRowNotMade = Failed;
  Compiler.FSplashResizer->OnRowNotMade = Failed;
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

bool TAppIconStep::Run(pugi::xml_node App, bool ForCordova, bool ForCapacitor)
{
  const QString IconText = TCompilerXml::ReadText(App, "Icon");
  QString Admitted = FCompiler.ProjectPicture(IconText);
  // A file that is no picture would give no icon of any size, and manifests
  // listing icons never written: it is refused, naming it, and the app gets
  // the program's icon.
  if (!Admitted.isEmpty()) {
    if (const QString Problem = TOptionRules::PictureProblem(Admitted); !Problem.isEmpty()) {
      FCompiler.ReportOptionProblem(TOptionRules::Message({Translate(QStringLiteral("Icon")), IconText, Problem}));
      Admitted.clear();
    }
  }
  const bool HasProjectIcon = !Admitted.isEmpty();

  QString Source;
  if (HasProjectIcon) {
    Source = Admitted;
  } else {
    const QString DefaultIcon = TProgramPaths::GetAppDefaultIconPath();
    if (TInputDoor::Look(DefaultIcon, {}) != TInputDoor::TKind::File) {
      FCompiler.DoStatus(QStringLiteral("Missing default icon. Reinstall Quorvel Vantaro!"));
      return false;
    }
    Source = DefaultIcon;
    FCompiler.DoStatus(Translate(QStringLiteral("Non existing app icon. Use the default one.")));
  }

  QString Target;
  if (ForCordova) {
    Target = QLatin1String(CordovaIconRelPath);
    FCompiler.DoStatus(HasProjectIcon ? QStringLiteral("Prepare the app icon for Cordova")
                                      : Translate(QStringLiteral("Prepare the app icon for Apache Cordova")));
  } else if (ForCapacitor) {
    Target = QLatin1String(CapacitorIconRelPath);
    FCompiler.DoStatus(QStringLiteral("Prepare the app icon for Capacitor"));
  } else {
    Target = QLatin1String(WebIconRelPath);
    FCompiler.DoStatus(Translate(QStringLiteral("Prepare the app icon for HTML5")));
  }
  if (!CopyIfChanged(Source, Target))
    return false;
  if (Target == QLatin1String(CapacitorIconRelPath))
    return true;
  FCompiler.FAppIconHasChanged = true;
  if (Target == QLatin1String(WebIconRelPath)) {
    // The manifests' icons were made from the master just replaced.
    // Removing them now keeps a build cancelled before the manifest steps
    // from leaving the old pictures behind as if they were up to date: the
    // next build finds them missing and makes them again.
    const QString ImagesDir = FCompiler.FOutputDirPath + OWN::WebImagesRelPath;
    for (const QString& Icon : TIconResizerModule::GroupIcons(imWebApp | imProWebApp))
      FCompiler.FDoor->RemoveFile(ImagesDir + Icon);
  }
  return true;
}

bool TAppIconStep::CopyIfChanged(const QString& Source, const QString& RelTarget)
{
  // Missing, no longer the copy a compile made there (another program's
  // file, a second name of a file elsewhere, a link), or made of another
  // version of the icon (any write of it, whatever its size and times): the
  // icon sets are made again from the icon itself.
  const QString Target = FCompiler.FOutputDirPath + RelTarget;
  if (FCompiler.FileIsUnchanged(Source, Target))
    return false;
  // A copy that could not be written is reported by the copy; the icon
  // counts as changed all the same, so the icon sets are made again from
  // whatever master is there.
  FCompiler.CopyPictureOut(Source, Target);
  return true;
}

} // namespace Vantaro::Shared
