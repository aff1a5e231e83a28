#include "shared/splashresizermodule.h"

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"


namespace Vantaro::Shared {

namespace {
namespace OWN {

// The dark table holds the same rows in the same order, each name with
// "~dark" before ".png"; the Cordova configuration lists both by these names.
constexpr TSplashRow LightRows[TSplashResizerModule::SplashMapsCount] = {
    {skPortrait, "ios/Default@2x~universal~anyany.png", 2732, 2732},
    {skPortrait, "ios/Default@2x~universal~comany.png", 1278, 2732},
    {skPortrait, "ios/Default@3x~universal~anyany.png", 2208, 2208},
    {skPortrait, "ios/Default@3x~universal~comany.png", 1242, 2208},
    {skPortrait, "ios/Default@2x~iphone~anyany.png", 1134, 1134},
    {skPortrait, "ios/Default@2x~iphone~comany.png", 750, 1134},
    {skPortrait, "ios/Default@3x~iphone~anyany.png", 2208, 2208},
    {skPortrait, "ios/Default@3x~iphone~comany.png", 1242, 2208},
    {skPortrait, "ios/Default@2x~ipad~anyany.png", 2732, 2732},
    {skPortrait, "ios/Default@2x~ipad~comany.png", 1278, 2732},
    {skLandscape, "ios/Default@3x~universal~anycom.png", 2208, 1242},
    {skLandscape, "ios/Default@2x~universal~comcom.png", 1334, 750},
    {skLandscape, "ios/Default@2x~iphone~comcom.png", 1334, 750},
    {skLandscape, "ios/Default@3x~iphone~anycom.png", 2208, 1242},
};

constexpr TSplashRow DarkRows[TSplashResizerModule::SplashMapsCount] = {
    {skPortrait, "ios/Default@2x~universal~anyany~dark.png", 2732, 2732},
    {skPortrait, "ios/Default@2x~universal~comany~dark.png", 1278, 2732},
    {skPortrait, "ios/Default@3x~universal~anyany~dark.png", 2208, 2208},
    {skPortrait, "ios/Default@3x~universal~comany~dark.png", 1242, 2208},
    {skPortrait, "ios/Default@2x~iphone~anyany~dark.png", 1134, 1134},
    {skPortrait, "ios/Default@2x~iphone~comany~dark.png", 750, 1134},
    {skPortrait, "ios/Default@3x~iphone~anyany~dark.png", 2208, 2208},
    {skPortrait, "ios/Default@3x~iphone~comany~dark.png", 1242, 2208},
    {skPortrait, "ios/Default@2x~ipad~anyany~dark.png", 2732, 2732},
    {skPortrait, "ios/Default@2x~ipad~comany~dark.png", 1278, 2732},
    {skLandscape, "ios/Default@3x~universal~anycom~dark.png", 2208, 1242},
    {skLandscape, "ios/Default@2x~universal~comcom~dark.png", 1334, 750},
    {skLandscape, "ios/Default@2x~iphone~comcom~dark.png", 1334, 750},
    {skLandscape, "ios/Default@3x~iphone~anycom~dark.png", 2208, 1242},
};

int SplashCompressionLevelSetting()
{
  return ProgramConfig ? ProgramConfig->Behaviour.SplashCompressionLevel : 5;
}

} // namespace OWN
} // namespace

TSplashResizerModule::TSplashResizerModule() : TResizerModule(OWN::SplashCompressionLevelSetting()) {}

const TSplashRow* TSplashResizerModule::SplashMaps(bool Dark) { return Dark ? OWN::DarkRows : OWN::LightRows; }

void TSplashResizerModule::ConvertSplash(const QString& OriginalSplashPath, const QString& OutputBaseDir,
                                         TSplashKind SplashKind, TSplashMaps IncludedSplashMaps, bool OnlyMissing)
{
  Convert(false, OriginalSplashPath, OutputBaseDir, SplashKind, IncludedSplashMaps, OnlyMissing);
}

void TSplashResizerModule::ConvertDarkSplash(const QString& OriginalSplashPath, const QString& OutputBaseDir,
                                             TSplashKind SplashKind, TSplashMaps IncludedSplashMaps, bool OnlyMissing)
{
  Convert(true, OriginalSplashPath, OutputBaseDir, SplashKind, IncludedSplashMaps, OnlyMissing);
}

QStringList TSplashResizerModule::MissingSplashes(const QString& OutputBaseDir, TSplashKind SplashKind,
                                                  TSplashMaps IncludedSplashMaps, bool Dark) const
{
  QStringList Missing;
  if (!IncludedSplashMaps.testFlag(smCordovaIOS))
    return Missing;
  const QString BaseDir = WithTrailingSlash(OutputBaseDir);
  const TSplashRow* Table = SplashMaps(Dark);
  for (int Index = 0; Index < SplashMapsCount; ++Index)
    if (Table[Index].Kind == SplashKind && !OutputExists(BaseDir + QLatin1String(Table[Index].RelPath)))
      Missing.append(QLatin1String(Table[Index].RelPath));
  return Missing;
}

void TSplashResizerModule::Convert(bool Dark, const QString& OriginalSplashPath, const QString& OutputBaseDir,
                                   TSplashKind SplashKind, TSplashMaps IncludedSplashMaps, bool OnlyMissing)
{
  if (!ForceDirectory(Door().get(), OutputBaseDir)) {
    RowNotMade(Dark ? Translate(QStringLiteral("Cannot create the dark splash output directory."))
                 : Translate(QStringLiteral("Cannot create the splash output directory.")));
    return;
  }
  if (!IsPictureFile(OriginalSplashPath)) {
    DoError(Dark ? Translate(QStringLiteral("The original dark splash path do not exists."))
                 : Translate(QStringLiteral("The original splash path do not exists.")));
    return;
  }
  if (!IncludedSplashMaps.testFlag(smCordovaIOS))
    return;
  const QString BaseDir = WithTrailingSlash(OutputBaseDir);
  const TSplashRow* Table = SplashMaps(Dark);
  for (int Index = 0; Index < SplashMapsCount; ++Index) {
    if (Cancelled())
      return;
    const TSplashRow& Row = Table[Index];
    if (Row.Kind != SplashKind)
      continue;
    // A row made ahead was missing when it was planned.
    const QString Target = BaseDir + QLatin1String(Row.RelPath);
    if (OnlyMissing && !Prepared(Target) && OutputExists(Target))
      continue;
    ConvertRow(OriginalSplashPath, BaseDir, Row);
  }
}

std::vector<TPictureRecipe> TSplashResizerModule::Plan(bool Dark, const QString& OriginalSplashPath,
                                                       const QString& OutputBaseDir, TSplashKind SplashKind,
                                                       TSplashMaps IncludedSplashMaps, bool OnlyMissing) const
{
  std::vector<TPictureRecipe> Recipes;
  // The conversion reports a missing source itself and writes nothing.
  if (!IsPictureFile(OriginalSplashPath) || !IncludedSplashMaps.testFlag(smCordovaIOS))
    return Recipes;
  const QString BaseDir = WithTrailingSlash(OutputBaseDir);
  const TSplashRow* Table = SplashMaps(Dark);
  for (int Index = 0; Index < SplashMapsCount; ++Index) {
    const TSplashRow& Row = Table[Index];
    const QString Target = BaseDir + QLatin1String(Row.RelPath);
    if (Row.Kind == SplashKind && (!OnlyMissing || !OutputExists(Target)))
      Recipes.push_back(Recipe(OriginalSplashPath, Target, qMax(Row.Width, Row.Height), Row.Width, Row.Height));
  }
  return Recipes;
}

void TSplashResizerModule::ConvertRow(const QString& Source, const QString& BaseDir, const TSplashRow& Row)
{
  const QString RelPath = QLatin1String(Row.RelPath);
  MakeRow(Recipe(Source, BaseDir + RelPath, qMax(Row.Width, Row.Height), Row.Width, Row.Height), RelPath,
          Format(Translate(QStringLiteral("Error when creating the \"%s\" splash directory.")), {RelPath}),
          Format(QStringLiteral("Error when saving the \"%s\" splash."), {RelPath}));
}

} // namespace Vantaro::Shared
