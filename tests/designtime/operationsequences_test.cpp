// A generator of operation sequences through the app model proves that every
// save leaves a whole project: renames, removals, new views, frames and
// dialogs, property edits and pastes, frame controls pasted (on a view or a
// frame, inside a container, showing a frame of the app, another app's or a
// view) or given another frame, renames and removals mostly of a frame some
// control shows, with files another program plants in the views folder
// (never read, another project's view, a name in another letter case, a
// folder, a link) or edits there (mostly a view that shows a frame), before
// a save or while it plans, and a random answer to every question. After every operation the project on disk
// opens and compiles, every view it lists has its own file, nothing nobody
// was asked about is replaced or deleted, and a declined change leaves no
// part of itself on disk.
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/controlsclipboard.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/project/viewdocument.h"
#include "projecttesting.h"
#include "shared/compilermodule.h"
#include "shared/controltypes.h"
#include "shared/exceptions.h"
#include "shared/requisitesmodule.h"
#include "support/generatorseeds.h"
#include "support/temphome.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <iterator>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// What another program leaves in the views folder.
enum class TPlant { NeverRead, AnotherView, OtherCase, Folder, Link };
const char* const PlantNames[] = {"a file never read", "another project's view", "a name in another letter case",
                                  "a folder", "a link"};

// The operations, as a table: each one changes the app and (but a new view
// or an edit) saves at once; the others save afterwards.
enum class TOperation { Rename, Remove, NewView, NewFrame, NewDialog, EditProperty, Paste, ShowFrame, Reframe };
const char* const OperationNames[] = {"rename",     "remove", "new view", "new frame", "new dialog",
                                      "edit",       "paste",  "show",     "reframe"};
constexpr int OperationCount = int(std::size(OperationNames));

// Answers every question at random; the other program may act while a
// save plans.
class TRandomPrompts : public TPlanningPrompts
{
public:
  explicit TRandomPrompts(TGeneratorRandom& Random) : FRandom(Random) {}
  bool Confirm(const QString& Text, Vantaro::Shared::TMsgDlgBtn Default) override
  {
    TRecordingPrompts::Confirm(Text, Default);
    const bool Yes = FRandom.Chance(50);
    const qsizetype Start = Text.indexOf(QLatin1Char('"'));
    const QString Path = Text.mid(Start + 1, Text.indexOf(QLatin1Char('"'), Start + 1) - Start - 1);
    Answers.insert(Path, Yes);
    return Yes;
  }

  QMap<QString, bool> Answers; // path -> Yes, of the operation running

private:
  TGeneratorRandom& FRandom;
};

// One planted entry: a file's bytes, or a folder, or a link with its target.
struct TPlanted
{
  TPlant Kind;
  QByteArray Bytes;
  QString Target;
};

