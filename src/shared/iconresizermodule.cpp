/*
 * Turns one square picture into the icon files of several platforms, driven by a fixed table of
 * paths and sizes. A set of group flags is mapped to index ranges of that table, and the
 * conversion, the listing of icons and the planning ahead walk those same ranges, so they agree on
 * files and order. Conversions check the output folder and the source pictures first, then pass
 * one row at a time to the base class. The adaptive Android rows belong to no range and are
 * reached by fixed indexes instead.
 */
#include "shared/iconresizermodule.h"

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"


namespace Vantaro::Shared {

namespace {
namespace OWN {

constexpr unsigned Adaptive = 0;

// The order of the rows is part of the contract: conversions walk ranges of
// it, and callers list the files in the same order.
constexpr TIconRow Rows[TIconResizerModule::IconMapsCount] = {
    {"icon-only.png", 1024, 1024, imCapacitor},           // 0
    {"electron/icon.png", 512, 512, imCordovaElectron},    // 1
    {"electron/installer.png", 512, 512, imCordovaElectron},
    {"android/ldpi.png", 36, 36, imCordovaAndroid},        // 3
    {"android/mdpi.png", 48, 48, imCordovaAndroid},
    {"android/hdpi.png", 72, 72, imCordovaAndroid},
    {"android/xhdpi.png", 96, 96, imCordovaAndroid},
    {"android/xxhdpi.png", 144, 144, imCordovaAndroid},
    {"android/xxxhdpi.png", 192, 192, imCordovaAndroid},
    {"android/ldpi_fg.png", 36, 36, Adaptive},             // 9
    {"android/mdpi_fg.png", 48, 48, Adaptive},
    {"android/hdpi_fg.png", 72, 72, Adaptive},
    {"android/xhdpi_fg.png", 96, 96, Adaptive},
    {"android/xxhdpi_fg.png", 144, 144, Adaptive},
    {"android/xxxhdpi_fg.png", 192, 192, Adaptive},
    {"android/ldpi_bg.png", 36, 36, Adaptive},             // 15
    {"android/mdpi_bg.png", 48, 48, Adaptive},
    {"android/hdpi_bg.png", 72, 72, Adaptive},
    {"android/xhdpi_bg.png", 96, 96, Adaptive},
    {"android/xxhdpi_bg.png", 144, 144, Adaptive},
    {"android/xxxhdpi_bg.png", 192, 192, Adaptive},
    {"webappicon.png", 128, 128, imWebApp},                // 21
    {"ios/icon-60@3x.png", 180, 180, imCordovaIOS},        // 22
    {"ios/icon-60.png", 60, 60, imCordovaIOS},
    {"ios/icon-60@2x.png", 120, 120, imCordovaIOS},
    {"ios/icon-76.png", 76, 76, imCordovaIOS},
    {"ios/icon-76@2x.png", 152, 152, imCordovaIOS},
    {"ios/icon-40.png", 40, 40, imCordovaIOS},
    {"ios/icon-40@2x.png", 80, 80, imCordovaIOS},
    {"ios/icon.png", 57, 57, imCordovaIOS},
    {"ios/icon@2x.png", 114, 114, imCordovaIOS},
    {"ios/icon-72.png", 72, 72, imCordovaIOS},
    {"ios/icon-72@2x.png", 144, 144, imCordovaIOS},
    {"ios/icon-small.png", 29, 29, imCordovaIOS},
    {"ios/icon-small@2x.png", 58, 58, imCordovaIOS},
    {"ios/icon-small@3x.png", 87, 87, imCordovaIOS},
    {"ios/icon-50.png", 50, 50, imCordovaIOS},
    {"ios/icon-50@2x.png", 100, 100, imCordovaIOS},
    {"ios/icon-83.5@2x.png", 167, 167, imCordovaIOS},
    {"ios/icon-1024.png", 1024, 1024, imCordovaIOS},       // 39
    {"icon-192.png", 192, 192, imProWebApp},               // 40
    {"icon-512.png", 512, 512, imProWebApp},
};

// A run of consecutive rows in Rows that one group flag selects; First and Last are both included,
// so {imWebApp, 21, 21} is one row and {imCordovaIOS, 22, 39} is eighteen. The functions here
// select by these ranges and not by the Group column of the rows, so inserting or moving a row
// means updating both, as well as the fixed indexes 9 to 20 of the adaptive functions.
struct TRange
{
  TIconMap Group;
  int First;
  int Last;
};

// The conversion order of ConvertIcon: web app, progressive web app,
// Capacitor, Electron, Android, iOS.
constexpr TRange GroupRanges[] = {
    {imWebApp, 21, 21},        {imProWebApp, 40, 41},  {imCapacitor, 0, 0},
    {imCordovaElectron, 1, 2}, {imCordovaAndroid, 3, 8}, {imCordovaIOS, 22, 39},
};

// Runs while a resizer is being constructed and hands it a plain number, so a later change of the
// setting does not reach a resizer that already exists.
int IconsCompressionLevelSetting()
{
  return ProgramConfig ? ProgramConfig->Behaviour.IconsCompressionLevel : 5;
}

} // namespace OWN
} // namespace

TIconResizerModule::TIconResizerModule() : TResizerModule(OWN::IconsCompressionLevelSetting()) {}

// The pointer refers to a constant table that lives as long as the program: callers must not free
// it, and valid indexes are 0 to IconMapsCount - 1.
const TIconRow* TIconResizerModule::IconMaps() { return OWN::Rows; }

void TIconResizerModule::ConvertIcon(const QString& OriginalIconPath, const QString& OutputBaseDir,
                                     TIconsMaps IncludedIconsMaps, bool OnlyMissing)
{
  // The folder comes before the source check, so with both at fault only the folder is reported.
  if (!ForceDirectory(Door().get(), OutputBaseDir)) {
    RowNotMade(Translate(QStringLiteral("Cannot create the icons output directory.")));
    return;
  }
  if (!IsPictureFile(OriginalIconPath)) {
    DoError(Translate(QStringLiteral("The original icon path do not exists.")));
    return;
  }
  // Cancellation is checked here between groups and again before each row in ConvertRows; rows
  // already handled stay as they are.
  for (const OWN::TRange& Range : OWN::GroupRanges) {
    if (Cancelled())
      return;
    if (IncludedIconsMaps.testFlag(Range.Group))
      ConvertRows(OriginalIconPath, OutputBaseDir, Range.First, Range.Last, OnlyMissing);
  }
}

void TIconResizerModule::ConvertAndroidAdaptativeIcon(const QString& OriginalFgIconPath,
                                                      const QString& OriginalBgIconPath, const QString& OutputBaseDir,
                                                      bool OnlyMissing)
{
  if (!ForceDirectory(Door().get(), OutputBaseDir)) {
    RowNotMade(Translate(QStringLiteral("Cannot create the icons output directory.")));
    return;
  }
  if (!IsPictureFile(OriginalFgIconPath)) {
    DoError(QStringLiteral("The original foreground icon path do not exists."));
    return;
  }
  // Both pictures are checked before the first row is converted, so a missing background does not
  // leave a new set of foregrounds without its partner.
  if (!IsPictureFile(OriginalBgIconPath)) {
    DoError(QStringLiteral("The original background icon path do not exists."));
    return;
  }
  ConvertRows(OriginalFgIconPath, OutputBaseDir, 9, 14, OnlyMissing);
  ConvertRows(OriginalBgIconPath, OutputBaseDir, 15, 20, OnlyMissing);
}

// The result follows GroupRanges, not the table or the bit values: imCapacitor | imWebApp gives
// "webappicon.png" (row 21) and then "icon-only.png" (row 0). An empty set gives an empty list.
QStringList TIconResizerModule::GroupIcons(TIconsMaps IncludedIconsMaps)
{
  QStringList Icons;
  for (const OWN::TRange& Range : OWN::GroupRanges) {
    if (!IncludedIconsMaps.testFlag(Range.Group))
      continue;
    for (int Index = Range.First; Index <= Range.Last; ++Index)
      Icons.append(QLatin1String(OWN::Rows[Index].RelPath));
  }
  return Icons;
}

QStringList TIconResizerModule::MissingIcons(const QString& OutputBaseDir, TIconsMaps IncludedIconsMaps) const
{
  const QString BaseDir = WithTrailingSlash(OutputBaseDir);
  QStringList Missing;
  for (const QString& Icon : GroupIcons(IncludedIconsMaps))
    if (!OutputExists(BaseDir + Icon))
      Missing.append(Icon);
  return Missing;
}

QStringList TIconResizerModule::MissingAdaptativeIcons(const QString& OutputBaseDir) const
{
  const QString BaseDir = WithTrailingSlash(OutputBaseDir);
  QStringList Missing;
  // These rows have no group flag, so GroupIcons cannot supply them and the two adaptive ranges,
  // 9-14 and 15-20, are walked as one.
  for (int Index = 9; Index <= 20; ++Index)
    if (!OutputExists(BaseDir + QLatin1String(OWN::Rows[Index].RelPath)))
      Missing.append(QLatin1String(OWN::Rows[Index].RelPath));
  return Missing;
}

// First and Last are both included and must lie within the table, as nothing here checks them.
void TIconResizerModule::ConvertRows(const QString& Source, const QString& OutputBaseDir, int First, int Last,
                                     bool OnlyMissing)
{
  const QString BaseDir = WithTrailingSlash(OutputBaseDir);
  for (int Index = First; Index <= Last; ++Index) {
    if (Cancelled())
      return;
    // With OnlyMissing, an existing target is skipped unless it was prepared ahead; a prepared row
    // still goes through ConvertRow even if its file has appeared since.
    const QString Target = BaseDir + QLatin1String(OWN::Rows[Index].RelPath);
    // A row made ahead was missing when it was planned.
    if (OnlyMissing && !Prepared(Target) && OutputExists(Target))
      continue;
    ConvertRow(Source, BaseDir, OWN::Rows[Index]);
  }
}

// Both error texts are built before the outcome is known and handed to MakeRow along with the
// recipe. Each pattern is translated before the path is filled in, because the catalogue is keyed
// by the text that still contains "%s".
void TIconResizerModule::ConvertRow(const QString& Source, const QString& BaseDir, const TIconRow& Row)
{
  const QString RelPath = QLatin1String(Row.RelPath);
  MakeRow(Recipe(Source, BaseDir + RelPath, 0, Row.Width, Row.Height), RelPath,
          Format(Translate(QStringLiteral("Error when creating the \"%s\" icon directory.")), {RelPath}),
          Format(Translate(QStringLiteral("Error when saving the \"%s\" icon.")), {RelPath}));
}

// Repeats the row selection of ConvertIcon without writing anything. The recipe arguments must
// stay the same as in ConvertRow, and the target path must be built as in ConvertRows, or the plan
// would describe other pictures than the conversion asks for.
std::vector<TPictureRecipe> TIconResizerModule::Plan(const QString& OriginalIconPath, const QString& OutputBaseDir,
                                                     TIconsMaps IncludedIconsMaps, bool OnlyMissing) const
{
  std::vector<TPictureRecipe> Recipes;
  // ConvertIcon reports the missing source itself and writes nothing.
  if (!IsPictureFile(OriginalIconPath))
    return Recipes;
  const QString BaseDir = WithTrailingSlash(OutputBaseDir);
  for (const OWN::TRange& Range : OWN::GroupRanges) {
    if (!IncludedIconsMaps.testFlag(Range.Group))
      continue;
    for (int Index = Range.First; Index <= Range.Last; ++Index) {
      const QString Target = BaseDir + QLatin1String(OWN::Rows[Index].RelPath);
      // File existence is judged at the time of planning. For imCordovaAndroid with OnlyMissing
      // and only android/hdpi.png absent, the plan holds a single 72 x 72 recipe; without
      // OnlyMissing it holds all six rows, 3 to 8.
      if (!OnlyMissing || !OutputExists(Target))
        Recipes.push_back(Recipe(OriginalIconPath, Target, 0, OWN::Rows[Index].Width, OWN::Rows[Index].Height));
    }
  }
  return Recipes;
}

} // namespace Vantaro::Shared
