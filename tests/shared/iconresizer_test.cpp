// The icon and splash generators: every file of the tables at its size and
// path, the centre crop of the splash screens, cancellation, the failures
// they report, the compression levels, and the "only missing" conversions.
#include "shared/iconresizermodule.h"
#include "shared/outputdoor.h"
#include "shared/programconfig.h"
#include "shared/splashresizermodule.h"

#include "support/temphome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
namespace OWN {

using namespace Vantaro::Shared;

// Returns the path even when the save fails, so a call can sit inside a declaration; the failure
// is recorded but does not stop the test. The format is fixed to PNG, and an existing file is
// overwritten, which the last test uses to change a source's pixels.
QString SavePicture(const QString& Path, const QImage& Picture)
{
  // QImage::save does not create folders, so the parent has to exist first.
  QDir().mkpath(QFileInfo(Path).absolutePath());
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
  return Path;
}

// One flat colour keeps its value when the picture is scaled, so a test can read a single pixel of
// a resized file and compare it exactly.
QImage Plain(int Width, int Height, QColor Colour)
{
  QImage Picture(Width, Height, QImage::Format_ARGB32);
  Picture.fill(Colour);
  return Picture;
}

// Takes the size through the reader rather than by loading the whole picture. A missing file or
// another format gives the invalid QSize (-1, -1), which equals none of the expected sizes, so one
// comparison covers existence, format and dimensions.
QSize PngSize(const QString& Path)
{
  QImageReader Reader(Path);
  if (Reader.format() != "png")
    return QSize();
  return Reader.size();
}

// Every file below Dir, relative to it.
QStringList FilesBelow(const QString& Dir)
{
  QStringList Files;
  QDirIterator It(Dir, QDir::Files, QDirIterator::Subdirectories);
  // hasNext must be asked before each next; a folder that does not exist simply yields an empty
  // list.
  while (It.hasNext())
    Files.append(QDir(Dir).relativeFilePath(It.next()));
  // The iterator promises no order, so the list is sorted to be comparable with another sorted
  // list.
  Files.sort();
  return Files;
}

// What a module reported, in order.
struct TEvents
{
  QStringList Progress;
  QStringList Errors;

  // The handlers capture this, so the object must stay in place and alive for as long as the
  // module may report. Attaching replaces handlers set earlier, and a test may in turn replace one
  // of them afterwards and keep the other.
  void Attach(TResizerModule& Module)
  {
    Module.OnResizerProgress = [this](TResizerModule*, const QString& Name) { Progress.append(Name); };
    Module.OnResizerError = [this](TResizerModule*, const QString& Msg) { Errors.append(Msg); };
  }
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty work folder
// and a door of its own, and nothing written by one test is seen by another.
class ResizerTest : public ::testing::Test
{
protected:
  // Ends in a slash so that the relative names of the tables can be appended directly. The folder
  // is not created here; the conversions have to do that.
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString Source(const QString& Name) const { return Work.path() + QStringLiteral("/src/") + Name; }

