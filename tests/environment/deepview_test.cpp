// A project whose view nests 30,000 containers, each inside the one before:
// opening it in the environment reports the view by name and leaves the
// environment running, with nothing of the project half open.
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "environment/mainwindowtesting.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

using namespace Vantaro::Designtime;

namespace {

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

} // namespace
