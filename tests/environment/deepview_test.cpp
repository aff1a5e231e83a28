// Hostile projects opened in the environment: a view nesting 30,000
// containers, a view file that is a device, a named pipe, a loop of links or
// holds a second view, a name listed under two kinds. Each is reported by name and leaves the environment
// running, with nothing of the project half open.
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "environment/mainwindowtesting.h"
#include "support/pipewatch.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;

class DeepViewTest : public Vantaro::Tests::TMainWindowTest
{
};

TEST_F(DeepViewTest, AViewNestingTooDeeplyIsRefusedByNameAndTheEnvironmentGoesOn)
{
  const QString Project = CopyExample();
  const QString View = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/Gallery.xml");
  QFile File(View);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  QByteArray Xml = File.readAll();
  QByteArray Nested;
  for (int I = 1; I <= 30000; ++I)
    Nested += "<Control Role=\"1001\"><Name>box" + QByteArray::number(I) + "</Name><Controls>";
  for (int I = 1; I <= 30000; ++I)
    Nested += "</Controls></Control>";
  const qsizetype Start = Xml.indexOf("<Controls>");
  ASSERT_GE(Start, 0);
  Xml.insert(Start + qsizetype(std::strlen("<Controls>")), Nested);
  File.resize(0);
  File.write(Xml);
  File.close();

  Window->OpenAppOrFile(Project);
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_TRUE(Dialog->Texts.constFirst().contains(
    QStringLiteral("The controls of \"Gallery\" are nested too deeply: more than 100 containers inside each other.")))
    << Dialog->Texts.constFirst().toStdString();
  EXPECT_TRUE(AppsModule->AppsList().isEmpty());

  // The environment goes on: the example as it was opens.
  Window->OpenAppOrFile(CopyExample(QStringLiteral("Second")));
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);
  EXPECT_EQ(AppsModule->CurrentApp()->AppName(), QStringLiteral("Hello"));
}

TEST_F(DeepViewTest, AViewFileThatIsADeviceOrAPipeIsRefusedAtOnce)
{
  // A link to /dev/zero would be read without end, a named pipe would wait
  // for a writer for ever.
  const struct
  {
    const char* Case;
    std::function<bool(const QString& Path)> Make;
  } Cases[] = {
    {"link to /dev/zero", [](const QString& Path) { return QFile::link(QStringLiteral("/dev/zero"), Path); }},
    {"named pipe", [](const QString& Path) { return ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0; }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    const QString Project = CopyExample(QString::fromLatin1(Case.Case).replace(QLatin1Char(' '), QLatin1Char('_')));
    const QString View = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/Gallery.xml");
    ASSERT_TRUE(QFile::remove(View));
    ASSERT_TRUE(Case.Make(View));
    Dialog->Texts.clear();
    {
      // A reader that opened the pipe would wait for a writer: the watch
      // lets it go and says so, where the test would hang.
      const Vantaro::Tests::TPipeWatch Pipe(View);
      Window->OpenAppOrFile(Project);
      EXPECT_FALSE(Pipe.Opened()) << "the view file was opened";
    }
    ASSERT_EQ(Dialog->Texts.size(), 1);
    EXPECT_TRUE(Dialog->Texts.constFirst().contains(QStringLiteral("The view file \"") + View +
                                                     QStringLiteral("\" cannot be read. It is not a regular file.")))
      << Dialog->Texts.constFirst().toStdString();
    EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  }
}

TEST_F(DeepViewTest, AViewFileThatWouldLoseWhatItHoldsIsRefusedNamingWhy)
{
  // Opened, a second view or root would be gone at the next save; a loop of
  // links is no missing file.
  const struct
  {
    const char* Case;
    std::function<void(const QString& Path)> Damage;
    QString Says; // after the file's quoted path
  } Cases[] = {
    {"a second View element",
     [](const QString& Path) {
       QFile File(Path);
       ASSERT_TRUE(File.open(QIODevice::ReadWrite));
       QByteArray Xml = File.readAll();
       Xml.replace("</Vantaro>", "<View><Name>Gallery</Name><Classes>second</Classes></View></Vantaro>");
       File.resize(0);
       File.write(Xml);
     },
     QStringLiteral(" is damaged: it holds a second \"View\" element")},
    {"a second root element",
     [](const QString& Path) {
       QFile File(Path);
       ASSERT_TRUE(File.open(QIODevice::Append));
       File.write("<Vantaro />");
     },
     QStringLiteral(" is damaged: it holds a second root element")},
    {"a link to itself",
     [](const QString& Path) {
       ASSERT_TRUE(QFile::remove(Path));
       ASSERT_TRUE(QFile::link(Path, Path));
     },
     QStringLiteral(" cannot be read. Too many levels of symbolic links")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    const QString Project = CopyExample(QString::fromLatin1(Case.Case).replace(QLatin1Char(' '), QLatin1Char('_')));
    const QString View = QFileInfo(Project).absolutePath() + QStringLiteral("/__project/views/Gallery.xml");
    Case.Damage(View);
    Dialog->Texts.clear();
    Window->OpenAppOrFile(Project);
    ASSERT_EQ(Dialog->Texts.size(), 1);
    EXPECT_TRUE(Dialog->Texts.constFirst().contains(QStringLiteral("The view file \"") + View + QLatin1Char('"') + Case.Says))
      << Dialog->Texts.constFirst().toStdString();
    EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  }
}

TEST_F(DeepViewTest, ANameListedAsTwoKindsIsRefusedNamingTheClash)
{
  // Opened, only one of the two could be read, and the next save would
  // write the project without the other.
  const QString Project = CopyExample();
  QFile File(Project);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  QByteArray Xml = File.readAll();
  ASSERT_TRUE(Xml.contains("<Frame Name=\"Footer\""));
  Xml.replace("<Views>", "<Views>\r\n    <View Name=\"Footer\" />");
  File.resize(0);
  File.write(Xml);
  File.close();
  const QByteArray Before = Xml;

  Window->OpenAppOrFile(Project);
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_TRUE(Dialog->Texts.constFirst().contains(
    QStringLiteral("lists \"Footer\" both as a view and as a frame: views, dialogs and frames need names of their own.")))
    << Dialog->Texts.constFirst().toStdString();
  EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_EQ(File.readAll(), Before) << "the project file is left as it was";
}

} // namespace OWN
} // namespace