  Vantaro::Tests::TTempHome Home;
  // Must stay declared before Door, whose initialiser reads Work.path(): members are initialised
  // in the order of their declaration. The folder and its contents are removed when the fixture is
  // destroyed.
  QTemporaryDir Work;
  // Every picture is written through a door, as a compile's are.
  std::shared_ptr<TOutputDoor> Door = std::make_shared<TOutputDoor>(QStringList{Work.path()}, false);
};

struct TIconCase
{
  // Relative to the output folder, and also the exact text the module passes to its progress
  // handler.
  const char* Path;
  // Width and height in pixels, as icons are square.
  int Side;
};

// The icon table as the platforms need it, in the order of a conversion with
// every group: web app, Capacitor, Electron, Android, iOS.
const TIconCase AllGroupIcons[] = {
    {"webappicon.png", 128},         {"icon-only.png", 1024},        {"electron/icon.png", 512},
    {"electron/installer.png", 512}, {"android/ldpi.png", 36},       {"android/mdpi.png", 48},
    {"android/hdpi.png", 72},        {"android/xhdpi.png", 96},      {"android/xxhdpi.png", 144},
    {"android/xxxhdpi.png", 192},    {"ios/icon-60@3x.png", 180},    {"ios/icon-60.png", 60},
    {"ios/icon-60@2x.png", 120},     {"ios/icon-76.png", 76},        {"ios/icon-76@2x.png", 152},
    {"ios/icon-40.png", 40},         {"ios/icon-40@2x.png", 80},     {"ios/icon.png", 57},
    {"ios/icon@2x.png", 114},        {"ios/icon-72.png", 72},        {"ios/icon-72@2x.png", 144},
    {"ios/icon-small.png", 29},      {"ios/icon-small@2x.png", 58},  {"ios/icon-small@3x.png", 87},
    {"ios/icon-50.png", 50},         {"ios/icon-50@2x.png", 100},    {"ios/icon-83.5@2x.png", 167},
    {"ios/icon-1024.png", 1024},
};

// The 300-pixel source lies between the smallest row (29) and the largest (1024), so the one call
// has to both shrink and enlarge.
TEST_F(ResizerTest, EveryGroupWritesItsIconsAtTheirSizesInTableOrder)
{
  const QString Icon = SavePicture(Source(QStringLiteral("icon.png")), Plain(300, 300, Qt::red));
  TIconResizerModule Resizer;
  Resizer.SetDoor(Door);
  // PNG is lossless, so a low level only saves encoding time and changes neither sizes nor pixels.
  Resizer.SetCompressionLevel(1);
  TEvents Events;
  Events.Attach(Resizer);

  // The groups are combined as flags, and their order here does not matter: imCapacitor comes
  // last, yet icon-only.png is expected second, as in the table. imProWebApp is not in this set;
  // its two files are checked by the next test.
  Resizer.ConvertIcon(Icon, Out(), imWebApp | imCordovaElectron | imCordovaAndroid | imCordovaIOS | imCapacitor);

  EXPECT_TRUE(Events.Errors.isEmpty()) << Events.Errors.join(QLatin1Char('\n')).toStdString();
  QStringList Expected;
  for (const TIconCase& Case : AllGroupIcons) {
    SCOPED_TRACE(Case.Path);
    Expected.append(QLatin1String(Case.Path));
    EXPECT_EQ(PngSize(Out() + QLatin1String(Case.Path)), QSize(Case.Side, Case.Side));
  }
  // Comparing the whole list proves the order and also that no file is reported twice or left out.
  EXPECT_EQ(Events.Progress, Expected);
  // The adaptive rows are not part of any group.
  EXPECT_EQ(FilesBelow(Out()).size(), 28);
  // The picture itself survives the resizing.
  EXPECT_EQ(QImage(Out() + QStringLiteral("ios/icon-small.png")).pixelColor(14, 14), QColor(Qt::red));
}

// The groups of the table above must add up: one web app icon, one Capacitor icon, two for
// Electron, 6 for Android and 18 for iOS make its 28 files.
TEST_F(ResizerTest, EachGroupAloneWritesOnlyItsOwnFiles)
{
  const QString Icon = SavePicture(Source(QStringLiteral("icon.png")), Plain(64, 64, Qt::blue));
  struct TCase
  {
    TIconMap Group;
    QStringList Files;
  };
  const TCase Cases[] = {
      {imWebApp, {QStringLiteral("webappicon.png")}},
      {imProWebApp, {QStringLiteral("icon-192.png"), QStringLiteral("icon-512.png")}},
      {imCapacitor, {QStringLiteral("icon-only.png")}},
      {imCordovaElectron, {QStringLiteral("electron/icon.png"), QStringLiteral("electron/installer.png")}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Files.first().toStdString());
    // A fresh folder for each group, so that the listing holds that group's files alone. It needs
    // its own door, since the fixture's door is built for a different folder.
    QTemporaryDir CaseOut;
    TIconResizerModule Resizer;
    Resizer.SetDoor(std::make_shared<TOutputDoor>(QStringList{CaseOut.path()}, false));
    // This path has no trailing slash, unlike Out(), so the module must join folder and name
    // correctly in both forms.
    Resizer.ConvertIcon(Icon, CaseOut.path(), Case.Group);
    QStringList Expected = Case.Files;
    // FilesBelow returns a sorted list, so the expected names have to be sorted too.
    Expected.sort();
    EXPECT_EQ(FilesBelow(CaseOut.path()), Expected);
  }
  QTemporaryDir AndroidOut;
  QTemporaryDir IosOut;
  TIconResizerModule Resizer;
  // One door is built with both folders, which lets the same module convert into one after the
  // other.
  Resizer.SetDoor(std::make_shared<TOutputDoor>(QStringList{AndroidOut.path(), IosOut.path()}, false));
  Resizer.ConvertIcon(Icon, AndroidOut.path(), imCordovaAndroid);
  EXPECT_EQ(FilesBelow(AndroidOut.path()).size(), 6);
  Resizer.ConvertIcon(Icon, IosOut.path(), imCordovaIOS);
  EXPECT_EQ(FilesBelow(IosOut.path()).size(), 18);
}

// Two differently coloured sources make a swap of the layers visible: a foreground file must be
// green and a background file yellow.
TEST_F(ResizerTest, AdaptiveIconsTakeForegroundAndBackgroundFromTheirOwnPictures)
{
  const QString Fg = SavePicture(Source(QStringLiteral("fg.png")), Plain(200, 200, Qt::green));
  const QString Bg = SavePicture(Source(QStringLiteral("bg.png")), Plain(200, 200, Qt::yellow));
  TIconResizerModule Resizer;
  Resizer.SetDoor(Door);
  TEvents Events;
  Events.Attach(Resizer);

  Resizer.ConvertAndroidAdaptativeIcon(Fg, Bg, Out());

  const struct
  {
    const char* Density;
    int Side;
  } Densities[] = {{"ldpi", 36}, {"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}};
  QStringList Expected;
  // The layer is the outer loop because the expected progress lists all six foregrounds before the
  // first background, 12 names in all.
  for (const char* Layer : {"_fg", "_bg"})
    for (const auto& Density : Densities) {
      const QString Name = QStringLiteral("android/") + QLatin1String(Density.Density) + QLatin1String(Layer) +
                           QStringLiteral(".png");
      SCOPED_TRACE(Name.toStdString());
      Expected.append(Name);
      EXPECT_EQ(PngSize(Out() + Name), QSize(Density.Side, Density.Side));
      // Pixel (5, 5) lies inside even the smallest icon, which is 36 pixels wide.
      EXPECT_EQ(QImage(Out() + Name).pixelColor(5, 5),
                QColor(QLatin1String(Layer) == QLatin1String("_fg") ? Qt::green : Qt::yellow));
    }
  EXPECT_EQ(Events.Progress, Expected);
  EXPECT_TRUE(Events.Errors.isEmpty());
}

// The three calls add 4 light landscape, 4 dark landscape and 10 portrait rows, 18 files together.
// All go to the same folder, so a dark name equal to a light one would overwrite it and lower the
// count.
TEST_F(ResizerTest, SplashKindsWriteTheirRowsAtTheirSizes)
{
  const QString Splash = SavePicture(Source(QStringLiteral("splash.png")), Plain(400, 400, Qt::cyan));
  TSplashResizerModule Resizer;
  Resizer.SetDoor(Door);
  Resizer.SetCompressionLevel(1);
  TEvents Events;
  Events.Attach(Resizer);

  // The order of these three calls is the order of the expected rows below, because progress is
  // collected across all of them.
  Resizer.ConvertSplash(Splash, Out(), skLandscape, smCordovaIOS);
  Resizer.ConvertDarkSplash(Splash, Out(), skLandscape, smCordovaIOS);
  Resizer.ConvertSplash(Splash, Out(), skPortrait, smCordovaIOS);

  const struct
  {
    const char* Name;
    int Width;
    int Height;
  } Expected[] = {
      {"ios/Default@3x~universal~anycom.png", 2208, 1242},      {"ios/Default@2x~universal~comcom.png", 1334, 750},
      {"ios/Default@2x~iphone~comcom.png", 1334, 750},          {"ios/Default@3x~iphone~anycom.png", 2208, 1242},
      {"ios/Default@3x~universal~anycom~dark.png", 2208, 1242}, {"ios/Default@2x~universal~comcom~dark.png", 1334, 750},
      {"ios/Default@2x~iphone~comcom~dark.png", 1334, 750},     {"ios/Default@3x~iphone~anycom~dark.png", 2208, 1242},
      {"ios/Default@2x~universal~anyany.png", 2732, 2732},      {"ios/Default@2x~universal~comany.png", 1278, 2732},
      {"ios/Default@3x~universal~anyany.png", 2208, 2208},      {"ios/Default@3x~universal~comany.png", 1242, 2208},
      {"ios/Default@2x~iphone~anyany.png", 1134, 1134},         {"ios/Default@2x~iphone~comany.png", 750, 1134},
      {"ios/Default@3x~iphone~anyany.png", 2208, 2208},         {"ios/Default@3x~iphone~comany.png", 1242, 2208},
      {"ios/Default@2x~ipad~anyany.png", 2732, 2732},           {"ios/Default@2x~ipad~comany.png", 1278, 2732},
  };
  QStringList Names;
  for (const auto& Row : Expected) {
    SCOPED_TRACE(Row.Name);
    Names.append(QLatin1String(Row.Name));
    // Some rows are square, such as 2732 by 2732, and need no crop; others, such as 1278 by 2732,
    // keep only the middle of the square.
    EXPECT_EQ(PngSize(Out() + QLatin1String(Row.Name)), QSize(Row.Width, Row.Height));
  }
  EXPECT_EQ(Events.Progress, Names);
  EXPECT_TRUE(Events.Errors.isEmpty());
  EXPECT_EQ(FilesBelow(Out()).size(), 18);
}

TEST_F(ResizerTest, CapacitorSplashesAreLeftToCapacitor)
{
  const QString Splash = SavePicture(Source(QStringLiteral("splash.png")), Plain(40, 40, Qt::cyan));
  TSplashResizerModule Resizer;
  Resizer.SetDoor(Door);
  TEvents Events;
  Events.Attach(Resizer);
  Resizer.ConvertSplash(Splash, Out(), skPortrait, smCapacitor);
  Resizer.ConvertDarkSplash(Splash, Out(), skLandscape, smCapacitor);
  // FilesBelow lists files only, so the empty output folder that the conversion makes does not
  // count.
  EXPECT_TRUE(FilesBelow(Out()).isEmpty());
  EXPECT_TRUE(Events.Progress.isEmpty());
  EXPECT_TRUE(Events.Errors.isEmpty());
  // The output folder is made all the same, and a missing source reported.
  EXPECT_TRUE(QFileInfo(Out()).isDir());
  // The source is checked even though this kind has no rows to write, so a wrong path does not go
  // unnoticed.
  Resizer.ConvertSplash(Source(QStringLiteral("none.png")), Out(), skPortrait, smCapacitor);
  EXPECT_EQ(Events.Errors, QStringList{QStringLiteral("The original splash path do not exists.")});
}

TEST(SplashCrop, TheCropIsTheCentreOfTheStretchedSquare)
{
  // A marker column (or row) of the square source must land at the crop's
  // first column (row): the offset is (larger - smaller) / 2, rounded down.
  const struct
  {
    // In each case this equals the larger of Width and Height, so the source needs no scaling and
    // the one-pixel marker stays sharp.
    int Side;
    int Width;
    int Height;
    // For the first case (2732 - 1278) / 2 = 727; for the second (101 - 40) / 2 = 30.5, which
    // becomes 30.
    int Offset;
  } Cases[] = {
      {2732, 1278, 2732, 727}, // the iPad portrait row of the table
      {101, 40, 101, 30},      // odd difference: rounded down
      {100, 100, 40, 30},      // landscape: the vertical centre
      {50, 50, 50, 0},
  };
  for (const auto& Case : Cases) {
    // Packs both sizes into one number for the failure message: 1278 by 2732 is shown as 12782732.
    SCOPED_TRACE(Case.Width * 10000 + Case.Height);
    // A square counts as portrait here; with offset 0 its marker is simply the first column.
    const bool Portrait = Case.Height >= Case.Width;
    QImage Source = Plain(Case.Side, Case.Side, Qt::white);
    // Draws the marker along the full side: a column at x = Offset for portrait, a row at y =
    // Offset for landscape.
    for (int I = 0; I < Case.Side; ++I)
      Source.setPixelColor(Portrait ? Case.Offset : I, Portrait ? I : Case.Offset, Qt::red);
    const QImage Crop = TSplashResizerModule::CropSplash(Source, Case.Width, Case.Height);
    // Stops the test on a wrong size, because the pixel reads below would otherwise fall outside
    // the picture.
    ASSERT_EQ(Crop.size(), QSize(Case.Width, Case.Height));
    EXPECT_TRUE(Crop.hasAlphaChannel());
    EXPECT_EQ(Crop.pixelColor(0, 0), QColor(Qt::red));
    if (Case.Offset > 0) {
      // The neighbour of the marker, one pixel further in, must be white again: the marker was
      // neither widened nor blurred.
      EXPECT_EQ(Crop.pixelColor(Portrait ? 1 : 0, Portrait ? 0 : 1), QColor(Qt::white));
      EXPECT_EQ(Crop.pixelColor(Case.Width - 1, Case.Height - 1), QColor(Qt::white));
    }
  }
}

TEST(SplashCrop, ANonSquareSourceIsStretchedBeforeTheCrop)
{
  // Left half red, right half blue, twice as wide as high. Stretched to the
  // 100-pixel square, the halves stay halves; kept to its aspect ratio, the
  // square crop would show red only on a quarter.
  QImage Source = Plain(200, 100, Qt::blue);
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 100; ++X)
      Source.setPixelColor(X, Y, Qt::red);
  // The 200 by 100 source becomes 100 by 100, and the crop to height 60 drops 20 rows at the top
  // and at the bottom. The colours then meet at column 50.
  const QImage Crop = TSplashResizerModule::CropSplash(Source, 100, 60);
  ASSERT_EQ(Crop.size(), QSize(100, 60));
  // Columns 45 and 55 stay five pixels away from the border, where smooth scaling may mix the two
  // colours.
  EXPECT_EQ(Crop.pixelColor(45, 30), QColor(Qt::red));
  EXPECT_EQ(Crop.pixelColor(55, 30), QColor(Qt::blue));
}

// Failures reach the caller through OnResizerError, not as exceptions. The cases go from a missing
// source over an undecodable one to an output folder that cannot be made, each with its own
// message.
TEST_F(ResizerTest, MissingSourcesAndUnreadablePicturesAreReportedNotRaised)
{
  TIconResizerModule Icons;
  Icons.SetDoor(Door);
  TEvents IconEvents;
  IconEvents.Attach(Icons);
  Icons.ConvertIcon(Source(QStringLiteral("none.png")), Out(), imWebApp);
  // Both pictures are missing here, yet only the foreground is reported: the first failed check
  // ends the call. The background message needs the next call, whose foreground exists.
  Icons.ConvertAndroidAdaptativeIcon(Source(QStringLiteral("none.png")), Source(QStringLiteral("none.png")), Out());
  const QString Fg = SavePicture(Source(QStringLiteral("fg.png")), Plain(10, 10, Qt::green));
  Icons.ConvertAndroidAdaptativeIcon(Fg, Source(QStringLiteral("none.png")), Out());
  EXPECT_EQ(IconEvents.Errors, (QStringList{QStringLiteral("The original icon path do not exists."),
                                            QStringLiteral("The original foreground icon path do not exists."),
                                            QStringLiteral("The original background icon path do not exists.")}));

  // A file that is no picture: every row reports its save failure.
  const QString Broken = Source(QStringLiteral("broken.png"));
  QFile File(Broken);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write("not a picture");
  File.close();
  // Cleared so that the next comparison sees the errors of one call only.
  IconEvents.Errors.clear();
  // The file exists, so the path check passes and the failure comes up row by row; the first
  // failed row does not stop the second.
  Icons.ConvertIcon(Broken, Out(), imCordovaElectron);
  EXPECT_EQ(IconEvents.Errors, (QStringList{QStringLiteral("Error when saving the \"electron/icon.png\" icon."),
                                            QStringLiteral("Error when saving the \"electron/installer.png\" icon.")}));
  // Progress is reported for written files only, so none of the failed calls may have added a
  // name.
  EXPECT_TRUE(IconEvents.Progress.isEmpty());
  EXPECT_TRUE(FilesBelow(Out()).isEmpty());

  TSplashResizerModule Splashes;

  Splashes.SetDoor(Door);
  TEvents SplashEvents;
  SplashEvents.Attach(Splashes);
  Splashes.ConvertDarkSplash(Source(QStringLiteral("none.png")), Out(), skPortrait, smCordovaIOS);
  Splashes.ConvertSplash(Broken, Out(), skLandscape, smCordovaIOS);
  // One error for the missing dark source plus one for each of the four landscape rows. The
  // assertion guards the indexed reads that follow.
  ASSERT_EQ(SplashEvents.Errors.size(), 5);
  EXPECT_EQ(SplashEvents.Errors[0], QStringLiteral("The original dark splash path do not exists."));
  EXPECT_EQ(SplashEvents.Errors[1],
            QStringLiteral("Error when saving the \"ios/Default@3x~universal~anycom.png\" splash."));
  EXPECT_TRUE(FilesBelow(Out()).isEmpty());

  // A file where the output folder should be.
  QFile Blocker(Work.path() + QStringLiteral("/blocker"));
  // Opening for writing creates the empty file. No folder can be made below a plain file, so mkdir
  // fails without any change to permissions.
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  IconEvents.Errors.clear();
  // Fg is a readable picture, so the output folder is the only thing that can fail here.
  Icons.ConvertIcon(Fg, Work.path() + QStringLiteral("/blocker/icons"), imWebApp);
  EXPECT_EQ(IconEvents.Errors, QStringList{QStringLiteral("Cannot create the icons output directory.")});
  SplashEvents.Errors.clear();
  Splashes.ConvertSplash(Fg, Work.path() + QStringLiteral("/blocker/s"), skPortrait, smCordovaIOS);
  Splashes.ConvertDarkSplash(Fg, Work.path() + QStringLiteral("/blocker/s"), skPortrait, smCordovaIOS);
  EXPECT_EQ(SplashEvents.Errors, (QStringList{QStringLiteral("Cannot create the splash output directory."),
                                              QStringLiteral("Cannot create the dark splash output directory.")}));
}

// The two groups would write 24 files, so stopping at three shows that the flag is looked at
// between files, not only at the start of a call.
TEST_F(ResizerTest, ACancelledModuleStopsBeforeItsNextFileAndStaysCancelled)
{
  const QString Icon = SavePicture(Source(QStringLiteral("icon.png")), Plain(64, 64, Qt::red));
  TIconResizerModule Resizer;
  Resizer.SetDoor(Door);
  TEvents Events;
  Events.Attach(Resizer);
  // A cancel that arrives while the third file is being reported.
  Resizer.OnResizerProgress = [&](TResizerModule* Sender, const QString& Name) {
    // Replaces the handler set by Attach, so it has to record the name itself; the error handler
    // from Attach stays in use.
    Events.Progress.append(Name);
    if (Events.Progress.size() == 3)
      static_cast<TIconResizerModule*>(Sender)->SetCancelled(true);
  };
  Resizer.ConvertIcon(Icon, Out(), imCordovaAndroid | imCordovaIOS);
  // The third file was already written when it was reported, so it stays on disk and counts as
  // progress.
  EXPECT_EQ(Events.Progress.size(), 3);
  EXPECT_EQ(FilesBelow(Out()).size(), 3);

  // Later calls write nothing, yet still report what is wrong with them.
  Resizer.ConvertIcon(Icon, Out(), imWebApp);
  Resizer.ConvertIcon(Source(QStringLiteral("none.png")), Out(), imWebApp);
  EXPECT_EQ(FilesBelow(Out()).size(), 3);
  // Exactly one error: the cancelled call with a valid picture ends silently, and only the missing
  // source is reported.
  EXPECT_EQ(Events.Errors, QStringList{QStringLiteral("The original icon path do not exists.")});

  TSplashResizerModule Splashes;

  Splashes.SetDoor(Door);
  // Cancelled before its first conversion, so not even the first row may be written.
  Splashes.SetCancelled(true);
  Splashes.ConvertSplash(Icon, Out() + QStringLiteral("screens"), skLandscape, smCordovaIOS);
  EXPECT_TRUE(FilesBelow(Out() + QStringLiteral("screens")).isEmpty());
  EXPECT_TRUE(Splashes.Cancelled());
}

// The Missing calls list what a conversion would still have to write, and the last argument of the
// Convert calls limits the work to that list. Each part below makes a full set, deletes one file
// and expects exactly that file back.
TEST_F(ResizerTest, OnlyMissingConversionsRemakeDeletedFilesAndNothingElse)
{
  const QString Icon = SavePicture(Source(QStringLiteral("icon.png")), Plain(64, 64, Qt::red));
  TIconResizerModule Resizer;
  Resizer.SetDoor(Door);
  TEvents Events;
  Events.Attach(Resizer);
  Resizer.ConvertIcon(Icon, Out(), imCordovaElectron | imCordovaAndroid);
  EXPECT_TRUE(Resizer.MissingIcons(Out(), imCordovaElectron | imCordovaAndroid).isEmpty());
  // The answer depends on the groups asked for: the same folder is complete for Electron and
  // Android but lacks the web app icon.
  EXPECT_EQ(Resizer.MissingIcons(Out(), imWebApp), QStringList{QStringLiteral("webappicon.png")});

  QFile::remove(Out() + QStringLiteral("android/hdpi.png"));
  EXPECT_EQ(Resizer.MissingIcons(Out(), imCordovaElectron | imCordovaAndroid),
            QStringList{QStringLiteral("android/hdpi.png")});
  Events.Progress.clear();
  // With true, only the deleted file of the eight is made again; the progress list would show any
  // other file being rewritten.
  Resizer.ConvertIcon(Icon, Out(), imCordovaElectron | imCordovaAndroid, true);
  EXPECT_EQ(Events.Progress, QStringList{QStringLiteral("android/hdpi.png")});
  EXPECT_EQ(PngSize(Out() + QStringLiteral("android/hdpi.png")), QSize(72, 72));

  const QString Splash = SavePicture(Source(QStringLiteral("splash.png")), Plain(40, 40, Qt::cyan));
  TSplashResizerModule Splashes;
  Splashes.SetDoor(Door);
  TEvents SplashEvents;
  SplashEvents.Attach(Splashes);
  Splashes.SetCompressionLevel(1);
  // The last argument asks for the dark set. No splash screen has been made yet, so all four
  // landscape rows are missing.
  EXPECT_EQ(Splashes.MissingSplashes(Out(), skLandscape, smCordovaIOS, true).size(), 4);
  EXPECT_TRUE(Splashes.MissingSplashes(Out(), skLandscape, smCapacitor, true).isEmpty());
  Splashes.ConvertDarkSplash(Splash, Out(), skLandscape, smCordovaIOS);
  QFile::remove(Out() + QStringLiteral("ios/Default@2x~iphone~comcom~dark.png"));
  SplashEvents.Progress.clear();
  Splashes.ConvertDarkSplash(Splash, Out(), skLandscape, smCordovaIOS, true);
  EXPECT_EQ(SplashEvents.Progress, QStringList{QStringLiteral("ios/Default@2x~iphone~comcom~dark.png")});

  QFile::remove(Out() + QStringLiteral("android/hdpi_fg.png"));
  const QString Fg = SavePicture(Source(QStringLiteral("fg.png")), Plain(20, 20, Qt::green));
  // No adaptive icon has been made so far, so all of them are missing: six densities times two
  // layers.
  EXPECT_EQ(Resizer.MissingAdaptativeIcons(Out()).size(), 12);
  // One picture may serve as both layers; the files still differ by name, so the missing one can
  // be told apart.
  Resizer.ConvertAndroidAdaptativeIcon(Fg, Fg, Out());
  QFile::remove(Out() + QStringLiteral("android/hdpi_bg.png"));
  EXPECT_EQ(Resizer.MissingAdaptativeIcons(Out()), QStringList{QStringLiteral("android/hdpi_bg.png")});
}

// Each module must take its own setting, 0 for icons and 9 for splash screens, and keep it. Two
// different values reveal a level that is shared between the modules or read from the wrong field.
TEST_F(ResizerTest, EachModuleWritesAtItsOwnCompressionLevelFromTheSettings)
{
  auto* Config = new TProgramConfig({QStringLiteral("restart-config")});
  // The modules find their settings through this global, so it must be set before they are
  // constructed.
  ProgramConfig = Config;
  Config->Behaviour.IconsCompressionLevel = 0;
  Config->Behaviour.SplashCompressionLevel = 9;
  // The splash module first: creating the icon module must not change it.
  TSplashResizerModule Splashes;
  Splashes.SetDoor(Door);
  TIconResizerModule Icons;
  Icons.SetDoor(Door);
  // Deleted before the levels are checked: both modules must hold their own copies and not look at
  // the settings again.
  delete Config;
  EXPECT_EQ(Icons.CompressionLevel(), 0);
  EXPECT_EQ(Splashes.CompressionLevel(), 9);

  // The level reaches the file: level 0 stores the pixels as they are, level
  // 9 packs a plain picture to almost nothing.
  const QString Picture = SavePicture(Source(QStringLiteral("plain.png")), Plain(128, 128, Qt::red));
  Icons.ConvertIcon(Picture, Out() + QStringLiteral("0"), imWebApp);
  // An explicit level replaces the one taken from the settings, for the conversions that follow.
  Icons.SetCompressionLevel(9);
  Icons.ConvertIcon(Picture, Out() + QStringLiteral("9"), imWebApp);
  const qint64 Stored = QFileInfo(Out() + QStringLiteral("0/webappicon.png")).size();
  const qint64 Packed = QFileInfo(Out() + QStringLiteral("9/webappicon.png")).size();
  // The icon is 128 by 128, and three bytes for each pixel make 49152 bytes. A file larger than
  // that cannot have been compressed.
  EXPECT_GT(Stored, 128 * 128 * 3);
  // A factor of ten leaves ample room, so the check does not hang on the exact output of the
  // compressor.
  EXPECT_LT(Packed * 10, Stored);

  // Without settings, the default level.
  EXPECT_EQ(TIconResizerModule().CompressionLevel(), 5);
  EXPECT_EQ(TSplashResizerModule().CompressionLevel(), 5);
}

// The platforms ask for one picture under several names (the light and the
// dark splash screens of one source): a compile encodes it once, on however
// many threads it is asked for, and a new compile reads its source again.
TEST_F(ResizerTest, APictureAskedUnderSeveralNamesIsEncodedOnceAndANewCompileReadsItsSourceAgain)
{
  TEncodedPictures Encoded;
  // Atomic because the producer runs on whichever thread asks, and a failing cache could run it on
  // several at once.
  std::atomic<int> Made = 0;
  const auto Produce = [&Made] {
    ++Made;
    return TResizerModule::EncodePng(Plain(40, 30, Qt::green), 5);
  };
  // Sized before the threads start and never resized while they run. Each thread writes only its
  // own element, so no lock is needed.
  std::vector<QByteArray> Bytes(8);
  std::vector<std::thread> Threads;
  for (size_t I = 0; I < Bytes.size(); ++I)
    Threads.emplace_back([&, I] {
      // Only the second field, t0.png to t7.png, differs between the eight requests, and it must
      // not make them different pictures.
      Bytes[I] = Encoded.Bytes({QStringLiteral("s.png"), QStringLiteral("t%1.png").arg(I), 40, 40, 30, 5}, Produce);
    });
  // All threads must have finished before Bytes and Made are read.
  for (std::thread& Thread : Threads)
    Thread.join();
  EXPECT_EQ(Made, 1);
  EXPECT_FALSE(Bytes.front().isEmpty());
  for (const QByteArray& Each : Bytes)
    EXPECT_EQ(Each, Bytes.front());
  // Any other part of the recipe is another picture.
  for (const TPictureRecipe& Other : {TPictureRecipe{QStringLiteral("r.png"), {}, 40, 40, 30, 5},
                                      TPictureRecipe{QStringLiteral("s.png"), {}, 0, 40, 30, 5},
                                      TPictureRecipe{QStringLiteral("s.png"), {}, 40, 30, 40, 5},
                                      TPictureRecipe{QStringLiteral("s.png"), {}, 40, 40, 30, 9}})
    Encoded.Bytes(Other, Produce);
  // One encoding from the threads and one for each of the four changed recipes: another source,
  // another third field, swapped 40 and 30, and another last field.
  EXPECT_EQ(Made, 5);

  // Through a module: every dark splash screen of the light one's source is
  // the light one's file; the next compile (a door of its own) sees the
  // source's new pixels.
  const QString Splash = SavePicture(Source(QStringLiteral("splash.png")), Plain(90, 60, Qt::red));
  TSplashResizerModule Splashes;
  Splashes.SetCompressionLevel(1);
  Splashes.SetDoor(Door);
  // Both conversions go through the same door, source and level, the condition for sharing the
  // encoded pictures.
  Splashes.ConvertSplash(Splash, Out() + QStringLiteral("light"), skPortrait, smCordovaIOS);
  Splashes.ConvertDarkSplash(Splash, Out() + QStringLiteral("dark"), skPortrait, smCordovaIOS);
  const QStringList Light = FilesBelow(Out() + QStringLiteral("light"));
  const QStringList Dark = FilesBelow(Out() + QStringLiteral("dark"));
  ASSERT_FALSE(Light.isEmpty());
  // The loop indexes both lists with the same I, so their lengths must agree. Both are sorted, and
  // files are paired by position, not by name.
  ASSERT_EQ(Light.size(), Dark.size());
  for (qsizetype I = 0; I < Light.size(); ++I) {
    QFile LightFile(Out() + QStringLiteral("light/") + Light[I]);
    QFile DarkFile(Out() + QStringLiteral("dark/") + Dark[I]);
    ASSERT_TRUE(LightFile.open(QIODevice::ReadOnly) && DarkFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(LightFile.readAll(), DarkFile.readAll()) << Light[I].toStdString();
  }
  // Same path and same size, only the colour changes, so nothing but reading the source again can
  // give the right result.
  SavePicture(Splash, Plain(90, 60, Qt::blue));
  // Replacing the door starts the new compile for the same module object; its level stays at 1.
  Splashes.SetDoor(std::make_shared<TOutputDoor>(QStringList{Work.path()}, false));
  Splashes.ConvertSplash(Splash, Out() + QStringLiteral("again"), skPortrait, smCordovaIOS);
  const QImage Again(Out() + QStringLiteral("again/") + Light.front());
  ASSERT_FALSE(Again.isNull());
  // Red here would mean that the encoding made through the earlier door was used again.
  EXPECT_EQ(Again.pixelColor(Again.width() / 2, Again.height() / 2), QColor(Qt::blue));
}

} // namespace OWN
} // namespace
