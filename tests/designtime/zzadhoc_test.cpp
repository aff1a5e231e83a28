#include "controlunits.h"
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "projecttesting.h"
#include <QDirIterator>
#include <QSet>
using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
TEST(Adhoc, Views)
{
  for (const char* Dir : {"inputs", "media"}) {
    QDirIterator It(TestDataDir(QLatin1String(Dir)) + QStringLiteral("/__project/views"), {QStringLiteral("*.xml")});
    while (It.hasNext()) {
      const QString Path = It.next();
      pugi::xml_document Doc;
      ASSERT_TRUE(TXmlIO::LoadFromFile(Doc, Path));
      TViewControls Holder;
      Holder.ViewRect = UnitViewRect;
      TControlCreation::LoadViewControls(Doc.document_element().child("View"), Holder);
      for (TControlBase* Control : Holder.AllControls()) {
        EXPECT_FALSE(dynamic_cast<TRawControl*>(Control)) << Control->Name().toStdString();
      }
      pugi::xml_document Out;
      pugi::xml_node Saved = Holder.SaveToXML(Out.append_child("View"));
      // element names per control, original vs saved
      pugi::xml_node O = Doc.document_element().child("View").child("Controls").child("Control");
      pugi::xml_node S = Saved.child("Control");
      for (; O && S; O = O.next_sibling("Control"), S = S.next_sibling("Control")) {
        QSet<QString> A, B;
        for (auto C : O.children()) A.insert(QString::fromUtf8(C.name()));
        for (auto C : S.children()) B.insert(QString::fromUtf8(C.name()));
        const auto Lost = A - B; const auto Added = B - A;
        if (!Lost.isEmpty() || !Added.isEmpty())
          printf("%s %s role %s: lost %s added %s\n", qPrintable(Path.section(QLatin1Char('/'), -1)), O.child_value("Name"), O.attribute("Role").value(),
                 qPrintable(QStringList(Lost.values()).join(QLatin1Char(','))), qPrintable(QStringList(Added.values()).join(QLatin1Char(','))));
      }
    }
  }
}
