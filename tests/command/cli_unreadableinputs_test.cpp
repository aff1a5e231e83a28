// What VantaroCLI cannot read is said once, naming it: an icon picture cut
// short or damaged (the picture library said a raw line of its own and some
// forty rows failed without naming the file), a project in a folder whose
// name is not UTF-8 (the run ended in the usage text, as if no project had
// been named). Run on copies of the example.
#include "command/clitesting.h"
#include "support/temphome.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

// The example's picture: a whole PNG.
QByteArray Png()
{
  return ReadBytes(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello/files/logo.png"));
}

// The offset of the chunk Type in a PNG: its length field, 4 bytes before
// its name.
qsizetype ChunkAt(const QByteArray& Png, const char* Type)
{
  return Png.indexOf(Type) - 4;
}

// A command line for the shell that starts VantaroCLI with the arguments
// that Printf's format gives (octal escapes for any byte); in Folder when
// one is given, also by that format.
QStringList ShellRun(const QString& FolderFormat, const QString& ArgumentFormat)
{
  QString Script;
  if (!FolderFormat.isEmpty())
    Script += QStringLiteral("cd \"$(printf '%1')\" && ").arg(FolderFormat);
  Script += QStringLiteral("exec \"$0\" \"$(printf '%1')\" </dev/null").arg(ArgumentFormat);
  return {QStringLiteral("-c"), Script, StagedCliPath()};
}

TEST(CliUnreadableInputs, AnIconPictureCutShortOrDamagedIsRefusedOnceNamingTheFile)
{
  const QByteArray Whole = OWN::Png();
  ASSERT_TRUE(Whole.startsWith("\x89PNG\r\n\x1a\n"));
  const qsizetype Data = OWN::ChunkAt(Whole, "IDAT");
  const qsizetype End = OWN::ChunkAt(Whole, "IEND");
  ASSERT_GT(Data, 8);
  ASSERT_EQ(End, Whole.size() - 12);
  QByteArray Flipped = Whole;
  Flipped[Data + 8 + 10] = char(Flipped[Data + 8 + 10] ^ 0x40);
  // A comment whose checksum is wrong: the reader leaves it out.
  QByteArray Commented = Whole;
  Commented.insert(End, QByteArray("\0\0\0\x05tEXtnote\0\0\0\0\0", 17));
  const struct
  {
    const char* Name;
    QByteArray Bytes;
    QString Says; // "" for a picture that compiles
  } Cases[] = {
      {"cut in its picture data", Whole.left(Data + 40),
       QStringLiteral("the file is cut short after %1 bytes, before the end of its picture").arg(Data + 40)},
      {"cut after its header", Whole.left(33), QStringLiteral("the file is cut short after 33 bytes, before the end of its picture")},
      {"without its closing chunk", Whole.left(End),
       QStringLiteral("the file is cut short after %1 bytes, before the end of its picture").arg(End)},
      {"a byte of its picture data changed", Flipped,
       QStringLiteral("the file is damaged: its \"IDAT\" chunk at byte %1 fails its checksum").arg(Data + 1)},
      {"a comment with a wrong checksum", Commented, QString()},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTempHome Home;
    QTemporaryDir Dir;
    const QString Project = CopyExample(Dir.path());
    ReplaceInFile(Project, "<Name>Hello</Name>", "<Name>Hello</Name><Icon>files/mark.png</Icon>");
    const QString Icon = Dir.path() + QStringLiteral("/files/mark.png");
    WriteBytes(Icon, Case.Bytes);
    const TRun Run = RunCli({Project});
    ASSERT_TRUE(Run.Finished);
    EXPECT_FALSE(Run.Out.contains(QLatin1String("Error when saving"))) << Describe(Run).toStdString();
    if (Case.Says.isEmpty()) {
      EXPECT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
      EXPECT_EQ(ReadBytes(Dir.path() + QStringLiteral("/compiled/www/app/images/icon.png")), Case.Bytes);
      continue;
    }
    EXPECT_EQ(Run.ExitCode, 1);
    EXPECT_FALSE(Run.Err.contains(QLatin1String("libpng"))) << Run.Err.toStdString();
    ExpectOutcome(Run, QStringLiteral("Failed."));
    const QStringList Naming = TimedTexts(Run).filter(QStringLiteral("mark.png"));
    ASSERT_EQ(Naming.size(), 1) << Describe(Run).toStdString();
    EXPECT_EQ(Naming[0], QStringLiteral("Invalid value \"files/mark.png\" of the option \"Icon\": \"%1\" is no picture: %2.")
                             .arg(Icon, Case.Says));
  }
}

TEST(CliUnreadableInputs, AProjectPathThatIsNotUtf8IsRefusedNamingTheNameAndNothingIsWritten)
{
  TTempHome Home;
  QTemporaryDir Dir;
  // Latin-1 names: a folder "café" with the byte 0xE9, and beside it a
  // folder in UTF-8 holding "Hellö.kov" with the byte 0xF6. Made in UTF-8
  // and renamed, and renamed back at the end (the temporary folder is
  // removed by names Qt can write).
  const QString Written = Dir.path() + QStringLiteral("/written");
  const QString Plain = Dir.path() + QStringLiteral("/plain");
  CopyExample(Written);
  CopyExample(Plain);
  const QByteArray Folder = QFile::encodeName(Dir.path()) + "/caf\xe9";
  const QByteArray Latin1File = QFile::encodeName(Plain) + "/Hell\xf6.kov";
  ASSERT_EQ(std::rename(QFile::encodeName(Written).constData(), Folder.constData()), 0);
  ASSERT_EQ(std::rename(QFile::encodeName(Plain + QStringLiteral("/Hello.kov")).constData(), Latin1File.constData()), 0);
  const auto PutBackNames = [&] {
    std::rename(Folder.constData(), QFile::encodeName(Written).constData());
    std::rename(Latin1File.constData(), QFile::encodeName(Plain + QStringLiteral("/Hello.kov")).constData());
  };
  auto PutBack = qScopeGuard(PutBackNames);
  const QString Shown = Dir.path() + QStringLiteral("/caf\\xE9");
  const QString Octal = Dir.path() + QStringLiteral("/caf\\351");

  const QString FolderText = QStringLiteral(
      "The project path \"%1/Hello.kov\" cannot be compiled: the folder name \"caf\\xE9\" is not UTF-8 text, and Vantaro "
      "names every file in UTF-8. Rename the folder in UTF-8 and compile again.").arg(Shown);
  const struct
  {
    const char* Name;
    QStringList Command;
    QString Says;
  } Cases[] = {
      {"the whole path", OWN::ShellRun(QString(), Octal + QStringLiteral("/Hello.kov")), FolderText},
      {"a bare file name in that folder", OWN::ShellRun(Octal, QStringLiteral("Hello.kov")), FolderText},
      {"a file name not in UTF-8", OWN::ShellRun(QString(), Plain + QStringLiteral("/Hell\\366.kov")),
       QStringLiteral("The project path \"%1/Hell\\xF6.kov\" cannot be compiled: the file name \"Hell\\xF6.kov\" is not "
                      "UTF-8 text, and Vantaro names every file in UTF-8. Rename the file in UTF-8 and compile again.")
           .arg(Plain)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TRun Run = RunProgram(QStringLiteral("/bin/sh"), Case.Command);
    ASSERT_TRUE(Run.Finished);
    EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
    EXPECT_FALSE(Run.Out.contains(QLatin1String("Usage:"))) << Describe(Run).toStdString();
    ExpectOutcome(Run, QStringLiteral("Failed."));
    EXPECT_EQ(TimedTexts(Run).mid(1, 1), QStringList{Case.Says}) << Describe(Run).toStdString();
  }
  // Nothing was made beside the projects: no output, no cache, no lock.
  PutBack.dismiss();
  PutBackNames();
  const QStringList Example = Tree(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"));
  EXPECT_EQ(Tree(Written), Example);
  EXPECT_EQ(Tree(Plain), Example);
}

} // namespace OWN
} // namespace