class TSequence
{
public:
  TSequence(quint64 Seed, const QString& Dir) : R(Seed), Prompts(R), FDir(Dir)
  {
    MakeShopApp(App, Prompts);
    const QString FileName = Dir + QStringLiteral("/Shop.kov");
    App.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName);
    QDir().mkpath(Outside());
    // view1 shows frame1 from the start.
    Paste(App.GetViewByName(QStringLiteral("view1")),
          QStringLiteral("<QuorvelVantaroControls><Control Role=\"1002\"><Name>strip</Name>"
                         "<FrameView>frame1</FrameView></Control></QuorvelVantaroControls>"));
    App.SaveToFile(App.FilePath());
  }

  QString Outside() const { return FDir + QStringLiteral("/outside/"); }
  QString ViewFile(const QString& Name) const { return App.ProjectViewsDirPath() + Name + QStringLiteral(".xml"); }

  // A name for a rename or a planted file: a fresh one, one in use by
  // another document in another letter case, or a planted file's.
  QString SomeName()
  {
    const int Roll = R.Below(3);
    if (Roll == 0 && !FPlanted.isEmpty())
      return QFileInfo(FPlanted.keys().at(R.Below(FPlanted.size()))).completeBaseName();
    if (Roll == 1)
      return App.ViewsList()[R.Below(App.ViewsList().Count())]->Name().toUpper();
    return QStringLiteral("name%1").arg(++FNames);
  }

  // Another program puts an entry into the views folder, where a document
  // of the app will write (when Name is given) or somewhere new.
  QString Plant(QString Name)
  {
    const TPlant Kind = TPlant(R.Below(5));
    if (Name.isEmpty())
      Name = Kind == TPlant::OtherCase ? App.ViewsList()[R.Below(App.ViewsList().Count())]->Name().toUpper()
                                       : QStringLiteral("planted%1").arg(++FNames);
    const QString Path = ViewFile(Name);
    if (QFileInfo::exists(Path) || QFileInfo(Path).isSymLink())
      return QString();
    TPlanted Entry{Kind, {}, {}};
    switch (Kind) {
    case TPlant::Folder: QDir().mkpath(Path); break;
    case TPlant::Link:
      Entry.Target = Outside() + Name;
      Entry.Bytes = "outside " + Name.toUtf8();
      WriteBytes(Entry.Target, Entry.Bytes);
      QFile::link(Entry.Target, Path);
      FOutside.insert(Entry.Target, Entry.Bytes);
      break;
    case TPlant::AnotherView:
      Entry.Bytes = "<?xml version=\"1.0\"?>\n<Vantaro><View><Name>" + Name.toUtf8() +
                    "</Name><Controls/></View></Vantaro><!-- planted -->";
      WriteBytes(Path, Entry.Bytes);
      break;
    default:
      Entry.Bytes = "planted by another program: " + Name.toUtf8();
      WriteBytes(Path, Entry.Bytes);
      break;
    }
    FPlanted.insert(Path, Entry);
    return QStringLiteral("%1 at %2").arg(QLatin1String(PlantNames[int(Kind)]), Name);
  }

  // Another program edits the file of a listed view (a checkout, a sync
  // client): the view as it was, with a comment of its own. A save then
  // asks about it, and a No keeps it.
  QString EditOutside()
  {
    // Often a view that shows a frame: a rename or removal of the frame
    // must then write it with the project file or not at all.
    QList<TViewDocument*> Showing;
    for (TControlBase* Control : FrameControls())
      Showing.append(App.ViewOfControl(Control));
    const TViewDocument* View = !Showing.isEmpty() && R.Chance(80)
                                  ? R.Pick(Showing)
                                  : App.ViewsList()[R.Below(App.ViewsList().Count())];
    const QString Path = View->FilePath();
    if (!QFileInfo(Path).isFile() || QFileInfo(Path).isSymLink() || FPlanted.contains(Path))
      return QString();
    WriteBytes(Path, ReadBytes(Path) + "<!-- edited outside " + QByteArray::number(++FNames) + " -->");
    return QStringLiteral("edit %1 outside").arg(View->Name());
  }

  // A frame to show: one of the app's, or a name that is no frame of the
  // app (another app's frame, one of the app's views).
  QString SomeFrameName()
  {
    QStringList Frames;
    App.GetFramesNames(Frames);
    const int Roll = R.Below(10);
    if (Roll == 0)
      return QStringLiteral("otherAppFrame");
    if (Roll == 1 || Frames.isEmpty())
      return App.ViewsList()[R.Below(App.ViewsList().Count())]->Name();
    return R.Pick(Frames);
  }

  // The frame controls of the app, at any depth.
  QList<TControlBase*> FrameControls() const
  {
    QList<TControlBase*> Found;
    for (const auto& View : App.ViewsList())
      for (TControlBase* Control : View->Controls.AllControls())
        if (Control->Role() == Vantaro::Shared::ControlRole::Frame)
          Found.append(Control);
    return Found;
  }

  // With Shown, a document a frame control shows when there is one; else
  // any document.
  TViewDocument* SomeDocument(bool Shown)
  {
    QList<TViewDocument*> Named;
    if (Shown)
      for (TControlBase* Control : FrameControls())
        if (TViewDocument* Frame = App.GetViewByName(Control->GetPropValue(QStringLiteral("FrameView")).toString()))
          Named.append(Frame);
    return Named.isEmpty() ? App.ViewsList()[R.Below(App.ViewsList().Count())] : R.Pick(Named);
  }

  // Pastes Xml onto View as the designer does.
  void Paste(TViewDocument* View, const QString& Xml)
  {
    TControlNames Names([View] { return TControlCreation::NamesInUse(View->Controls, View->Name()); });
    TControlsClipboard::AddControlsFromXML(Xml, View->Controls, nullptr, Names, View->IsFrame());
    App.MarkEdited(TDesignObject(View), QString());
  }

  // Runs one operation; a description of it.
  QString Run()
  {
    Prompts.Answers.clear();
    const TOperation Operation = TOperation(R.Below(OperationCount));
    const bool TakesAway = Operation == TOperation::Rename || Operation == TOperation::Remove;
    QString Planted;
    if (R.Chance(35))
      Planted = R.Chance(TakesAway ? 80 : 40) ? EditOutside() : Plant(QString());
    // Some saves see a file appear while they plan, where a new name's
    // file goes.
    QString Pending;
    const auto PlantWhilePlanning = [&](const QString& Name) {
      if (R.Chance(50))
        Prompts.WhilePlanning = [this, Name, &Pending] { Pending = Plant(Name); };
    };
    QString What = QLatin1String(OperationNames[int(Operation)]);
    // Renames and removals mostly of a shown frame.
    TViewDocument* Some = SomeDocument(TakesAway && R.Chance(70));
    try {
      switch (Operation) {
      case TOperation::Rename: {
        const QString Name = SomeName();
        What += QStringLiteral(" %1 to %2").arg(Some->Name(), Name);
        PlantWhilePlanning(Name);
        App.RenameView(Some, Name);
        break;
      }
      case TOperation::Remove: {
        int Views = 0;
        for (const auto& View : App.ViewsList())
          Views += View->IsView() ? 1 : 0;
        if (Some->IsView() && Views < 2)
          break; // an app keeps a view to start with
        What += QLatin1Char(' ') + Some->Name();
        App.RemoveViewByName(Some->Name());
        break;
      }
      case TOperation::NewView:
      case TOperation::NewFrame:
      case TOperation::NewDialog: {
        TViewDocument* View =
          App.CreateNewView(Operation == TOperation::NewFrame, Operation == TOperation::NewDialog);
        What += QLatin1Char(' ') + View->Name();
        PlantWhilePlanning(View->Name());
        App.Save();
        break;
      }
      case TOperation::EditProperty:
        Some->EventOnShow = QStringLiteral("shown%1();").arg(++FNames);
        App.MarkEdited(TDesignObject(Some), QStringLiteral("EventOnShow"));
        What += QLatin1Char(' ') + Some->Name();
        App.Save();
        break;
      case TOperation::Paste:
        What += QStringLiteral(" onto ") + Some->Name();
        Paste(Some, QStringLiteral("<QuorvelVantaroControls><Control Role=\"1010\"><Name>label%1</Name>"
                                   "<Left>8</Left><Top>8</Top></Control></QuorvelVantaroControls>")
                      .arg(++FNames));
        App.Save();
        break;
      case TOperation::ShowFrame: {
        // A frame control, on the view or inside a container, as a paste
        // brings it (from this app or another).
        const QString Frame = SomeFrameName();
        QString Xml = QStringLiteral("<Control Role=\"1002\"><Name>frame%1</Name><Left>8</Left><Top>8</Top>"
                                     "<FrameView>%2</FrameView></Control>")
                        .arg(++FNames)
                        .arg(Frame);
        const bool Inside = R.Chance(30);
        if (Inside)
          Xml = QStringLiteral("<Control Role=\"1001\"><Name>box%1</Name><Controls>%2</Controls></Control>")
                  .arg(++FNames)
                  .arg(Xml);
        What += QStringLiteral(" %1 on %2%3").arg(Frame, Some->Name(), Inside ? QStringLiteral(" in a box") : QString());
        Paste(Some, QStringLiteral("<QuorvelVantaroControls>%1</QuorvelVantaroControls>").arg(Xml));
        App.Save();
        break;
      }
      case TOperation::Reframe: {
        // A frame control takes another of the app's frames, as the frame
        // picker offers them.
        const QList<TControlBase*> Shown = FrameControls();
        QStringList Frames;
        App.GetFramesNames(Frames);
        if (Shown.isEmpty() || Frames.isEmpty())
          break;
        TControlBase* Control = R.Pick(Shown);
        const QString Frame = R.Pick(Frames);
        What += QStringLiteral(" %1 to %2").arg(Control->Name(), Frame);
        Control->SetPropValue(QStringLiteral("FrameView"), Frame);
        App.MarkEdited(TDesignObject(Control), QStringLiteral("FrameView"));
        App.Save();
        break;
      }
      }
    } catch (const Vantaro::Shared::EVantaroError& E) {
      What += QStringLiteral(" (refused: %1)").arg(E.Message());
    }
    Prompts.WhilePlanning = nullptr;
    // A Yes lets the save replace that entry: it is the app's from now on.
    for (auto It = Prompts.Answers.cbegin(); It != Prompts.Answers.cend(); ++It)
      if (It.value())
        FPlanted.remove(It.key());
    QStringList Parts{What};
    if (!Planted.isEmpty())
      Parts.prepend(QStringLiteral("plant ") + Planted);
    if (!Pending.isEmpty())
      Parts.append(QStringLiteral("while planning: ") + Pending);
    for (auto It = Prompts.Answers.cbegin(); It != Prompts.Answers.cend(); ++It)
      Parts.append(QStringLiteral("%1 at %2").arg(It.value() ? QStringLiteral("Yes") : QStringLiteral("No"),
                                                     QFileInfo(It.key()).fileName()));
    return Parts.join(QStringLiteral(", "));
  }

  // Empty when the project on disk holds the rule, else what breaks it.
  QString Check()
  {
    for (auto It = FPlanted.cbegin(); It != FPlanted.cend(); ++It) {
      const QFileInfo Entry(It.key());
      const bool Kept = It->Kind == TPlant::Folder ? Entry.isDir() && !Entry.isSymLink()
                        : It->Kind == TPlant::Link ? Entry.isSymLink() && Entry.symLinkTarget() == It->Target
                                                   : Entry.isFile() && ReadBytes(It.key()) == It->Bytes;
      if (!Kept)
        return QStringLiteral("%1 was replaced or deleted without a Yes").arg(It.key());
    }
    // Whatever the answers, nothing is written through a link.
    for (auto It = FOutside.cbegin(); It != FOutside.cend(); ++It)
      if (ReadBytes(It.key()) != It.value())
        return QStringLiteral("%1 was written through a link").arg(It.key());
    TAppModule Opened;
    TRecordingPrompts OpenedPrompts;
    Opened.SetPrompts(&OpenedPrompts);
    try {
      if (!Opened.LoadFromFile(App.FilePath()))
        return QStringLiteral("the project does not open: ") + OpenedPrompts.Errors.join(QLatin1Char(' '));
    } catch (const Vantaro::Shared::EVantaroError& E) {
      return QStringLiteral("the project does not open: ") + E.Message();
    }
    for (const auto& View : Opened.ViewsList()) {
      const QString File = ViewFile(View->Name());
      if (!QFileInfo(File).isFile() || QFileInfo(File).isSymLink())
        return QStringLiteral("the listed view %1 has no file of its own").arg(View->Name());
      if (FPlanted.contains(File) || ReadBytes(File).contains("planted"))
        return QStringLiteral("the listed view %1 is another program's file").arg(View->Name());
    }
    QDir(FDir + QStringLiteral("/Shop/__cache")).removeRecursively();
    QStringList Errors;
    Vantaro::Shared::TCompilerModule Compiler;
    Compiler.OnCompilerError = [&](Vantaro::Shared::TCompilerModule*, const QString& Msg) { Errors.append(Msg); };
    Compiler.CompileFromFile(App.FilePath(), FDir + QStringLiteral("/Shop/compiled"));
    if (!Compiler.Success())
      return QStringLiteral("the project does not compile: ") + Errors.join(QLatin1Char(' '));
    return QString();
  }

  TGeneratorRandom R;
  TRandomPrompts Prompts;
  TAppModule App;

private:
  QString FDir;
  QMap<QString, TPlanted> FPlanted;
  QMap<QString, QByteArray> FOutside; // link targets outside the project
  int FNames = 0;
};

TEST(OperationSequences, EverySaveLeavesAWholeProjectThatOpensAndCompilesGenerated)
{
  TTempHome Home;
  TStagedProgramFolder Program;
  // The app template and run-time the compiler copies.
  ASSERT_TRUE(Vantaro::Shared::TRequisitesModule().CheckRequisites());
  constexpr int Cases = 16;
  constexpr int Steps = 8;
  for (const quint32 Seed : GeneratorSeeds(4001)) {
    for (int Number = 0; Number < Cases; ++Number) {
      QTemporaryDir Work;
      TSequence Sequence(CaseSeed(Seed, Number), Work.path());
      QStringList Done;
      for (int Step = 0; Step < Steps; ++Step) {
        Done.append(Sequence.Run());
        const QString Broken = Sequence.Check();
        ASSERT_TRUE(Broken.isEmpty()) << "seed " << Seed << ", case " << Number << ": " << Broken.toStdString()
                                      << "\nafter: " << Done.join(QStringLiteral("\n       ")).toStdString();
      }
    }
  }
}

} // namespace OWN
} // namespace
