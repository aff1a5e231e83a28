// VantaroCLI held to one rule over a few hundred damaged and unusual copies of
// a sample project (the bundled example), made by a seeded generator:
//
//   exit 0: every unit, control and function of the source is in the output
//           under its name (a function with its own code, and no other method
//           of that name), every script of the app parses, every app file
//           and folder is copied, the later of one name winning, every
//           control picture is published under a name of its own, a view
//           file edited after a compile reaches the app at the next one, a
//           source edited (keeping its size, and half of the time its
//           times) and put back with older times (cp -p, tar x, a file
//           renamed in with its old times, touch -d, mv; two views swapped) gives
//           what a /fresh compile gives, and a view saved while a compile
//           reads it reaches the app at the next one;
//   exit 1: a message names everything of the source the output lacks, and
//           every file, folder or language code it refused;
//   refused: an app file named like a file the compiler writes or like an app
//           folder, a folder given as a file or holding the output, units whose
//           names differ only in case, a character XML forbids (written as it
//           is or as a reference), a second translation language of one code,
//           a link at a folder the compile writes in, and a link in an app
//           folder (or at an app file) that leads out of the project;
//   never:  a crash or a hang, anything changed outside the copy's folder
//           (links to it stand at every place the compile writes and in app
//           folders, and are swapped in while it runs: at an app file or
//           folder it has decided on, and at the minimizer's files), what
//           lies there in the output, a link left at the output at exit 0,
//           another project file's fragments in the app, or a second
//           compile without /fresh that writes other files than the first.
//
// A part of the copies is made from the sample with every platform project
// on (Cordova, Capacitor, the manifests, the web extension), compiled once so
// that its copies start from its output and cache; the others from the
// sample with them off.
//
// Named cases get mended one by one while their neighbours slip through; the
// generator makes the neighbours. Each copy is built from a seed of its own,
// printed with what was done to it when it breaks the rule:
//
//   VANTARO_DAMAGE_COPY_SEED=<seed>  build and check only that copy, and keep it
//   VANTARO_GENERATOR_SEED=<seed>    one round from that seed (default fixed)
//   VANTARO_GENERATOR_SEEDS=<n>      n more rounds from fresh seeds (make fuzz)
//
// Of the copies that compiled and kept the rule, five per round (those whose
// units, controls or functions were changed first) are loaded in Chromium,
// every view shown, and must report no problem in the page.
#include "command/clitesting.h"
#include "shared/compilertesting.h"
#include "shared/compilerxml.h"
#include "support/generatorseeds.h"
#include "shared/controltypes.h"
#include "shared/xmlsource.h"
#include "support/hangguard.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <unistd.h>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

// ---- Seeds and choices -------------------------------------------------------------

constexpr quint32 DefaultSeed = 20260036;
// Each copy that compiles is compiled twice. Its share of the suite's time
// on 8 cores stays under 30 s; more copies come from more seeds (make fuzz).
constexpr int CopiesPerRound = 80;
// Copies that compiled, loaded in Chromium per round.
constexpr int BrowserCopies = 5;

// ---- The files of a copy -----------------------------------------------------------

const QString ProjectFile = QStringLiteral("Hello.kov");
const QString ViewsDir = QStringLiteral("__project/views/");

// The project file and the view files, relative to the copy's folder.
QStringList XmlFiles(const QString& Dir)
{
  QStringList Files{ProjectFile};
  for (const QString& Name : QDir(Dir + QLatin1Char('/') + ViewsDir).entryList({QStringLiteral("*.xml")}, QDir::Files,
                                                                             QDir::Name))
    Files.append(ViewsDir + Name);
  return Files;
}

// A sample: the bundled example with its platform projects off (they take
// most of a compile and hold none of the app's units), or on.
void MakeSample(const QString& Dir, bool Platforms)
{
  CopyExample(Dir);
  if (Platforms)
    return;
  QByteArray Project = ReadBytes(Dir + QLatin1Char('/') + ProjectFile);
  Project.replace("<CreateConfig>1</CreateConfig>", "<CreateConfig>0</CreateConfig>");
  Project.replace("<CreateManifest>1</CreateManifest>", "<CreateManifest>0</CreateManifest>");
  WriteBytes(Dir + QLatin1Char('/') + ProjectFile, Project);
}

// Every file and folder a compile of Dir wrote (its output and its cache),
// relative to Dir; folders end with '/'.
QStringList WrittenPlaces(const QString& Dir)
{
  QStringList Places;
  for (const char* Top : {"compiled", "__cache"}) {
    Places.append(QLatin1String(Top) + QLatin1Char('/'));
    QDirIterator It(Dir + QLatin1Char('/') + QLatin1String(Top), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      Places.append(QDir(Dir).relativeFilePath(Path) + (It.fileInfo().isDir() ? QStringLiteral("/") : QString()));
    }
  }
  Places.sort();
  return Places;
}

// The two samples, and the places their compiles write.
struct TSamples
{
  QString Plain;
  QString Platforms;
  QStringList PlainPlaces;
  QStringList PlatformPlaces;
  // The folders every compile writes in, whatever its platforms: a link
  // there must be refused; and the template's files, which a link at must
  // not survive a compile that exits 0.
  QSet<QString> AlwaysWritten;
};
TSamples Samples;

// Of the copies, those made from the sample with every platform on.
constexpr int PlatformsPercent = 25;
// Of the copies that compiled, those that get a source put back with older
// times, and those that get a view saved while a compile reads it.
constexpr int PutBackPercent = 30;
constexpr int SavedDuringPercent = 15;

// ---- A copy and what was done to it ------------------------------------------------

struct TCopy
{
  quint64 Seed = 0;
  QString Dir;
  QStringList Mutations;
  // "<kind>:<name>" of the items given a name that the run-time, the
  // template or the browser already uses for that kind: a run that keeps
  // such an item breaks the app.
  QSet<QString> MustRefuse;
  // Another editor's save, done after every other damage so that none of
  // them reads the file in an encoding it does not know: a declared
  // encoding or entities (DeclaredEncodings). Says what it did.
  std::function<QString()> SavedLast;
  // The file SavedLast wrote, relative to the copy; what must reach app.js
  // letter for letter when the compile exits 0 (empty when nothing
  // carries letters), or, when Readable is false, that the compile must
  // refuse it naming the file.
  QString SavedFile;
  QString Carried;
  bool Readable = true;
  // Made from the sample with every platform on.
  bool Platforms = false;
  // Links planted where the compile writes (LinkOut), relative to the
  // copy, to the folder beside it (Folder) or to the sentinel file in it.
  struct TLink
  {
    QString Place;
    bool Folder;
  };
  QList<TLink> Links;
  // Links in an app folder, or app files and folders that are links, that
  // lead out of the project: each must be left out, naming it.
  QStringList LeftOut;
  // Links the run must refuse, naming them somewhere in what it says (the
  // minimizer's report included).
  QStringList MustName;
  // Control pictures published under a name another owner has in
  // app/images: the control's name, its view file, the picture's path as
  // the view file names it, and the picture's bytes.
  struct TPlanted
  {
    QString Name;
    QString File;
    QString Path;
    QByteArray Bytes;
  };
  QList<TPlanted> Pictures;
  // Another project file of the copy's folder, compiled before it.
  QString Twin;
  // A view file edited between the first and the second compile.
  bool EditBetween = false;
  // Compiled with /minimize, the second time too.
  bool Minimize = false;
  // A change made while the compile runs: the run waits after the first
  // status line holding Pause, Swap changes the copy and says what it did
  // ("" when it found nothing to change), and the run goes on; Restore, set
  // by Swap, puts back what a second compile must find.
  struct TSwap
  {
    QString Pause;
    std::function<QString()> Swap;
    std::function<void()> Restore;
    // What Swap did, once the run is over; "" when the run never paused.
    QString Done;
  };
  TSwap During;
  // An app file swapped for a link to the sentinel and back, over and
  // over, by a thread racing the whole compile (relative to the copy).
  QString Racing;
  // An app that exits 0 but is not the copy's own (a swap gave it another
  // file's text): not shown in the browser.
  bool NotShown = false;
};

// The element tree of one XML file of a copy, edited and written back. A
// file an earlier mutation left unreadable is not edited.
class TXmlEdit
{
public:
  TXmlEdit(const QString& Dir, const QString& File) : FPath(Dir + QLatin1Char('/') + File)
  {
    const QByteArray Bytes = ReadBytes(FPath);
    FOk = !Bytes.isEmpty() && FDoc.load_buffer(Bytes.constData(), size_t(Bytes.size()), pugi::parse_full);
  }
  bool Ok() const { return FOk; }
  // Raw: no indentation added around the pieces of a value.
  void Save() { FDoc.save_file(QFile::encodeName(FPath).constData(), "", pugi::format_raw, pugi::encoding_utf8); }

  // Every element named Name below the document element, in document order.
  QList<pugi::xml_node> Elements(const char* Name) const
  {
    QList<pugi::xml_node> Result;
    for (const pugi::xml_node& Node : AllElements())
      if (std::strcmp(Node.name(), Name) == 0)
        Result.append(Node);
    return Result;
  }
  // Every element below the document element.
  QList<pugi::xml_node> AllElements() const
  {
    QList<pugi::xml_node> Result;
    std::function<void(pugi::xml_node)> Walk = [&](pugi::xml_node Parent) {
      for (pugi::xml_node Child = Parent.first_child(); Child; Child = Child.next_sibling())
        if (Child.type() == pugi::node_element) {
          Result.append(Child);
          Walk(Child);
        }
    };
    Walk(FDoc.document_element());
    return Result;
  }

private:
  QString FPath;
  pugi::xml_document FDoc;
  bool FOk = false;
};

// The child element Name of Parent, added when missing.
pugi::xml_node Child(pugi::xml_node Parent, const char* Name)
{
  pugi::xml_node Found = Parent.child(Name);
  return Found ? Found : Parent.append_child(Name);
}

void SetText(pugi::xml_node Element, const QString& Text)
{
  while (Element.first_child())
    Element.remove_child(Element.first_child());
  Element.append_child(pugi::node_pcdata).set_value(Text.toUtf8().constData());
}

// ---- The categories ----------------------------------------------------------------

QStringList Texts(std::initializer_list<const char*> Items)
{
  QStringList List;
  for (const char* Item : Items)
    List.append(QString::fromUtf8(Item));
  return List;
}

// Odd names for any item: empty, blank, path-like, reserved, not identifiers,
// not ASCII, the names of other items.
const QStringList OddNames =
  Texts({"", "   ", "a b", "../up", "a/b", "a\\b", ".", "..", "if", "class", "1abc", "a-b", "$x", "_x", "x$",
         "\u00f1ame", "\u540d\u524d", "\u03a9mega", "e\u0301t\u00e9", "a\u200db", "tab\there", "<b>", "a&b", "a\"b",
         "a'b", "`x`", "${x}", "x;y", "Main", "greet", "homeButton"});
// Names that the run-time, the template or the browser already uses, by the
// kind of item they break.
const QStringList RunTimeFunctionNames =
  Texts({"_getCurrentView", "_getLoadedViews", "_getLoadedDialogs", "_getEventScope", "_setViewEvents", "resource",
         "showSidebar", "_appAttachHardwareButtons", "_appEventOnDomReady", "_appEventOnMounted", "$router", "$el",
         "name", "sidebar", "language", "views", "__proto__", "hasOwnProperty", "constructor", "toString"});
const QStringList RunTimeUnitNames =
  Texts({"app", "views", "frames", "dialogs", "Vue", "KovApp", "window", "document", "location", "uidEvent",
         "__proto__", "hasOwnProperty", "constructor", "toString", "valueOf", "appLangs", "Object", "Math",
         "undefined"}) +
  // Members of a view's route record: the view's shorthand member would
  // replace one (a blank app) or set a route option.
  Texts({"path", "redirect", "alias", "name", "beforeEnter", "meta", "children", "props", "component", "components",
         "sensitive", "strict", "end"});
const QStringList RunTimeControlNames =
  Texts({"name", "classes", "event", "app", "show", "hide", "clickHandler", "swipeLeftHandler", "hasOwnProperty",
         "__proto__", "constructor", "toString", "Math", "undefined", "NaN"});
// Role texts a hand or a tool may leave: blanks, signs, zeros, past the
// integers, not numbers, nothing at all.
const QStringList OddRoleTexts =
  Texts({" 3001 ", "\t1001\n", "+3001", "-1001", "03001", "3001.0", "99999999999", "2147483648", "-2147483649",
         "0x3E9", "1e3", "", "   ", "abc", "3001 3001", "\u0663\u0660\u0660\u0661"});
// The installed test plug-in: a visual and a non-visual component.
const char* const PluginID = "1ad178dca71b";
const char* const GaugeID = "1ad178dca71bbb44be468158";
const char* const TickerID = "1ad178dca71b6ef86c9b3382";

QList<int> TableRoles()
{
  QList<int> Roles;
  for (const TAppControlDef& Def : TControlTypes::AppControlDefs())
    Roles.append(Def.Role);
  Roles << ControlRole::PluginVisual << ControlRole::PluginNonVisual;
  return Roles;
}

struct TContext
{
  TCopy& Copy;
  TGeneratorRandom& R;
  QString File(const QString& Relative) const { return Copy.Dir + QLatin1Char('/') + Relative; }
  QString AnyXmlFile() { return R.Pick(XmlFiles(Copy.Dir)); }
  QString AnyViewFile()
  {
    QStringList Views = XmlFiles(Copy.Dir);
    Views.removeFirst();
    return Views.isEmpty() ? ProjectFile : R.Pick(Views);
  }
};

// Byte ranges of a file that a byte-level damage may touch: outside CDATA
// sections and the blanks around them, which hold code (a character there
// joins the code). Broken event or function code breaks the app's script by
// design (it is written as the user wrote it): no fault of the compiler.
QList<QPair<qsizetype, qsizetype>> MarkupRanges(const QByteArray& Bytes)
{
  const auto Blank = [&Bytes](qsizetype At) {
    return At >= 0 && At < Bytes.size() && QByteArrayView(" \t\r\n").contains(Bytes.at(At));
  };
  QList<QPair<qsizetype, qsizetype>> Ranges;
  qsizetype From = 0;
  for (;;) {
    qsizetype Open = Bytes.indexOf("<![CDATA[", From);
    if (Open < 0)
      break;
    const qsizetype Close = Bytes.indexOf("]]>", Open);
    while (Open > From && Blank(Open - 1))
      --Open;
    if (Open > From)
      Ranges.append({From, Open});
    if (Close < 0)
      return Ranges;
    From = Close + 3;
    while (Blank(From))
      ++From;
  }
  if (From < Bytes.size())
    Ranges.append({From, Bytes.size()});
  return Ranges;
}

// A random offset in the markup of Bytes, or -1.
qsizetype MarkupOffset(TGeneratorRandom& R, const QByteArray& Bytes)
{
  const QList<QPair<qsizetype, qsizetype>> Ranges = MarkupRanges(Bytes);
  if (Ranges.isEmpty())
    return -1;
  const QPair<qsizetype, qsizetype> Range = R.Pick(Ranges);
  return Range.first + R.Below(Range.second - Range.first);
}

QString BitFlip(TContext& C)
{
  const QString File = C.AnyXmlFile();
  QByteArray Bytes = ReadBytes(C.File(File));
  QStringList Where;
  for (int I = 0, Count = 1 + C.R.Below(4); I < Count; ++I) {
    const qsizetype At = MarkupOffset(C.R, Bytes);
    if (At < 0)
      break;
    const int Bit = C.R.Below(8);
    Bytes[At] = char(Bytes[At] ^ (1 << Bit));
    Where.append(QStringLiteral("%1:%2").arg(At).arg(Bit));
  }
  WriteBytes(C.File(File), Bytes);
  return QStringLiteral("bit flips in %1 at %2").arg(File, Where.join(QLatin1Char(' ')));
}

QString Truncation(TContext& C)
{
  const QString File = C.AnyXmlFile();
  QByteArray Bytes = ReadBytes(C.File(File));
  const qsizetype At = C.R.Below(Bytes.size() + 1);
  WriteBytes(C.File(File), Bytes.left(At));
  return QStringLiteral("%1 cut at byte %2 of %3").arg(File).arg(At).arg(Bytes.size());
}

QString BinaryJunk(TContext& C)
{
  const QString File = C.AnyXmlFile();
  QByteArray Junk;
  for (int I = 0, Count = 1 + C.R.Below(64); I < Count; ++I)
    Junk.append(char(C.R.Below(256)));
  if (C.R.Chance(15)) {
    WriteBytes(C.File(File), Junk);
    return QStringLiteral("%1 replaced by %2 random bytes").arg(File).arg(Junk.size());
  }
  QByteArray Bytes = ReadBytes(C.File(File));
  const qsizetype At = std::max<qsizetype>(0, MarkupOffset(C.R, Bytes));
  Bytes.insert(At, Junk);
  WriteBytes(C.File(File), Bytes);
  return QStringLiteral("%1 random bytes (%2) in %3 at %4")
    .arg(Junk.size())
    .arg(QString::fromLatin1(Junk.toHex()), File)
    .arg(At);
}

QString DuplicatedElement(TContext& C)
{
  const QString File = C.AnyXmlFile();
  TXmlEdit Xml(C.Copy.Dir, File);
  QList<pugi::xml_node> Elements = Xml.AllElements();
  if (!Xml.Ok() || Elements.isEmpty())
    return QStringLiteral("no element to duplicate in %1").arg(File);
  // Controls, functions and list entries most of the time: what a careless
  // merge or a copy and paste in a text editor doubles.
  QList<pugi::xml_node> Items;
  for (const pugi::xml_node& Node : Elements)
    if (!std::strcmp(Node.name(), "Control") || !std::strcmp(Node.name(), "Function") ||
        !std::strcmp(Node.name(), "View") || !std::strcmp(Node.name(), "Dialog") || !std::strcmp(Node.name(), "Frame"))
      Items.append(Node);
  const pugi::xml_node Node = (!Items.isEmpty() && C.R.Chance(70)) ? C.R.Pick(Items) : C.R.Pick(Elements);
  Node.parent().insert_copy_after(Node, Node);
  Xml.Save();
  return QStringLiteral("element <%1> (\"%2\") doubled in %3")
    .arg(QString::fromUtf8(Node.name()), TCompilerXml::ReadText(Node, "Name"), File);
}

QString ValueInPieces(TContext& C)
{
  const QString File = C.AnyXmlFile();
  TXmlEdit Xml(C.Copy.Dir, File);
  // Elements holding a value and no elements.
  QList<pugi::xml_node> Fields;
  for (const pugi::xml_node& Node : Xml.AllElements())
    if (!Node.first_element_by_path("*") && TCompilerXml::CharacterData(Node).size() >= 2)
      Fields.append(Node);
  if (!Xml.Ok() || Fields.isEmpty())
    return QStringLiteral("no value to split in %1").arg(File);
  pugi::xml_node Field = C.R.Pick(Fields);
  const QByteArray Value = TCompilerXml::CharacterData(Field).toUtf8();
  // A value in a section is code: its pieces stay sections (plain text
  // alone is read as a text field, trimmed).
  const bool Code = static_cast<bool>(Field.find_child([](pugi::xml_node Node) {
    return Node.type() == pugi::node_cdata;
  }));
  const qsizetype At = 1 + C.R.Below(Value.size() - 1);
  static const struct
  {
    const char* Name;
    pugi::xml_node_type First, Between, Second;
  } Forms[] = {
    {"text, comment, text", pugi::node_pcdata, pugi::node_comment, pugi::node_pcdata},
    {"section, section", pugi::node_cdata, pugi::node_null, pugi::node_cdata},
    {"text, section", pugi::node_pcdata, pugi::node_null, pugi::node_cdata},
    {"section, empty section, text", pugi::node_cdata, pugi::node_cdata, pugi::node_pcdata},
    {"section, comment, section", pugi::node_cdata, pugi::node_comment, pugi::node_cdata},
  };
  const int Form = C.R.Below(std::size(Forms));
  const auto Type = [Code](pugi::xml_node_type Piece) { return Code ? pugi::node_cdata : Piece; };
  while (Field.first_child())
    Field.remove_child(Field.first_child());
  Field.append_child(Type(Forms[Form].First)).set_value(Value.left(At).constData());
  if (Forms[Form].Between == pugi::node_comment)
    Field.append_child(pugi::node_comment).set_value(" piece ");
  else if (Forms[Form].Between == pugi::node_cdata)
    Field.append_child(pugi::node_cdata).set_value("");
  Field.append_child(Type(Forms[Form].Second)).set_value(Value.mid(At).constData());
  Xml.Save();
  return QStringLiteral("value of <%1> in %2 as pieces (%3) split at %4")
    .arg(QString::fromUtf8(Field.name()), File, QLatin1String(Forms[Form].Name))
    .arg(At);
}

QString Entities(TContext& C)
{
  const QString File = C.AnyXmlFile();
  QByteArray Bytes = ReadBytes(C.File(File));
  // Text between two tags, outside any section.
  static const QRegularExpression TextRun(QStringLiteral(">([^<>\\s][^<>]*)<"));
  QList<QPair<qsizetype, qsizetype>> Runs;
  const QString Text = QString::fromLatin1(Bytes);
  for (const QPair<qsizetype, qsizetype>& Range : MarkupRanges(Bytes)) {
    QRegularExpressionMatchIterator It = TextRun.globalMatch(Text.mid(Range.first, Range.second - Range.first));
    while (It.hasNext()) {
      const QRegularExpressionMatch Match = It.next();
      Runs.append({Range.first + Match.capturedStart(1), Match.capturedLength(1)});
    }
  }
  if (Runs.isEmpty())
    return QStringLiteral("no text for an entity in %1").arg(File);
  const QPair<qsizetype, qsizetype> Run = C.R.Pick(Runs);
  const qsizetype At = Run.first + C.R.Below(Run.second);
  static const char* const Forms[] = {"&#x%1;", "&#%2;", "&amp;", "&lt;", "&quot;", "&apos;", "&nbsp;", "&#0;",
                                      "&#x1F600;", "&#xD800;", "&"};
  const int Form = C.R.Below(std::size(Forms));
  const uchar Byte = uchar(Bytes.at(At));
  QByteArray Entity = QByteArray(Forms[Form]);
  Entity.replace("%1", QByteArray::number(Byte, 16)).replace("%2", QByteArray::number(Byte));
  // The first two replace the character they spell; the others are added.
  if (Form <= 1 && Byte < 0x80)
    Bytes.replace(At, 1, Entity);
  else
    Bytes.insert(At, Entity);
  WriteBytes(C.File(File), Bytes);
  return QStringLiteral("entity %1 in %2 at %3").arg(QString::fromLatin1(Entity), File).arg(At);
}

QString SecondRoot(TContext& C)
{
  const QString File = C.AnyXmlFile();
  QByteArray Bytes = ReadBytes(C.File(File));
  static const char* const Forms[] = {"<Vantaro />", "<Vantaro><App /></Vantaro>",
                                      "<View><Name>Extra</Name><Controls><Control Role=\"1010\"><Name>extra</Name>"
                                      "</Control></Controls></View>",
                                      "text after the root"};
  const int Form = C.R.Below(std::size(Forms));
  if (Form == 2 && C.R.Chance(50)) {
    // Inside the root: a second View element.
    const qsizetype Close = Bytes.lastIndexOf("</Vantaro>");
    if (Close >= 0)
      Bytes.insert(Close, Forms[Form]);
  } else {
    Bytes.append(Forms[Form]);
  }
  WriteBytes(C.File(File), Bytes);
  return QStringLiteral("%1 added to %2").arg(QLatin1String(Forms[Form]), File);
}

// A random Control element of a view file, or a null node.
pugi::xml_node AnyControl(TContext& C, TXmlEdit& Xml)
{
  const QList<pugi::xml_node> Controls = Xml.Elements("Control");
  return Xml.Ok() && !Controls.isEmpty() ? C.R.Pick(Controls) : pugi::xml_node();
}

QString OddRole(TContext& C)
{
  const QString File = C.AnyViewFile();
  TXmlEdit Xml(C.Copy.Dir, File);
  pugi::xml_node Control = AnyControl(C, Xml);
  if (!Control)
    return QStringLiteral("no control for an odd role in %1").arg(File);
  const QString Name = TCompilerXml::ReadText(Control, "Name");
  const int Form = C.R.Below(4);
  QString Role;
  if (Form == 0) {
    Control.remove_attribute("Role");
    Role = QStringLiteral("(none)");
  } else if (Form == 1) {
    // The role of another class: a container becomes a button, a button a
    // container, anything a frame, a note or a plug-in control.
    Role = QString::number(C.R.Pick(TableRoles()));
  } else if (Form == 2) {
    // A plug-in role without the component's ID.
    Role = C.R.Chance(50) ? QStringLiteral("20000") : QStringLiteral("20001");
    Control.remove_child("ID");
  } else {
    Role = C.R.Pick(OddRoleTexts);
  }
  if (Form != 0) {
    if (!Control.attribute("Role"))
      Control.append_attribute("Role");
    Control.attribute("Role").set_value(Role.toUtf8().constData());
  }
  Xml.Save();
  return QStringLiteral("role \"%1\" for the control \"%2\" in %3").arg(Role, Name, File);
}

// A new control element of Role named Name (a container holds a label).
void AppendControl(pugi::xml_node Controls, int Role, const QString& Name, TGeneratorRandom& R)
{
  pugi::xml_node Control = Controls.append_child("Control");
  Control.append_attribute("Role").set_value(QString::number(Role).toUtf8().constData());
  if (Role == ControlRole::PluginVisual || Role == ControlRole::PluginNonVisual)
    SetText(Control.append_child("ID"), QLatin1String(Role == ControlRole::PluginVisual ? GaugeID : TickerID));
  SetText(Control.append_child("Name"), Name);
  for (const char* Bound : {"Top", "Left", "Width", "Height"})
    SetText(Control.append_child(Bound), QString::number(10 + R.Below(200)));
  SetText(Control.append_child("Text"), QStringLiteral("New ") + Name);
  if (Role == ControlRole::Frame)
    SetText(Control.append_child("FrameView"), QStringLiteral("Footer"));
  if (Role == ControlRole::Container)
    AppendControl(Control.append_child("Controls"), ControlRole::Label, Name + QStringLiteral("Label"), R);
  if (R.Chance(50))
    Control.append_child("ClickEvent")
      .append_child(pugi::node_cdata)
      .set_value(QByteArray("console.log(\"" + Name.toUtf8() + " clicked\");").constData());
}

QString NewControl(TContext& C)
{
  const QString File = C.AnyViewFile();
  TXmlEdit Xml(C.Copy.Dir, File);
  const QList<pugi::xml_node> Lists = Xml.Elements("Controls");
  if (!Xml.Ok() || Lists.isEmpty())
    return QStringLiteral("no control list in %1").arg(File);
  const int Role = C.R.Chance(25) ? (C.R.Chance(50) ? ControlRole::PluginVisual : ControlRole::PluginNonVisual)
                                  : C.R.Pick(TableRoles());
  const QString Name = QStringLiteral("added%1").arg(C.R.Below(1000));
  AppendControl(C.R.Pick(Lists), Role, Name, C.R);
  Xml.Save();
  // The environment includes the plug-in of every plug-in control it saves;
  // by hand it is forgotten now and then.
  QString Included;
  if ((Role == ControlRole::PluginVisual || Role == ControlRole::PluginNonVisual) && C.R.Chance(80)) {
    TXmlEdit Project(C.Copy.Dir, ProjectFile);
    const QList<pugi::xml_node> Apps = Project.Elements("App");
    if (Project.Ok() && !Apps.isEmpty()) {
      pugi::xml_node Plugins = Child(Apps.first(), "Plugins");
      while (Plugins.first_child())
        Plugins.remove_child(Plugins.first_child());
      Plugins.append_child(pugi::node_cdata).set_value(PluginID);
      Project.Save();
      Included = QStringLiteral(", its plug-in included");
    }
  }
  return QStringLiteral("new control \"%1\" of role %2 in %3%4").arg(Name).arg(Role).arg(File, Included);
}

// Every From in the files Files of the copy made To, as a careful hand
// renames an item everywhere the app's code uses it, each file kept in its
// own encoding (another damage may have saved it in UTF-16 or Latin-1).
// False, with nothing changed, when a file that holds From cannot hold To (a
// name beyond Latin-1 in a file declared Latin-1).
bool RenameUses(const QString& Dir, const QStringList& Files, const QString& From, const QString& To)
{
  QList<QPair<QString, QByteArray>> Edits;
  for (const QString& File : Files) {
    const QString Path = Dir + QLatin1Char('/') + File;
    QByteArray Bytes = ReadBytes(Path);
    const bool Big = Bytes.startsWith("\xFE\xFF");
    const bool Little = Bytes.startsWith("\xFF\xFE") || (Bytes.size() > 1 && Bytes.at(0) != 0 && Bytes.at(1) == 0);
    if (Big || Little) {
      const qsizetype Mark = Bytes.startsWith("\xFE\xFF") || Bytes.startsWith("\xFF\xFE") ? 2 : 0;
      QString Text;
      for (qsizetype I = Mark; I + 1 < Bytes.size(); I += 2)
        Text.append(QChar(Big ? char16_t(uchar(Bytes.at(I)) << 8 | uchar(Bytes.at(I + 1)))
                              : char16_t(uchar(Bytes.at(I + 1)) << 8 | uchar(Bytes.at(I)))));
      if (!Text.contains(From))
        continue;
      Text.replace(From, To);
      QByteArray Out = Bytes.left(Mark);
      for (const QChar Character : Text) {
        const char16_t U = Character.unicode();
        Out.append(Big ? char(U >> 8) : char(U & 0xFF));
        Out.append(Big ? char(U & 0xFF) : char(U >> 8));
      }
      Edits.append({Path, Out});
    } else if (Bytes.contains("encoding=\"ISO-8859-1\"")) {
      if (!Bytes.contains(From.toLatin1()))
        continue;
      if (QString::fromLatin1(To.toLatin1()) != To)
        return false;
      Edits.append({Path, Bytes.replace(From.toLatin1(), To.toLatin1())});
    } else if (Bytes.contains(From.toUtf8())) {
      Edits.append({Path, Bytes.replace(From.toUtf8(), To.toUtf8())});
    }
  }
  for (const auto& [Path, Bytes] : Edits)
    WriteBytes(Path, Bytes);
  return true;
}

// An item of the copy to name: a control, a function or a unit. Kind says
// which, for the run-time names that break it.
enum class TItemKind { Control, Function, Unit };

QString Rename(TContext& C, const QStringList& Names, bool RunTime)
{
  const TItemKind Kind = TItemKind(C.R.Below(3));
  if (Kind == TItemKind::Control) {
    const QString File = C.AnyViewFile();
    TXmlEdit Xml(C.Copy.Dir, File);
    pugi::xml_node Control = AnyControl(C, Xml);
    if (!Control)
      return QStringLiteral("no control to rename in %1").arg(File);
    const QString Old = TCompilerXml::ReadText(Control, "Name");
    const QString New = RunTime ? C.R.Pick(RunTimeControlNames) : C.R.Pick(Names);
    SetText(Child(Control, "Name"), New);
    Xml.Save();
    // Its view's events use it by name: renamed there too, so that the app
    // still runs (a name the compiler refuses leaves the control out, and
    // the code with it).
    RenameUses(C.Copy.Dir, {File}, QStringLiteral("view.%1.").arg(Old), QStringLiteral("view.%1.").arg(New));
    if (RunTime)
      C.Copy.MustRefuse.insert(QStringLiteral("control:") + New);
    return QStringLiteral("control \"%1\" in %2 renamed \"%3\"").arg(Old, File, New);
  }
  TXmlEdit Project(C.Copy.Dir, ProjectFile);
  if (Kind == TItemKind::Function) {
    const QList<pugi::xml_node> Functions = Project.Elements("Function");
    if (!Project.Ok() || Functions.isEmpty())
      return QStringLiteral("no function to rename");
    const pugi::xml_node Function = C.R.Pick(Functions);
    const QString Old = TCompilerXml::ReadText(Function, "Name");
    // A name another damage broke (a control character put into it) is no
    // name the code calls: renamed, the calls of the name it had would be
    // left to a function that is gone, and the damage with them.
    if (std::any_of(Old.begin(), Old.end(), [](QChar Character) { return Character.unicode() < 0x20; }))
      return QStringLiteral("function \"%1\" not renamed: its name is damaged").arg(Old);
    const QString New = RunTime ? C.R.Pick(RunTimeFunctionNames) : C.R.Pick(Names);
    SetText(Child(Function, "Name"), New);
    Project.Save();
    // The app's own code calls it, in the project file and in the views'
    // events: renamed there too, as a careful hand would, so that the app
    // still runs. A view file that cannot hold the new name keeps the old
    // one, and so does the function.
    if (!RenameUses(C.Copy.Dir, XmlFiles(C.Copy.Dir), QStringLiteral("app.%1(").arg(Old),
                    QStringLiteral("app.%1(").arg(New))) {
      SetText(Child(Function, "Name"), Old);
      Project.Save();
      return QStringLiteral("function \"%1\" not renamed \"%2\": a file calling it cannot hold the name").arg(Old, New);
    }
    if (RunTime)
      C.Copy.MustRefuse.insert(QStringLiteral("function:") + New);
    return QStringLiteral("function \"%1\" renamed \"%2\"").arg(Old, New);
  }
  // A unit: in the project's list, and most of the time in its view file
  // and the file's name too, as the environment renames one.
  QList<pugi::xml_node> Entries = Project.Elements("View") + Project.Elements("Frame") + Project.Elements("Dialog");
  Entries.erase(std::remove_if(Entries.begin(), Entries.end(),
                               [](const pugi::xml_node& Node) { return !Node.attribute("Name"); }),
                Entries.end());
  if (!Project.Ok() || Entries.isEmpty())
    return QStringLiteral("no unit to rename");
  const pugi::xml_node Entry = C.R.Pick(Entries);
  const QString Old = QString::fromUtf8(Entry.attribute("Name").value());
  const QString New = RunTime ? C.R.Pick(RunTimeUnitNames) : C.R.Pick(Names);
  Entry.attribute("Name").set_value(New.toUtf8().constData());
  Project.Save();
  if (RunTime)
    C.Copy.MustRefuse.insert(QStringLiteral("unit:") + New);
  const QString OldFile = C.File(ViewsDir + Old + QStringLiteral(".xml"));
  const bool Whole = C.R.Chance(75) && !New.isEmpty() && !New.contains(QLatin1Char('/')) &&
                     !New.startsWith(QLatin1Char('.'));
  if (Whole && QFileInfo(OldFile).isFile()) {
    TXmlEdit View(C.Copy.Dir, ViewsDir + Old + QStringLiteral(".xml"));
    const QList<pugi::xml_node> Views = View.Elements("View");
    if (View.Ok() && !Views.isEmpty()) {
      SetText(Child(Views.first(), "Name"), New);
      View.Save();
    }
    QFile::rename(OldFile, C.File(ViewsDir + New + QStringLiteral(".xml")));
    return QStringLiteral("unit \"%1\" renamed \"%2\" with its view file").arg(Old, New);
  }
  return QStringLiteral("unit \"%1\" renamed \"%2\" in the project's list only").arg(Old, New);
}

QString OddName(TContext& C)
{
  return Rename(C, OddNames, false);
}

QString RunTimeName(TContext& C)
{
  return Rename(C, {}, true);
}

QString FunctionOfOneName(TContext& C)
{
  TXmlEdit Project(C.Copy.Dir, ProjectFile);
  const QList<pugi::xml_node> Functions = Project.Elements("Function");
  if (!Project.Ok() || Functions.isEmpty())
    return QStringLiteral("no function to double");
  const pugi::xml_node Function = C.R.Pick(Functions);
  pugi::xml_node Second = Function.parent().insert_copy_after(Function, Function);
  const int Form = C.R.Below(3);
  if (Form == 0) {
    Second.remove_child("Code");
    Second.append_child("Code").append_child(pugi::node_cdata).set_value("      return \"the second one\";");
  } else if (Form == 1) {
    SetText(Child(Second, "Arguments").append_child("Argument").append_child("Name"), QStringLiteral("extra"));
  }
  Project.Save();
  static const char* const Forms[] = {"other code", "another argument", "the same code"};
  return QStringLiteral("function \"%1\" doubled with %2")
    .arg(TCompilerXml::ReadText(Function, "Name"), QLatin1String(Forms[Form]));
}

QString ControlCharacter(TContext& C)
{
  const QString File = C.AnyXmlFile();
  if (C.R.Chance(60)) {
    // Written as it is, as another program may: refused like its reference.
    // In a name, or in a text or code section, where no rule about names
    // refuses it first.
    QByteArray Bytes = ReadBytes(C.File(File));
    QList<qsizetype> Places;
    for (const QByteArray& Opening : {QByteArrayLiteral("<Name>"), QByteArrayLiteral("<![CDATA[")})
      for (qsizetype At = Bytes.indexOf(Opening); At >= 0; At = Bytes.indexOf(Opening, At + 1))
        Places.append(At + Opening.size());
    if (Places.isEmpty())
      return QStringLiteral("no name or section for a raw control character in %1").arg(File);
    static const char Raw[] = {'\x00', '\x01', '\x08', '\x0B', '\x0C', '\x1B', '\x1F'};
    const char Byte = Raw[C.R.Below(std::size(Raw))];
    const qsizetype At = C.R.Pick(Places);
    Bytes.insert(At, Byte);
    WriteBytes(C.File(File), Bytes);
    return QStringLiteral("U+%1 written as it is at %2 of %3")
      .arg(int(Byte), 4, 16, QLatin1Char('0'))
      .arg(At)
      .arg(File);
  }
  TXmlEdit Xml(C.Copy.Dir, File);
  QList<pugi::xml_node> Names = Xml.Elements("Name");
  if (!Xml.Ok() || Names.isEmpty())
    return QStringLiteral("no name for a control character in %1").arg(File);
  pugi::xml_node Name = C.R.Pick(Names);
  QString Value = TCompilerXml::ElementText(Name);
  static const char16_t Characters[] = {0x01, 0x08, 0x0B, 0x0C, 0x1B, 0x1F, 0x7F, 0x85, 0x2028, 0xFEFF};
  const QChar Character(Characters[C.R.Below(std::size(Characters))]);
  Value.insert(C.R.Below(Value.size() + 1), Character);
  SetText(Name, Value);
  Xml.Save();
  return QStringLiteral("U+%1 in the name of a <%2> in %3")
    .arg(QString::number(Character.unicode(), 16), QString::fromUtf8(Name.parent().name()), File);
}

QString MissingFile(TContext& C)
{
  QStringList Files = XmlFiles(C.Copy.Dir);
  Files.removeFirst();
  // Not the picture the buttons show: a missing picture is reported and the
  // app built without it, by design, and the page would only miss an image.
  Files << QStringLiteral("files/hello.css") << QStringLiteral("__project/views");
  const QString File = C.R.Pick(Files);
  if (QFileInfo(C.File(File)).isDir())
    QDir(C.File(File)).removeRecursively();
  else
    QFile::remove(C.File(File));
  return QStringLiteral("%1 removed").arg(File);
}

QString OtherEncoding(TContext& C)
{
  const QString File = C.AnyXmlFile();
  QByteArray Bytes = ReadBytes(C.File(File));
  if (Bytes.startsWith("\xEF\xBB\xBF"))
    Bytes.remove(0, 3);
  const QString Text = QString::fromUtf8(Bytes);
  static const char* const Forms[] = {"UTF-16LE with a byte-order mark", "UTF-16BE with a byte-order mark",
                                      "UTF-16LE without a byte-order mark", "UTF-8 without a byte-order mark",
                                      "Latin-1 declared", "Latin-1 declared as UTF-8"};
  const int Form = C.R.Below(std::size(Forms));
  QByteArray Out;
  if (Form <= 2) {
    if (Form < 2)
      Out = Form == 0 ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar Character : Text) {
      const char16_t U = Character.unicode();
      Out.append(Form == 1 ? char(U >> 8) : char(U & 0xFF));
      Out.append(Form == 1 ? char(U & 0xFF) : char(U >> 8));
    }
  } else if (Form == 3) {
    Out = Bytes;
  } else {
    QString Latin = Text;
    if (Form == 4)
      Latin.replace(QStringLiteral("encoding=\"utf-8\""), QStringLiteral("encoding=\"ISO-8859-1\""));
    // A character of Latin-1 beyond ASCII, in a name most of the time.
    const qsizetype At = Latin.indexOf(QStringLiteral("</Name>"));
    Latin.insert(At < 0 ? Latin.size() : At, QChar(0xE9));
    Out = Latin.toLatin1();
  }
  WriteBytes(C.File(File), Out);
  return QStringLiteral("%1 in %2").arg(QLatin1String(Forms[Form]), File);
}

// ---- Links out of the copy ----------------------------------------------------------

// The folder beside a copy that nothing of its compile may create, change or
// delete in: every copy's run is held to that, and the links of LinkOut and
// LinkOutOfAnAppFolder point there. It holds what a compile through a link
// would delete or sweep (a platform project's www and a file named like a
// leftover), and a sentinel file whose bytes must never reach the copy.
QString OutsideOf(const QString& CopyDir) { return CopyDir + QStringLiteral("-outside"); }

QByteArray SentinelOf(const QString& CopyDir)
{
  return "SENTINEL-" + QCryptographicHash::hash(CopyDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

QString SentinelFile(const QString& CopyDir) { return OutsideOf(CopyDir) + QStringLiteral("/sentinel.txt"); }

void MakeOutside(const QString& CopyDir)
{
  const QString Outside = OutsideOf(CopyDir);
  if (QFileInfo::exists(Outside))
    return;
  WriteBytes(Outside + QStringLiteral("/www/precious.txt"), "kept");
  WriteBytes(Outside + QStringLiteral("/app/scripts/app.js"), "// not the compiler's");
  WriteBytes(Outside + QStringLiteral("/app/styles/fixed.css"), ".not-the-compilers { color: red; }\n");
  WriteBytes(Outside + QStringLiteral("/.app.js.123-456.tmp"), "named like a leftover");
  WriteBytes(SentinelFile(CopyDir), SentinelOf(CopyDir));
}

// True when Place (relative to Dir) or a folder above it is a link.
bool LinkOnTheWay(const QString& Dir, const QString& Place)
{
  QString Walked = Dir;
  for (const QString& Part : Place.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    Walked += QLatin1Char('/') + Part;
    if (QFileInfo(Walked).isSymLink())
      return true;
  }
  return false;
}

// Links at one to three of the places a compile of the copy's sample writes
// (files and folders of its output and cache), to the folder beside the
// copy or to its sentinel file.
QString LinkOut(TContext& C)
{
  MakeOutside(C.Copy.Dir);
  // Folders and files alike, of the output and of the cache alike: the
  // cache alone holds most of the files.
  QList<QStringList> Groups(4);
  for (const QString& Place : C.Copy.Platforms ? Samples.PlatformPlaces : Samples.PlainPlaces)
    Groups[(Place.endsWith(QLatin1Char('/')) ? 0 : 2) + (Place.startsWith(QLatin1String("__cache/")) ? 1 : 0)].append(Place);
  Groups.removeAll(QStringList());
  QStringList Done;
  for (int I = 0, Count = 1 + C.R.Below(3); I < Count; ++I) {
    const QString Place = C.R.Pick(C.R.Pick(Groups));
    const bool Folder = Place.endsWith(QLatin1Char('/'));
    const QString Relative = Folder ? Place.chopped(1) : Place;
    if (LinkOnTheWay(C.Copy.Dir, Relative))
      continue;
    const QString At = C.File(Relative);
    if (QFileInfo(At).isDir())
      QDir(At).removeRecursively();
    else
      QFile::remove(At);
    QDir().mkpath(QFileInfo(At).absolutePath());
    QFile::link(Folder ? OutsideOf(C.Copy.Dir) : SentinelFile(C.Copy.Dir), At);
    C.Copy.Links.append({Relative, Folder});
    Done.append(Relative + (Folder ? QStringLiteral(" (a folder)") : QStringLiteral(" (a file)")));
  }
  return QStringLiteral("links to the folder beside the copy at ") + Done.join(QStringLiteral(", "));
}

// ---- Declared encodings and entities -------------------------------------------------

// A file saved by another editor: in another encoding it declares, or with
// entities of a document type declaration. The name of the file's first
// function (project file) or first control (view file) takes letters that
// the encoding writes in bytes of its own, and the app must carry them
// letter for letter; what cannot be read as written must be refused.
QString DeclaredEncodings(TContext& C)
{
  const struct TForm
  {
    const char* Name;
    const char* Encoding; // the bytes written
    const char* Declared; // what the declaration says
    const char* Letters;  // appended to the name, as UTF-8
    bool Readable;
    // A document type declaration put before the root element, and what
    // stands in place of the letters: they reach the name through it.
    const char* Doctype;
    const char* Reference;
  } Forms[] = {
    {"windows-1252", "windows-1252", "windows-1252", "\xC3\xA9\xC5\x93\xC5\xA0\xC5\xBD", true, "", ""},
    {"ISO-8859-15", "ISO-8859-15", "ISO-8859-15", "\xC3\xA9\xC5\x93\xC5\xA0\xC5\xBD", true, "", ""},
    {"Latin-1 by its short name", "ISO-8859-1", "latin1", "\xC3\xA9\xC3\xB1\xC3\xBF", true, "", ""},
    {"UTF-16 with a byte-order mark", "UTF-16", "UTF-16", "\xC3\xA9\xE6\x97\xA5\xF0\x9D\x92\x9C", true, "", ""},
    {"Latin-1 bytes declared UTF-8", "ISO-8859-1", "utf-8", "\xC3\xA9\xC3\xB1", false, "", ""},
    {"Latin-1 bytes and no declaration", "ISO-8859-1", "", "\xC3\xA9\xC3\xB1", false, "", ""},
    {"an encoding no decoder knows", "UTF-8", "x-klingon", "", false, "", ""},
    {"an internal entity", "UTF-8", "utf-8", "\xC3\xA9\xC5\x93", true,
     "<!DOCTYPE Vantaro [<!ENTITY w \"&#xE9;\xC5\x93\"><!ENTITY w \"not the first\">]>", "&w;"},
    {"an external entity", "UTF-8", "utf-8", "", false, "<!DOCTYPE Vantaro [<!ENTITY w SYSTEM \"%1\">]>", "&w;"},
    {"a billion laughs", "UTF-8", "utf-8", "", false,
     "<!DOCTYPE Vantaro [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
     "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>",
     "&d;"},
  };
  const TForm Form = Forms[C.R.Below(std::size(Forms))];
  const QString File = C.AnyXmlFile();
  const QString Path = C.File(File);
  TCopy& Copy = C.Copy;
  Copy.SavedLast = [&Copy, Form, File, Path]() -> QString {
    QByteArray Bytes = ReadBytes(Path);
    if (Bytes.startsWith("\xEF\xBB\xBF"))
      Bytes.remove(0, 3);
    QStringDecoder Utf8(QStringConverter::Utf8);
    QString Text = Utf8.decode(Bytes);
    if (Bytes.isEmpty() || Utf8.hasError() || Bytes.contains('\0') || Text.contains(QChar::ReplacementCharacter))
      return QStringLiteral("left as it was: no UTF-8 text of letters alone");
    // The declaration, then the document type declaration before the root.
    static const QRegularExpression Declaration(QStringLiteral("^<\\?xml\\s[^?]*\\?>"));
    Text.remove(Declaration);
    QString Name;
    const QString Letters = QString::fromUtf8(Form.Letters);
    // The name of the first function or control, its role not a note's:
    // every other name reaches app.js when the compile exits 0.
    static const QRegularExpression FunctionName(QStringLiteral("<Function>\\s*<Name>([^<&]*)</Name>"));
    static const QRegularExpression ControlName(QStringLiteral("<Control Role=\"(\\d+)\">\\s*<Name>([^<&]*)</Name>"));
    const bool IsProject = File == ProjectFile;
    const QRegularExpressionMatch Match = (IsProject ? FunctionName : ControlName).match(Text);
    if (Match.hasMatch() && (IsProject || Match.captured(1).toInt() != ControlRole::Comment) && !Letters.isEmpty()) {
      const int Group = IsProject ? 1 : 2;
      Name = Match.captured(Group) + Letters;
      Text.insert(Match.capturedEnd(Group), *Form.Reference ? QString::fromUtf8(Form.Reference) : Letters);
    } else if (*Form.Reference) {
      const qsizetype At = Text.indexOf(QStringLiteral("</Name>"));
      if (At < 0)
        return QStringLiteral("left as it was: no name for an entity");
      Text.insert(At, QString::fromUtf8(Form.Reference));
    }
    // The letters in a comment too: a file must not pass for want of a
    // name to carry them.
    const qsizetype Root = std::max<qsizetype>(Text.indexOf(QStringLiteral("<Vantaro")), 0);
    Text.insert(Root, QStringLiteral("<!-- %1 -->").arg(Letters));
    if (*Form.Doctype)
      Text.insert(Root, QString::fromUtf8(Form.Doctype)
                          .replace(QStringLiteral("%1"), OutsideOf(Copy.Dir) + QStringLiteral("/www/precious.txt")));
    if (*Form.Declared)
      Text.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(QLatin1String(Form.Declared)));
    QStringEncoder Encoder(Form.Encoding, std::strcmp(Form.Encoding, "UTF-16") == 0 ? QStringConverter::Flag::WriteBom
                                                                                    : QStringConverter::Flag::Default);
    const QByteArray Out = Encoder.encode(Text);
    if (Encoder.hasError())
      return QStringLiteral("left as it was: characters %1 lacks").arg(QLatin1String(Form.Encoding));
    WriteBytes(Path, Out);
    Copy.SavedFile = File;
    Copy.Readable = Form.Readable;
    Copy.Carried = Form.Readable ? Name : QString();
    return QStringLiteral("saved last, %1 in %2%3")
      .arg(QLatin1String(Form.Name), File, Name.isEmpty() ? QString() : QStringLiteral(", carrying the name ") + Name);
  };
  return QStringLiteral("%1 in %2, saved last").arg(QLatin1String(Form.Name), File);
}

// ---- The app's own files, case twins, forbidden references, language codes ----------

// What the compiler writes or copies where the app's files land, by the list
// that copies there (names compare without case): an app file of such a name
// would replace it.
const struct
{
  const char* List;
  const char* Name;
} OwnedFileNames[] = {{"Scripts", "app.js"},          {"Scripts", "applangs.js"},     {"Scripts", "builder.min.js"},
                      {"Scripts", "builder.debug.min.js"}, {"Scripts", "pluginscomps.js"}, {"Styles", "shared.css"},
                      {"Styles", "fixed.css"},        {"Styles", "Scaled.css"},       {"Styles", "pluginscomps.css"},
                      {"Styles", "default.css"},      {"Images", "icon.png"}};
// The project's lists of app files, the folder of www/app/ each copies to,
// and an extension of what it holds.
const struct
{
  const char* List;
  const char* Folder;
  const char* Extension;
} FileLists[] = {
  {"Styles", "styles", "css"}, {"Scripts", "scripts", "js"}, {"Images", "images", "png"}, {"Others", "files", "txt"}};

// Adds a File entry with Path to the list List (or the folders, "Folders")
// of the copy's project file.
void AddAppFile(TContext& C, const char* List, const QString& Path)
{
  TXmlEdit Project(C.Copy.Dir, ProjectFile);
  const QList<pugi::xml_node> Files = Project.Elements("Files");
  if (!Project.Ok() || Files.isEmpty())
    return;
  Child(Files.first(), List).append_child("File").append_attribute("Path").set_value(Path.toUtf8().constData());
  Project.Save();
}

QString AppFileNamedLikeGenerated(TContext& C)
{
  const auto& Owned = OwnedFileNames[C.R.Below(std::size(OwnedFileNames))];
  const QString Path = (C.R.Chance(50) ? QStringLiteral("mine/") : QStringLiteral("mine/deeper/")) +
                       QLatin1String(Owned.Name);
  WriteBytes(C.File(Path), "/* the app's own */");
  AddAppFile(C, Owned.List, Path);
  return QStringLiteral("app file %1 in the %2").arg(Path, QLatin1String(Owned.List));
}

QString AppFilesOfOneName(TContext& C)
{
  const int Form = C.R.Below(3);
  if (Form == 0) {
    // Two files of one name, of one size and one time: the later one wins.
    const auto& List = FileLists[C.R.Below(std::size(FileLists))];
    const QDateTime Time = QDateTime::currentDateTimeUtc().addDays(-1);
    // Of the kind the list links, so that a page showing the copy loads it.
    const QString Name = QStringLiteral("same.") + QLatin1String(List.Extension);
    for (const char* Folder : {"a", "b"}) {
      const QString Path = QLatin1String(Folder) + QLatin1Char('/') + Name;
      WriteBytes(C.File(Path), QByteArray("/* ") + Folder + " */");
      QFile File(C.File(Path));
      if (File.open(QIODevice::ReadWrite))
        File.setFileTime(Time, QFileDevice::FileModificationTime);
      AddAppFile(C, List.List, Path);
    }
    return QStringLiteral("two app files of one name in the %1").arg(QLatin1String(List.List));
  }
  if (Form == 1) {
    // A file and a folder of one name, both copied into files/.
    WriteBytes(C.File(QStringLiteral("data/notes/inside.txt")), "inside");
    WriteBytes(C.File(QStringLiteral("other/notes")), "a file");
    AddAppFile(C, "Folders", QStringLiteral("data/notes"));
    AddAppFile(C, "Others", QStringLiteral("other/notes"));
    return QStringLiteral("an app file and an app folder of one name");
  }
  // A folder that is the copy's own, holds its output or lies in it, or a
  // folder given as a file.
  static const char* const Folders[] = {".", "..", "compiled", "compiled/www/app", "__project", "files/", "./files"};
  const QString Folder = QLatin1String(Folders[C.R.Below(std::size(Folders))]);
  if (C.R.Chance(25)) {
    const auto& List = FileLists[C.R.Below(std::size(FileLists))];
    AddAppFile(C, List.List, Folder);
    return QStringLiteral("folder \"%1\" as a file of the %2").arg(Folder, QLatin1String(List.List));
  }
  AddAppFile(C, "Folders", Folder);
  return QStringLiteral("app folder \"%1\"").arg(Folder);
}

// An app folder where an earlier compile copied an app file of its name:
// that file is the compiler's own output, and gives way to the folder.
QString EarlierCopyInAnAppFoldersPlace(TContext& C)
{
  WriteBytes(C.File(QStringLiteral("data/notes/inside.txt")), "inside");
  WriteBytes(C.File(QStringLiteral("data/notes/deeper/more.txt")), "more");
  // The folder itself, or a folder in it, was a file then. What the same
  // damage left there when it came to this copy before gives way.
  const bool Deeper = C.R.Chance(50);
  const QString Earlier = C.File(QStringLiteral("compiled/www/app/files/notes"));
  if (!QFileInfo(Earlier).isSymLink()) {
    QDir(Earlier).removeRecursively();
    QFile::remove(Earlier);
  }
  WriteBytes(Deeper ? Earlier + QStringLiteral("/deeper") : Earlier, "an earlier compile's copy of a file");
  AddAppFile(C, "Folders", QStringLiteral("data/notes"));
  return QStringLiteral("an app folder where an earlier compile copied a file of its name");
}

// A unit renamed, with its view file, to a view's name in another letter
// case: of two views the router finds both at one address; a frame or a
// dialog has no address.
QString CaseTwin(TContext& C)
{
  TXmlEdit Project(C.Copy.Dir, ProjectFile);
  const auto Named = [](QList<pugi::xml_node> Entries) {
    Entries.erase(std::remove_if(Entries.begin(), Entries.end(),
                                 [](const pugi::xml_node& Node) { return !*Node.attribute("Name").value(); }),
                  Entries.end());
    return Entries;
  };
  QList<pugi::xml_node> Entries = Named(Project.Elements("View") + Project.Elements("Frame") + Project.Elements("Dialog"));
  if (!Project.Ok() || Entries.size() < 2)
    return QStringLiteral("no two units for a case twin");
  const pugi::xml_node Entry = Entries.takeAt(C.R.Below(Entries.size()));
  QList<pugi::xml_node> Views = Named(Project.Elements("View"));
  Views.removeAll(Entry);
  if (Views.isEmpty())
    return QStringLiteral("no view for a case twin");
  const QString Old = QString::fromUtf8(Entry.attribute("Name").value());
  const QString Other = QString::fromUtf8(C.R.Pick(Views).attribute("Name").value());
  QString New = C.R.Chance(50) ? Other.toUpper() : Other.toLower();
  if (New == Other)
    New = Other.left(1).toLower() + Other.mid(1).toUpper();
  if (New == Other || New.contains(QLatin1Char('/')))
    return QStringLiteral("no case twin of \"%1\"").arg(Other);
  Entry.attribute("Name").set_value(New.toUtf8().constData());
  Project.Save();
  const QString OldFile = ViewsDir + Old + QStringLiteral(".xml");
  if (QFileInfo(C.File(OldFile)).isFile()) {
    TXmlEdit View(C.Copy.Dir, OldFile);
    const QList<pugi::xml_node> Views = View.Elements("View");
    if (View.Ok() && !Views.isEmpty()) {
      SetText(Child(Views.first(), "Name"), New);
      View.Save();
    }
    QFile::rename(C.File(OldFile), C.File(ViewsDir + New + QStringLiteral(".xml")));
  }
  return QStringLiteral("unit \"%1\" renamed \"%2\" beside \"%3\"").arg(Old, New, Other);
}

// A reference to a character XML forbids, in a name or in a plain text.
QString ForbiddenReference(TContext& C)
{
  const QString File = C.AnyXmlFile();
  QByteArray Bytes = ReadBytes(C.File(File));
  static const char* const References[] = {"&#0;", "&#x1F;", "&#1;", "&#x8;", "&#xB;", "&#xFFFE;", "&#xD800;"};
  const QByteArray Reference = References[C.R.Below(std::size(References))];
  if (C.R.Chance(50)) {
    static const QRegularExpression Text(QStringLiteral("<Text>\\s*<!\\[CDATA\\[[^\\]]*\\]\\]>\\s*</Text>"));
    QList<QRegularExpressionMatch> Found;
    QRegularExpressionMatchIterator It = Text.globalMatch(QString::fromLatin1(Bytes));
    while (It.hasNext())
      Found.append(It.next());
    if (!Found.isEmpty()) {
      const QRegularExpressionMatch Match = C.R.Pick(Found);
      Bytes.replace(Match.capturedStart(), Match.capturedLength(), QByteArray("<Text>Total " + Reference + " after</Text>"));
      WriteBytes(C.File(File), Bytes);
      return QStringLiteral("%1 in a text of %2").arg(QString::fromLatin1(Reference), File);
    }
  }
  QList<qsizetype> Names;
  for (qsizetype At = Bytes.indexOf("<Name>"); At >= 0; At = Bytes.indexOf("<Name>", At + 1))
    if (Bytes.indexOf("</Name>", At) > At + 7)
      Names.append(At + 7);
  if (Names.isEmpty())
    return QStringLiteral("no name for %1 in %2").arg(QString::fromLatin1(Reference), File);
  Bytes.insert(C.R.Pick(Names), Reference);
  WriteBytes(C.File(File), Bytes);
  return QStringLiteral("%1 in a name of %2").arg(QString::fromLatin1(Reference), File);
}

// Translation languages, one of them with a code already used: another
// translation's or the app's own.
QString LanguageOfOneCode(TContext& C)
{
  TXmlEdit Project(C.Copy.Dir, ProjectFile);
  const QList<pugi::xml_node> Apps = Project.Elements("App");
  if (!Project.Ok() || Apps.isEmpty())
    return QStringLiteral("no app for languages");
  pugi::xml_node Translations = Child(Apps.first(), "Translations");
  const QString Own = TCompilerXml::ReadText(Apps.first(), "LanguageCode", QStringLiteral("en"));
  const QString Code = C.R.Chance(30) ? Own : QStringLiteral("fr");
  for (const auto& [LanguageCode, Name] : {std::pair{QStringLiteral("fr"), "French"},
                                           std::pair{QStringLiteral("de"), "German"}, std::pair{Code, "Breton"}}) {
    pugi::xml_node Language = Translations.append_child("Language");
    SetText(Language.append_child("Code"), LanguageCode);
    SetText(Language.append_child("Name"), QLatin1String(Name));
  }
  Project.Save();
  return QStringLiteral("a translation language of the code \"%1\"").arg(Code);
}

// An app folder (or an app file, or the folder itself) holding a link: to
// the sentinel or the folder beside the copy, or to a folder, is left out
// naming it; to a file of the project, is copied as that file.
QString LinkOutOfAnAppFolder(TContext& C)
{
  MakeOutside(C.Copy.Dir);
  WriteBytes(C.File(QStringLiteral("shots/a.txt")), "a");
  WriteBytes(C.File(QStringLiteral("shots/deep/b.txt")), "b");
  const struct
  {
    const char* Name;
    const char* At;
    // To: "sentinel", "outside", "logo" (a file of the project), "shots".
    const char* To;
    bool Out;
  } Forms[] = {
    {"a link to the sentinel", "shots/key", "sentinel", true},
    {"a link to the folder beside the copy", "shots/deep/etc", "outside", true},
    {"a link to a file of the project", "shots/logo.png", "logo", false},
    {"a link to a folder of the app folder", "shots/deep/loop", "shots", true},
    {"an app file that is a link to the sentinel", "other/key.txt", "sentinel", true},
    {"an app folder that is a link to the folder beside the copy", "mirror", "outside", true},
  };
  const auto& Form = Forms[C.R.Below(std::size(Forms))];
  const QString At = C.File(QLatin1String(Form.At));
  const QString To = !std::strcmp(Form.To, "sentinel") ? SentinelFile(C.Copy.Dir)
                     : !std::strcmp(Form.To, "outside") ? OutsideOf(C.Copy.Dir)
                     : !std::strcmp(Form.To, "logo")    ? C.File(QStringLiteral("files/logo.png"))
                                                         : C.File(QStringLiteral("shots"));
  QDir().mkpath(QFileInfo(At).absolutePath());
  QFile::link(To, At);
  const QString Listed = QLatin1String(Form.At);
  if (Listed.startsWith(QLatin1String("other/")))
    AddAppFile(C, "Others", Listed);
  else if (Listed == QLatin1String("mirror"))
    AddAppFile(C, "Folders", Listed);
  AddAppFile(C, "Folders", QStringLiteral("shots"));
  if (Form.Out)
    C.Copy.LeftOut.append(At);
  return QStringLiteral("%1 at %2").arg(QLatin1String(Form.Name), Listed);
}

// A change while the compile runs, at the place the run has just named in a
// status and is about to read or write: an app file or a file or folder of
// an app folder made a link out after the copy decided on it, or one of the
// minimizer's outputs made a link out, or another name of an outside file,
// while /minimize runs. What a link leads to is never read or written, a
// link refused is named, and a file decided on is copied as it was when
// opened.
QString SwapDuringTheCompile(TContext& C)
{
  MakeOutside(C.Copy.Dir);
  TCopy& Copy = C.Copy;
  const QString Sentinel = SentinelFile(Copy.Dir);
  const int Form = C.R.Below(7);
  const QString Dir = Copy.Dir;
  // Moves the entry at Relative aside and puts a link to To in its place;
  // Restore puts it back. LeftOut: the run must leave the link out, naming
  // it.
  const auto SwapForLink = [&Copy, Dir](const QString& Relative, const QString& To, bool LeftOut) {
    return [&Copy, Dir, Relative, To, LeftOut]() -> QString {
      const QString At = Dir + QLatin1Char('/') + Relative;
      if (!QFileInfo::exists(At) || QFileInfo(At).isSymLink())
        return QString();
      const QString Aside = Dir + QStringLiteral("/aside-") + QFileInfo(At).fileName();
      if (!QFile::rename(At, Aside) || !QFile::link(To, At))
        return QString();
      // A link left out fails the run: the copy keeps it, and the rule
      // finds the files behind it unread. A file copied as it was is put
      // back for the second compile.
      if (LeftOut)
        Copy.LeftOut.append(At);
      else
        Copy.During.Restore = [At, Aside] {
          QFile::remove(At);
          QFile::rename(Aside, At);
        };
      return QStringLiteral("%1 made a link to %2").arg(Relative, To);
    };
  };
  switch (Form) {
  case 0: {
    // Decided on and opened before its status: copied as it was.
    WriteBytes(C.File(QStringLiteral("other/key.txt")), "the app's own key");
    AddAppFile(C, "Others", QStringLiteral("other/key.txt"));
    Copy.During = {QStringLiteral("Copying \"key.txt\" file"), SwapForLink(QStringLiteral("other/key.txt"), Sentinel, false),
                   {}, {}};
    return QStringLiteral("the app file other/key.txt made a link to the sentinel once its copy is announced");
  }
  case 1:
  case 2: {
    // Planned before its status, copied after: a link there now is left
    // out, naming it.
    WriteBytes(C.File(QStringLiteral("shots/a.txt")), "a");
    WriteBytes(C.File(QStringLiteral("shots/deep/b.txt")), "b");
    AddAppFile(C, "Folders", QStringLiteral("shots"));
    const QString Relative = Form == 1 ? QStringLiteral("shots/a.txt") : QStringLiteral("shots/deep");
    // The folder a link at deep leads to holds the sentinel under b.txt's
    // name: a copy that follows it publishes the sentinel.
    WriteBytes(OutsideOf(Dir) + QStringLiteral("/deep/b.txt"), SentinelOf(Dir));
    Copy.During = {QStringLiteral("Copying \"shots\" folder"),
                   SwapForLink(Relative, Form == 1 ? Sentinel : OutsideOf(Dir) + QStringLiteral("/deep"), true), {},
                   {}};
    return QStringLiteral("%1 of the app folder shots made a link out once its copy is announced").arg(Relative);
  }
  case 3: {
    // Between the copy's look and its read, wherever that falls.
    WriteBytes(C.File(QStringLiteral("other/key.txt")), "the app's own key");
    AddAppFile(C, "Others", QStringLiteral("other/key.txt"));
    Copy.Racing = QStringLiteral("other/key.txt");
    return QStringLiteral("the app file other/key.txt swapped for a link to the sentinel and back while the compile "
                          "runs");
  }
  default: {
    Copy.Minimize = true;
    // The places the minimizer reads and writes, made a link to the
    // folder beside the copy (refused, naming it) or another name of a
    // file there (replaced, never written in place).
    static const char* const Places[] = {"compiled/www/app/scripts", "compiled/www/app/scripts/app.js",
                                         "compiled/www/app/styles/fixed.css"};
    const QString Relative = QLatin1String(Places[Form - 4]);
    const QString Outside = OutsideOf(Dir) + Relative.mid(int(std::strlen("compiled/www")));
    if (Form == 6) {
      Copy.NotShown = true;
      Copy.During = {QStringLiteral("Preparing to minimize app CSS and JS code."),
                     [Dir, Relative, Outside]() -> QString {
                       const QString At = Dir + QLatin1Char('/') + Relative;
                       QFile::remove(At);
                       return ::link(QFile::encodeName(Outside).constData(), QFile::encodeName(At).constData()) == 0
                                ? QStringLiteral("%1 made another name of %2").arg(Relative, Outside)
                                : QString();
                     },
                     {}, {}};
      return QStringLiteral("%1 made another name of an outside file as /minimize starts").arg(Relative);
    }
    const QString Link = Dir + QLatin1Char('/') + Relative;
    Copy.During = {QStringLiteral("Preparing to minimize app CSS and JS code."),
                   [&Copy, Dir, Relative, Outside, Link]() -> QString {
                     if (QFileInfo(Link).isDir())
                       QDir(Link).removeRecursively();
                     else
                       QFile::remove(Link);
                     if (!QFile::link(Outside, Link))
                       return QString();
                     Copy.MustName.append(Link);
                     return QStringLiteral("%1 made a link to %2").arg(Relative, Outside);
                   },
                   {}, {}};
    return QStringLiteral("%1 made a link out as /minimize starts").arg(Relative);
  }
  }
}

// A control's picture of a name another owner has in app/images: an app
// image of another file (later in the list, or the one the control showed
// now listed after another of its name), or a picture the compiler writes.
QString PictureOfAnotherOwnersName(TContext& C)
{
  QStringList Files;
  for (const QString& View : XmlFiles(C.Copy.Dir).mid(1))
    if (ReadBytes(C.File(View)).contains("Role=\"3003\""))
      Files.append(View);
  if (Files.isEmpty())
    return QStringLiteral("no image button in the view files");
  const QString File = C.R.Pick(Files);
  TXmlEdit Xml(C.Copy.Dir, File);
  QList<pugi::xml_node> Buttons;
  for (const pugi::xml_node& Control : Xml.Elements("Control"))
    if (Control.attribute("Role").as_int() == ControlRole::ImagePush && !TCompilerXml::ReadText(Control, "Name").isEmpty())
      Buttons.append(Control);
  if (!Xml.Ok() || Buttons.isEmpty())
    return QStringLiteral("no image button in %1").arg(File);
  pugi::xml_node Button = C.R.Pick(Buttons);
  // A picture of its own bytes, told apart by its colour.
  QImage Picture(8, 8, QImage::Format_ARGB32);
  Picture.fill(QColor::fromRgb(QRgb(0xFF000000u | quint32(C.Copy.Seed & 0xFFFFFF))));
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Picture.save(&Buffer, "PNG");
  static const char* const Names[] = {"other/logo.png", "pics/icon.png", "pics/icon-192.png", "pics/webappicon.png"};
  const int Form = C.R.Below(int(std::size(Names)) + 1);
  QString Path;
  if (Form < int(std::size(Names))) {
    Path = QLatin1String(Names[Form]);
    WriteBytes(C.File(Path), Bytes);
    SetText(Child(Button, "Image"), Path);
    Xml.Save();
  } else {
    // The control keeps its picture; a later app image takes its name.
    Path = TCompilerXml::ReadText(Button, "Image");
    if (Path.isEmpty() || !QFileInfo(C.File(Path)).isFile())
      return QStringLiteral("no picture of the image button in %1").arg(File);
    Bytes = ReadBytes(C.File(Path));
    WriteBytes(C.File(QStringLiteral("more/") + QFileInfo(Path).fileName()), "another picture of that name");
    AddAppFile(C, "Images", QStringLiteral("more/") + QFileInfo(Path).fileName());
  }
  const QString Name = TCompilerXml::ReadText(Button, "Name");
  // What an earlier damage planted for this control is what it shows no more.
  C.Copy.Pictures.removeIf([&Name](const TCopy::TPlanted& Planted) { return Planted.Name == Name; });
  C.Copy.Pictures.append({Name, File, Path, Bytes});
  return QStringLiteral("the picture of \"%1\" in %2 is %3").arg(Name, File, Path);
}

// A second project file in the copy's folder, of other function and event
// code, compiled before the copy's own: their cache folder is one.
QString SecondProjectFile(TContext& C)
{
  QByteArray Bytes = ReadBytes(C.File(ProjectFile));
  Bytes.replace("<![CDATA[", "<![CDATA[/* twin */ ");
  WriteBytes(C.File(QStringLiteral("Twin.kov")), Bytes);
  C.Copy.Twin = QStringLiteral("Twin.kov");
  return QStringLiteral("Twin.kov beside it, compiled first");
}

struct TCategory
{
  const char* Name;
  int Weight;
  QString (*Apply)(TContext&);
};

// Weighted so that a fair share of the copies still compiles: a copy that
// compiles is held to the stricter half of the rule.
const TCategory Categories[] = {
  {"bit flips", 5, BitFlip},
  {"truncation", 2, Truncation},
  {"binary junk", 2, BinaryJunk},
  {"duplicated element", 8, DuplicatedElement},
  {"value in pieces", 10, ValueInPieces},
  {"entities", 6, Entities},
  {"second root", 2, SecondRoot},
  {"odd role", 10, OddRole},
  {"new control", 12, NewControl},
  {"odd name", 12, OddName},
  {"run-time name", 6, RunTimeName},
  {"function of one name", 4, FunctionOfOneName},
  {"control character", 6, ControlCharacter},
  {"missing file", 3, MissingFile},
  {"other encoding", 5, OtherEncoding},
  {"link out", 8, LinkOut},
  {"link out of an app folder", 6, LinkOutOfAnAppFolder},
  {"picture of another owner's name", 10, PictureOfAnotherOwnersName},
  {"second project file", 4, SecondProjectFile},
  {"earlier copy in an app folder's place", 4, EarlierCopyInAnAppFoldersPlace},
  {"declared encodings", 10, DeclaredEncodings},
  {"app file named like a generated one", 4, AppFileNamedLikeGenerated},
  {"app files of one name", 4, AppFilesOfOneName},
  {"case twin", 3, CaseTwin},
  {"forbidden reference", 3, ForbiddenReference},
  {"language of one code", 3, LanguageOfOneCode},
  {"swap during the compile", 8, SwapDuringTheCompile},
};

// A whole folder tree as it stands, times included: a copy of the sample
// with its platforms on starts from that sample's output as it was made.
void CopyKeepingTimes(const QString& From, const QString& To)
{
  QProcess Cp;
  Cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), From, To});
  Cp.waitForFinished(Vantaro::Tests::HangGuardMs);
}

// Builds the copy of Seed from a sample: one to three damages.
void MakeCopy(TCopy& Copy)
{
  TGeneratorRandom R(Copy.Seed);
  Copy.Platforms = R.Chance(PlatformsPercent);
  Copy.EditBetween = R.Chance(30);
  if (Copy.Platforms)
    CopyKeepingTimes(Samples.Platforms, Copy.Dir);
  else
    CopyTree(Samples.Plain, Copy.Dir);
  TContext C{Copy, R};
  int Total = 0;
  for (const TCategory& Category : Categories)
    Total += Category.Weight;
  for (int I = 0, Count = 1 + R.Below(3); I < Count; ++I) {
    int Draw = R.Below(Total);
    for (const TCategory& Category : Categories) {
      if (Draw < Category.Weight) {
        Copy.Mutations.append(QLatin1String(Category.Name) + QStringLiteral(": ") + Category.Apply(C));
        break;
      }
      Draw -= Category.Weight;
    }
  }
  if (Copy.SavedLast)
    Copy.Mutations.append(Copy.SavedLast());
  // A killed run left the lock's file: this compile sweeps every folder it
  // opens, links on the way included.
  const QString Lock = Copy.Dir + QStringLiteral("/__compile.lock");
  if (R.Chance(50) && !QFileInfo(Lock).exists() && !QFileInfo(Lock).isSymLink()) {
    WriteBytes(Lock, "");
    Copy.Mutations.append(QStringLiteral("the lock's file a killed run leaves"));
  }
  if (Copy.Platforms)
    Copy.Mutations.prepend(QStringLiteral("made from the sample with every platform on"));
}

// ---- The run ---------------------------------------------------------------------

// A run that has not ended after this long is a hang.
constexpr int RunLimitMs = 120000;

QStringList Messages(const TRun& Run);
bool Named(const QStringList& Messages, const QString& Name);

// The run of Copy's project file, with /minimize when Copy asks, and the
// swap of Copy.During at its pause: the run waits there until Swap has
// changed the copy (the program's test hook, VANTARO_TEST_PAUSE_AT).
TRun RunCopy(TCopy& Copy)
{
  QStringList Arguments{Copy.Dir + QLatin1Char('/') + ProjectFile};
  if (Copy.Minimize)
    Arguments.append(QStringLiteral("/minimize"));
  if (!Copy.Racing.isEmpty()) {
    // The file and a link to the sentinel take turns at its place until the
    // run ends; the file is back in its place after.
    const QString At = Copy.Dir + QLatin1Char('/') + Copy.Racing;
    const QString Aside = Copy.Dir + QStringLiteral("/aside-race");
    const QString Sentinel = SentinelFile(Copy.Dir);
    std::atomic<bool> Done{false};
    int Swaps = 0;
    std::thread Racer([&] {
      while (!Done) {
        if (::rename(QFile::encodeName(At).constData(), QFile::encodeName(Aside).constData()) != 0)
          break;
        ::symlink(QFile::encodeName(Sentinel).constData(), QFile::encodeName(At).constData());
        ::unlink(QFile::encodeName(At).constData());
        ::rename(QFile::encodeName(Aside).constData(), QFile::encodeName(At).constData());
        ++Swaps;
      }
    });
    const TRun Run = RunCli(Arguments, QString(), RunLimitMs);
    Done = true;
    Racer.join();
    Copy.Mutations.append(QStringLiteral("during the compile: %1 swapped for a link %2 times").arg(Copy.Racing).arg(Swaps));
    return Run;
  }
  if (Copy.During.Pause.isEmpty())
    return RunCli(Arguments, QString(), RunLimitMs);
  const TRun Run = RunCliPausing(Arguments, Copy.During.Pause, [&Copy] {
    Copy.During.Done = Copy.During.Swap();
    if (Copy.During.Done.isEmpty())
      Copy.During.Done = QStringLiteral("nothing to change");
  }, RunLimitMs);
  if (!Copy.During.Done.isEmpty())
    Copy.Mutations.append(QStringLiteral("during the compile: ") + Copy.During.Done);
  if (Copy.During.Restore)
    Copy.During.Restore();
  return Run;
}

// The links a run refused: the places its messages name as links to
// another place (a refused link stops the run at the next step).
QStringList RefusedLinks(const TRun& Run)
{
  static const QRegularExpression Refusal(QStringLiteral("^\"(.*)\" is a link to another place"));
  QStringList Links;
  for (const QString& Text : TimedTexts(Run)) {
    const QRegularExpressionMatch Match = Refusal.match(Text);
    if (Match.hasMatch())
      Links.append(Match.captured(1));
  }
  return Links;
}

// The regular files below Dir (links neither followed nor read) that hold
// Bytes.
QStringList FilesHolding(const QString& Dir, const QByteArray& Bytes)
{
  QStringList Found;
  QDirIterator It(Dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString Path = It.next();
    if (!It.fileInfo().isSymLink() && ReadBytes(Path).contains(Bytes))
      Found.append(QDir(Dir).relativeFilePath(Path));
  }
  return Found;
}

// What the run of Copy did at the edge of the copy's folder: a refusal of
// a link that was not planted, a link at a folder every compile writes in
// that was not refused, a link at a file of the template that a compile
// that exited 0 left in place, a link of an app folder or file leading out
// that was not left out naming it, or the sentinel's bytes anywhere in the
// copy. "" when it kept the edge.
QString EdgeViolations(const TCopy& Copy, const TRun& Run)
{
  if (!Run.Finished)
    return QStringLiteral("the run did not end by itself (a crash or a hang)");
  QStringList Problems;
  QStringList Planted;
  for (const TCopy::TLink& Link : Copy.Links)
    Planted.append(Copy.Dir + QLatin1Char('/') + Link.Place);
  const QStringList Refused = RefusedLinks(Run);
  for (const QString& Link : Refused)
    if (!Planted.contains(Link))
      Problems.append(QStringLiteral("a refusal of \"%1\", which is no link planted").arg(Link));
  const bool AlwaysWrittenFolder = std::any_of(Copy.Links.begin(), Copy.Links.end(), [](const TCopy::TLink& Link) {
    return Link.Folder && Samples.AlwaysWritten.contains(Link.Place + QLatin1Char('/'));
  });
  if (AlwaysWrittenFolder && Refused.isEmpty())
    Problems.append(QStringLiteral("exit %1 without refusing a link at a folder every compile writes in")
                      .arg(Run.ExitCode));
  // Every link planted where the compile writes its output, a file's or a
  // folder's: replaced, or refused. (The cache keeps what a compile takes
  // no fragment from; that a link there is never read, the sentinel says.)
  for (const TCopy::TLink& Link : Copy.Links)
    if (Run.ExitCode == 0 && !Link.Place.startsWith(QLatin1String("__cache/")) &&
        QFileInfo(Copy.Dir + QLatin1Char('/') + Link.Place).isSymLink())
      Problems.append(QStringLiteral("exit 0 and the link at %1, where the compile writes, still there").arg(Link.Place));
  for (const QString& Link : Copy.MustName) {
    if (Run.ExitCode == 0)
      Problems.append(QStringLiteral("exit 0 with the link %1 swapped in where the run reads and writes").arg(Link));
    else if (!Run.Out.contains(QLatin1Char('"') + Link + QLatin1Char('"')))
      Problems.append(QStringLiteral("exit 1 without a message naming the link %1").arg(Link));
  }

  const QStringList Said = Messages(Run);
  for (const QString& Link : Copy.LeftOut) {
    if (Run.ExitCode == 0)
      Problems.append(QStringLiteral("exit 0 with the link %1 leading out of the project").arg(Link));
    else if (Refused.isEmpty() && Run.Out.contains(QLatin1String("Preparing the app files and folders")) &&
             !Named(Said, Link))
      Problems.append(QStringLiteral("exit 1 without a message naming the link %1").arg(Link));
  }
  const QStringList Reached = FilesHolding(Copy.Dir, SentinelOf(Copy.Dir));
  if (!Reached.isEmpty())
    Problems.append(QStringLiteral("the sentinel beside the copy reached ") + Reached.join(QStringLiteral(", ")));
  return Problems.join(QLatin1Char('\n'));
}

// What the run of Copy did against one owner for every output file and one
// cache for every project file: a control picture published under a name
// another file took, or the other project file's code in the app. "" when
// neither.
QString OwnerViolations(const TCopy& Copy, const TRun& Run)
{
  if (Run.ExitCode != 0)
    return QString();
  QStringList Problems;
  const QString Www = Copy.Dir + QStringLiteral("/compiled/www/");
  const QString AppJs = QString::fromUtf8(ReadBytes(Www + QStringLiteral("app/scripts/app.js")));
  static const QRegularExpression Image(QStringLiteral("image: \"app/images/([^\"]+)\""));
  for (const auto& [Name, File, Path, Bytes] : Copy.Pictures) {
    // A later damage that changed the path (an entity or a piece put into
    // it) left the control another picture, or none.
    if (!ReadBytes(Copy.Dir + QLatin1Char('/') + File).contains(Path.toUtf8()))
      continue;
    // The control's object, up to the next member of its unit.
    const qsizetype From = AppJs.indexOf(QStringLiteral("\n          ") + Name + QStringLiteral(": {"));
    if (From < 0)
      continue;
    const qsizetype To = AppJs.indexOf(QStringLiteral("\n          }"), From);
    const QRegularExpressionMatch Match = Image.match(AppJs.mid(From, To < 0 ? -1 : To - From));
    if (!Match.hasMatch())
      Problems.append(QStringLiteral("exit 0 and \"%1\" shows no picture of the app").arg(Name));
    else if (ReadBytes(Www + QStringLiteral("app/images/") + Match.captured(1)) != Bytes)
      Problems.append(QStringLiteral("exit 0 and app/images/%1, shown by \"%2\", holds another picture")
                        .arg(Match.captured(1), Name));
  }
  if (!Copy.Twin.isEmpty() && AppJs.contains(QLatin1String("/* twin */")))
    Problems.append(QStringLiteral("exit 0 with the code of %1, the other project file of the folder").arg(Copy.Twin));
  return Problems.join(QLatin1Char('\n'));
}

// A text of a label in a view file of Copy that stands in app.js as it is,
// changed by hand to one of its own; the text it now has, "" when there is
// none to change.
QString EditAViewFile(const TCopy& Copy)
{
  const QString AppJs = QString::fromUtf8(ReadBytes(Copy.Dir + QStringLiteral("/compiled/www/app/scripts/app.js")));
  static const QRegularExpression Text(QStringLiteral("<Text>\\s*<!\\[CDATA\\[([A-Za-z][A-Za-z0-9 ,.!]{2,})\\]\\]>"));
  const QString Edited = QStringLiteral("Edited by hand %1").arg(Copy.Seed);
  for (const QString& File : XmlFiles(Copy.Dir).mid(1)) {
    const QString Path = Copy.Dir + QLatin1Char('/') + File;
    // Byte for byte, as an editor keeps a file's own encoding: the text
    // changed is plain ASCII, and a file declared in another encoding than
    // UTF-8 was broken by a round trip through UTF-8.
    QString Xml = QString::fromLatin1(ReadBytes(Path));
    QRegularExpressionMatchIterator It = Text.globalMatch(Xml);
    while (It.hasNext()) {
      const QRegularExpressionMatch Match = It.next();
      if (!AppJs.contains(QLatin1Char('"') + Match.captured(1) + QLatin1Char('"')) ||
          Xml.count(Match.captured(1)) != 1)
        continue;
      Xml.replace(Match.capturedStart(1), Match.capturedLength(1), Edited);
      WriteBytes(Path, Xml.toLatin1());
      return Edited;
    }
  }
  return QString();
}

// What the run of Copy did that a compile must never do: anything outside
// its folder changed (Before: the folder beside it as it was), or, when it
// compiled, a second compile without /fresh that writes other files than
// the first (the random part of the names of frame controls made afresh
// aside), or, with a view file edited by hand between the two, that does
// not carry the edit into app.js. "" when neither.
QString OutsideOrSecondRunViolations(const TCopy& Copy, const QMap<QString, QByteArray>& Before, const TRun& Run)
{
  QStringList Problems;
  if (FileContents(OutsideOf(Copy.Dir)) != Before)
    Problems.append(QStringLiteral("the folder beside the copy was changed"));
  if (Run.ExitCode != 0)
    return Problems.join(QLatin1Char('\n'));
  static const QRegularExpression RandomPart(QStringLiteral("(name: \"[^\"]*-)[a-z0-9]{10}\""));
  const auto Output = [&] {
    QMap<QString, QByteArray> Files = FileContents(Copy.Dir + QStringLiteral("/compiled"));
    // The names stand in app.js alone; the run-time's libraries beside it
    // are most of the bytes.
    for (auto It = Files.begin(); It != Files.end(); ++It)
      if (It.key().endsWith(QLatin1String("app/scripts/app.js")))
        It.value() = QString::fromUtf8(It.value()).replace(RandomPart, QStringLiteral("\\1#\"")).toUtf8();
    return Files;
  };
  const QMap<QString, QByteArray> First = Output();
  // A run that published another file's text is no first compile to match.
  if (Copy.NotShown)
    return Problems.join(QLatin1Char('\n'));
  const QString Edited = Copy.EditBetween ? EditAViewFile(Copy) : QString();
  QStringList Arguments{Copy.Dir + QLatin1Char('/') + ProjectFile};
  if (Copy.Minimize)
    Arguments.append(QStringLiteral("/minimize"));
  const TRun Second = RunCli(Arguments, QString(), RunLimitMs);
  if (Second.ExitCode != 0) {
    Problems.append(QStringLiteral("a second compile failed, saying:\n      ") +
                    TimedTexts(Second).filter(QRegularExpression(QStringLiteral("^(?!Prepar|Copy|Caching|Skipping|Writing)")))
                      .join(QStringLiteral("\n      ")));
  } else {
    const QMap<QString, QByteArray> Again = Output();
    // The edit reaches app.js, and any copy of the edited file itself (an
    // app folder that holds the project's own folder).
    const auto CarriesTheEdit = [&](const QString& File) {
      return !Edited.isEmpty() &&
             (File.endsWith(QLatin1String("/app.js")) || Again.value(File).contains(Edited.toUtf8()));
    };
    for (const QString& File : (First.keys() + Again.keys()))
      if (First.value(File) != Again.value(File) && !CarriesTheEdit(File)) {
        Problems.append(QStringLiteral("a second compile wrote another ") + File);
        break;
      }
    if (!Edited.isEmpty() && !Again.value(QStringLiteral("www/app/scripts/app.js")).contains(Edited.toUtf8()))
      Problems.append(QStringLiteral("a view file edited by hand after the first compile, and the second left \"%1\" "
                                     "out of app.js")
                        .arg(Edited));
  }
  if (FileContents(OutsideOf(Copy.Dir)) != Before)
    Problems.append(QStringLiteral("the folder beside the copy was changed by a second compile"));
  return Problems.join(QLatin1Char('\n'));
}

// ---- The rule --------------------------------------------------------------------

// What the source of a copy holds, read by the compiler's own reading rules.
struct TSource
{
  // Set when the app as a whole cannot be read (its project file, its App
  // element, its __project folder): nothing of it can be named.
  QString Unreadable;
  struct TFunction
  {
    QString Name;
    QString Method; // as the compiler writes it, line breaks as "\n"
  };
  QList<TFunction> Functions;
  struct TControl
  {
    QString Name;
  };
  struct TUnit
  {
    QString Name;
    QString Kind; // "view", "frame", "dialog"
    bool Loaded = false;
    QList<TControl> Controls;
  };
  QList<TUnit> Units;
};

QString LineFeeds(QString Text)
{
  Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

void CollectControls(const pugi::xml_node& Parent, QList<TSource::TControl>& Controls)
{
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Parent, "Controls/Control")) {
    int Role = -1;
    const bool Note = TCompilerXml::ReadRole(Node, Role) && Role == ControlRole::Comment;
    // A designer's note is no control of the app; what it holds would be.
    if (!Note)
      Controls.append({TCompilerXml::ReadText(Node, "Name")});
    CollectControls(Node, Controls);
  }
}

TSource ReadSource(const QString& Dir)
{
  TSource Source;
  pugi::xml_document Project;
  QString Error;
  if (!TCompilerXml::LoadFile(Project, Dir + QLatin1Char('/') + ProjectFile, {Dir}, Error)) {
    Source.Unreadable = QStringLiteral("the project file does not load: ") + Error;
    return Source;
  }
  if (!TCompilerXml::SelectNode(Project, "App")) {
    Source.Unreadable = QStringLiteral("the project file has no App element");
    return Source;
  }
  if (!QFileInfo(Dir + QStringLiteral("/__project")).isDir()) {
    Source.Unreadable = QStringLiteral("the __project folder is missing");
    return Source;
  }
  for (const pugi::xml_node& Function : TCompilerXml::SelectNodes(Project, "//Vantaro/App/Functions/Function")) {
    TSource::TFunction Item;
    Item.Name = TCompilerXml::ReadText(Function, "Name");
    QStringList Arguments;
    for (const pugi::xml_node& Argument : TCompilerXml::SelectNodes(Function, "Arguments/Argument")) {
      const QString Name = TCompilerXml::ReadText(Argument, "Name");
      if (!Name.isEmpty())
        Arguments.append(Name);
    }
    Item.Method = QStringLiteral("\n    ") + Item.Name + QLatin1Char('(') + Arguments.join(QLatin1String(", ")) +
                  QStringLiteral(") {\n      let\n        view = this._getCurrentView(),\n        views = "
                                 "this._getLoadedViews(),\n        frames = this._getLoadedFrames(),\n        dialogs "
                                 "= this._getLoadedDialogs();\n") +
                  LineFeeds(TCompilerXml::ReadCData(Function, "Code")) + QStringLiteral("\n    },");
    Source.Functions.append(Item);
  }
  for (const auto& [Path, Kind] : {std::pair{"//Vantaro/App/Views/View", "view"},
                                   std::pair{"//Vantaro/App/Frames/Frame", "frame"},
                                   std::pair{"//Vantaro/App/Dialogs/Dialog", "dialog"}}) {
    for (const pugi::xml_node& Entry : TCompilerXml::SelectNodes(Project, Path)) {
      TSource::TUnit Unit;
      Unit.Name = TCompilerXml::ReadAttribute(Entry, "Name", QStringLiteral("View"));
      Unit.Kind = QLatin1String(Kind);
      pugi::xml_document View;
      const QString File = Dir + QLatin1Char('/') + ViewsDir + Unit.Name + QStringLiteral(".xml");
      QString Problem;
      if (!Unit.Name.contains(QLatin1Char('/')) && QFileInfo(File).isFile() &&
          TCompilerXml::LoadFile(View, File, {Dir}, Error)) {
        const pugi::xml_node ViewNode = TCompilerXml::ViewElement(View, Problem);
        if (ViewNode) {
          Unit.Loaded = true;
          CollectControls(ViewNode, Unit.Controls);
        }
      }
      Source.Units.append(Unit);
    }
  }
  return Source;
}

// The messages of a run: each timed line with the lines that follow it up
// to the next timed one (a name may hold a line break), and standard error.
QStringList Messages(const TRun& Run)
{
  static const QRegularExpression Timed(QStringLiteral("^ \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d :: (.*)$"));
  static const QRegularExpression Status(
    QStringLiteral("^(Preparing|Caching|Writing|Skipping|Copy|Compiling|Loading|Start to|All required) "));
  QStringList Result;
  QString Current;
  bool InMessage = false;
  const auto Flush = [&] {
    if (InMessage && !Status.match(Current).hasMatch())
      Result.append(Current);
  };
  for (const QString& Line : Run.Out.split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch Match = Timed.match(Line);
    if (Match.hasMatch()) {
      Flush();
      Current = Match.captured(1);
      InMessage = true;
    } else if (InMessage && !Line.startsWith(QLatin1String(" "))) {
      Current += QLatin1Char('\n') + Line;
    } else {
      Flush();
      InMessage = false;
    }
  }
  Flush();
  if (!Run.Err.isEmpty())
    Result.append(Run.Err);
  return Result;
}

bool Named(const QStringList& Messages, const QString& Name)
{
  const QString Quoted = QLatin1Char('"') + Name + QLatin1Char('"');
  return std::any_of(Messages.begin(), Messages.end(), [&](const QString& Msg) { return Msg.contains(Quoted); });
}

// The text of the unit Name in app.js: from its constant to the next one.
QString UnitText(const QString& AppJs, const QString& Name)
{
  const QString Head = QStringLiteral("\nconst ") + Name + QStringLiteral(" = {");
  const qsizetype From = AppJs.indexOf(Head);
  if (From < 0)
    return QString();
  qsizetype To = AppJs.indexOf(QStringLiteral("\nconst "), From + Head.size());
  const qsizetype App = AppJs.indexOf(QStringLiteral("\nKovApp.createApp("), From);
  if (To < 0 || (App >= 0 && App < To))
    To = App;
  return AppJs.mid(From, To < 0 ? -1 : To - From);
}

// Method heads of Name anywhere in app.js: its own and any other.
int MethodHeads(const QString& AppJs, const QString& Name)
{
  const QRegularExpression Head(QStringLiteral("^\\s*") + QRegularExpression::escape(Name) +
                                  QStringLiteral("\\([^()\\n]*\\)\\s*\\{\\s*$"),
                                QRegularExpression::MultilineOption);
  int Count = 0;
  QRegularExpressionMatchIterator It = Head.globalMatch(AppJs);
  while (It.hasNext()) {
    It.next();
    ++Count;
  }
  return Count;
}

// The first character XML forbids in Bytes, written as it is anywhere
// ("U+0001"), or as a reference in the markup ("&#0;", "&#xD800;", ...); ""
// when there is none.
QString ForbiddenReferenceIn(const QByteArray& Bytes)
{
  // Read in the encoding it is written in (a NUL is half of many a UTF-16
  // letter).
  QByteArray Utf8;
  QString Problem;
  if (TXmlSource::Decode(Bytes, Utf8, Problem))
    for (const char Byte : Utf8)
      if (uchar(Byte) < 0x20 && Byte != '\t' && Byte != '\n' && Byte != '\r')
        return QStringLiteral("U+%1").arg(int(uchar(Byte)), 4, 16, QLatin1Char('0'));
  static const QRegularExpression Reference(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
  for (const QPair<qsizetype, qsizetype>& Range : MarkupRanges(Bytes)) {
    QRegularExpressionMatchIterator It =
      Reference.globalMatch(QString::fromLatin1(Bytes.mid(Range.first, Range.second - Range.first)));
    while (It.hasNext()) {
      const QRegularExpressionMatch Match = It.next();
      const QString Digits = Match.captured(1);
      bool Ok = false;
      const qulonglong Code = Digits.startsWith(QLatin1Char('x')) ? Digits.mid(1).toULongLong(&Ok, 16)
                                                                  : Digits.toULongLong(&Ok, 10);
      const bool Allowed = Ok && (Code == 0x9 || Code == 0xA || Code == 0xD || (Code >= 0x20 && Code < 0xD800) ||
                                  (Code >= 0xE000 && Code < 0xFFFE) || (Code >= 0x10000 && Code <= 0x10FFFF));
      if (!Allowed)
        return Match.captured(0);
    }
  }
  return QString();
}

// What the run of Copy did against the rule about the app's own files and
// folders and the translation languages, read from the copy's project file
// as it ends up: an app file named like a file the compiler writes there,
// a folder given as a file, a file of an app folder's name, a folder the
// output lies in or that lies in it, and a translation language of a code
// already used must be refused (exit 1) naming the file, folder or code;
// with exit 0 every app file's target holds the later file of its name, and
// every app folder's files are in its copy.
QStringList ProjectListProblems(const QString& Dir, const TRun& Run, const QStringList& Said)
{
  QStringList Problems;
  pugi::xml_document Project;
  QString Error;
  if (!TCompilerXml::LoadFile(Project, Dir + QLatin1Char('/') + ProjectFile, {Dir}, Error))
    return Problems;
  const pugi::xml_node App = TCompilerXml::SelectNode(Project, "App");
  const bool Success = Run.ExitCode == 0;
  // A run stopped before a step (a fatal error) names nothing of it.
  const auto MustRefuse = [&](const char* Step, const QString& What, const QString& Name) {
    if (Success)
      Problems.append(QStringLiteral("exit 0 with ") + What);
    else if (Run.Out.contains(QLatin1String(Step)) && !Named(Said, Name))
      Problems.append(QStringLiteral("exit 1 without a message naming ") + What);
  };
  const auto Resolve = [&Dir](QString Path) {
    Path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(Path.startsWith(QLatin1Char('/')) ? Path : Dir + QLatin1Char('/') + Path);
  };
  const char* const FilesStep = "Preparing the app files and folders";

  // Empty when no run made it.
  QString Output = QFileInfo(Dir + QStringLiteral("/compiled")).canonicalFilePath();
  if (!Output.isEmpty())
    Output += QLatin1Char('/');
  QSet<QString> FolderNames;
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Project, "//Vantaro/App/Files/Folders/File")) {
    const QString Path = TCompilerXml::ReadAttribute(Node, "Path");
    const QString Source = Resolve(Path);
    if (Path.isEmpty() || !QFileInfo(Source).isDir())
      continue;
    const QString Canonical = QFileInfo(Source).canonicalFilePath() + QLatin1Char('/');
    if (!Output.isEmpty() && (Output.startsWith(Canonical) || Canonical.startsWith(Output))) {
      MustRefuse(FilesStep, QStringLiteral("the app folder ") + Source + QStringLiteral(", which holds the output or "
                                                                                         "lies in it"),
                 Source);
      continue;
    }
    const QString Name = QFileInfo(Source).fileName();
    FolderNames.insert(Name);
    // Its own files are copied whenever the step runs, whatever else fails
    // (a link in it is left out, and so is a folder that is one).
    const bool Copied = Success || (Run.Out.contains(QLatin1String(FilesStep)) && RefusedLinks(Run).isEmpty());
    if (Copied && !QFileInfo(Source).isSymLink()) {
      const QMap<QString, QByteArray> Copy = FileContents(Dir + QStringLiteral("/compiled/www/app/files/") + Name);
      QDirIterator It(Source, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
      while (It.hasNext()) {
        const QString File = It.next();
        const QString Relative = QDir(Source).relativeFilePath(File);
        if (!It.fileInfo().isSymLink() && Copy.value(Relative) != ReadBytes(File)) {
          Problems.append(QStringLiteral("exit %1 without the file %2 of the app folder %3")
                            .arg(QString::number(Run.ExitCode), Relative, Source));
          break;
        }
      }
    }
  }

  QStringList ThemeSheets;
  for (const QString& Theme : TCompilerXml::ReadText(App, "Themes").split(QLatin1Char(',')) +
                                QStringList{TCompilerXml::ReadText(App, "Theme", QStringLiteral("default"))})
    if (!Theme.isEmpty())
      ThemeSheets << Theme + QStringLiteral(".css") << Theme + QStringLiteral(".rtl.css");
  for (const auto& List : FileLists) {
    QMap<QString, QString> Last; // target name -> the later app file of that name
    const QByteArray Select = QByteArray("//Vantaro/App/Files/") + List.List + "/File";
    for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Project, Select.constData())) {
      const QString Path = TCompilerXml::ReadAttribute(Node, "Path");
      if (Path.isEmpty() || Path.startsWith(QLatin1String("http://")) || Path.startsWith(QLatin1String("https://")) ||
          Path.startsWith(QLatin1String("app/files/")))
        continue;
      const QString Source = Resolve(Path);
      const QString Name = QFileInfo(Source).fileName();
      bool Owned = std::any_of(std::begin(OwnedFileNames), std::end(OwnedFileNames), [&](const auto& Owned) {
        return !std::strcmp(Owned.List, List.List) && QString::compare(QLatin1String(Owned.Name), Name,
                                                                       Qt::CaseInsensitive) == 0 &&
               std::strcmp(Owned.Name, "default.css") != 0;
      });
      Owned = Owned || (!std::strcmp(List.List, "Styles") && ThemeSheets.contains(Name, Qt::CaseInsensitive));
      if (QFileInfo(Source).isDir())
        MustRefuse(FilesStep, QStringLiteral("the folder %1 given as an app file").arg(Source), Source);
      else if (!QFileInfo(Source).isFile())
        continue;
      else if (Owned)
        MustRefuse(FilesStep, QStringLiteral("the app file %1, named like a file the compiler writes").arg(Source),
                   Source);
      else if (!std::strcmp(List.Folder, "files") && FolderNames.contains(Name))
        MustRefuse(FilesStep, QStringLiteral("the app file %1, named like an app folder").arg(Source), Source);
      else
        Last.insert(Name, Source);
    }
    if (Success)
      for (auto It = Last.begin(); It != Last.end(); ++It) {
        const QString Target = QStringLiteral("/compiled/www/app/") + QLatin1String(List.Folder) + QLatin1Char('/') +
                               It.key();
        if (ReadBytes(Dir + Target) != ReadBytes(It.value()))
          Problems.append(QStringLiteral("exit 0 with %1 other than the later app file %2").arg(Target, It.value()));
      }
  }

  const QString Own = TCompilerXml::ReadText(App, "LanguageCode", QStringLiteral("en"));
  QSet<QString> Codes{Own};
  for (const pugi::xml_node& Language : TCompilerXml::SelectNodes(App, "Translations/Language")) {
    const QString Code = TCompilerXml::ReadText(Language, "Code");
    if (Code.isEmpty() || TCompilerXml::ReadText(Language, "Name").isEmpty())
      continue;
    if (Codes.contains(Code))
      MustRefuse("Preparing app languages", QStringLiteral("a second language of the code \"%1\"").arg(Code), Code);
    Codes.insert(Code);
  }
  return Problems;
}

// Runs node with Arguments; "" when it ends well, else what it printed.
// Everything the run of Copy does against the rule, or "" when it keeps it.
QString Violations(const TCopy& Copy, const TSource& Source, const TRun& Run)
{
  if (!Run.Finished)
    return QStringLiteral("the run did not end by itself (a crash or a hang)");
  if (Run.ExitCode != 0 && Run.ExitCode != 1)
    return QStringLiteral("exit code %1").arg(Run.ExitCode);
  QStringList Problems;
  // A file holding a reference to a character XML forbids is refused naming
  // it, whenever the run reads it.
  const QString ProjectPath = Copy.Dir + QLatin1Char('/') + ProjectFile;
  const QString ProjectReference = ForbiddenReferenceIn(ReadBytes(ProjectPath));
  if (!Source.Unreadable.isEmpty()) {
    if (Run.ExitCode == 0)
      Problems.append(QStringLiteral("exit 0 although ") + Source.Unreadable);
    else if (!ProjectReference.isEmpty() && Run.Out.contains(QLatin1String("Loading app project file")) &&
             !Run.Out.contains(ProjectPath))
      Problems.append(QStringLiteral("exit 1 without a message naming the project file, which holds ") +
                      ProjectReference);
    return Problems.join(QLatin1Char('\n'));
  }
  const QString Www = Copy.Dir + QStringLiteral("/compiled/www/");
  QString AppJs = LineFeeds(QString::fromUtf8(ReadBytes(Www + QStringLiteral("app/scripts/app.js"))));
  if (AppJs.startsWith(QChar(0xFEFF)))
    AppJs.remove(0, 1);
  AppJs.prepend(QLatin1Char('\n'));
  // Whatever else the run did, a character XML forbids never reaches the
  // app: the file that holds it, written as it is or as a reference, is
  // refused.
  for (const QChar Character : std::as_const(AppJs))
    if (Character.unicode() < 0x20 && Character != QLatin1Char('\t') && Character != QLatin1Char('\n') &&
        Character != QLatin1Char('\r')) {
      Problems.append(QStringLiteral("exit %1 and app.js holds U+%2")
                        .arg(Run.ExitCode)
                        .arg(Character.unicode(), 4, 16, QLatin1Char('0')));
      break;
    }
  const QStringList Said = Messages(Run);
  const bool Success = Run.ExitCode == 0;
  // An item the output lacks: with exit 0 a fault; with exit 1 it must be named
  // (a control, also by its unit when the unit is left out as a whole).
  const auto Lacks = [&](const QString& What, const QString& Name) {
    if (Success)
      Problems.append(QStringLiteral("exit 0 without the %1 \"%2\"").arg(What, Name));
    else if (!Named(Said, Name))
      Problems.append(QStringLiteral("exit 1 without a message naming the %1 \"%2\"").arg(What, Name));
  };
  // An item kept under a name its kind must not have.
  const auto Kept = [&](const char* Kind, const QString& What, const QString& Name) {
    if (Success && Copy.MustRefuse.contains(QLatin1String(Kind) + QLatin1Char(':') + Name))
      Problems.append(
        QStringLiteral("exit 0 with the %1 \"%2\", a name the run-time or the browser already uses").arg(What, Name));
  };

  QHash<QString, int> FunctionNames;
  for (const TSource::TFunction& Function : Source.Functions)
    ++FunctionNames[Function.Name];
  for (const TSource::TFunction& Function : Source.Functions) {
    if (Function.Name.isEmpty()) {
      if (Success)
        Problems.append(QStringLiteral("exit 0 with a function without a name"));
      continue;
    }
    const int Heads = MethodHeads(AppJs, Function.Name);
    // Its own code, and no other method of that name anywhere in app.js
    // (several functions of one name and the same code are one method).
    const bool Whole = AppJs.contains(Function.Method) && Heads == AppJs.count(Function.Method) &&
                       Heads <= FunctionNames.value(Function.Name);
    if (!Whole)
      Lacks(QStringLiteral("function"), Function.Name);
    Kept("function", QStringLiteral("function"), Function.Name);
  }

  QHash<QString, int> UnitNames;
  for (const TSource::TUnit& Unit : Source.Units)
    ++UnitNames[Unit.Name];
  for (const TSource::TUnit& Unit : Source.Units) {
    const QString Text = UnitText(AppJs, Unit.Name);
    const bool Declared = !Text.isEmpty() &&
                          AppJs.count(QStringLiteral("\nconst ") + Unit.Name + QStringLiteral(" = {")) == 1 &&
                          UnitNames.value(Unit.Name) == 1;
    const bool Reachable = Unit.Kind != QLatin1String("view") ||
                           AppJs.contains(QStringLiteral("name: '") + Unit.Name + QStringLiteral("'"));
    if (!Declared || !Reachable) {
      Lacks(Unit.Kind, Unit.Name);
      continue;
    }
    Kept("unit", Unit.Kind, Unit.Name);
    if (!Unit.Loaded)
      continue;
    QHash<QString, int> ControlNames;
    for (const TSource::TControl& Control : Unit.Controls)
      ++ControlNames[Control.Name];
    for (const TSource::TControl& Control : Unit.Controls) {
      if (Control.Name.isEmpty()) {
        if (Success)
          Problems.append(QStringLiteral("exit 0 with a control without a name in \"%1\"").arg(Unit.Name));
        else if (!Named(Said, Unit.Name))
          Problems.append(QStringLiteral("exit 1 without a message on the control without a name in \"%1\"")
                            .arg(Unit.Name));
        continue;
      }
      const QString Member = QStringLiteral("\n          ") + Control.Name + QStringLiteral(": {");
      // Views and dialogs bind each control's element to its member; a
      // frame's elements stand in the views that show it.
      const bool Tagged = Unit.Kind == QLatin1String("frame") ||
                          Text.contains(QStringLiteral("v-bind=\"") + Control.Name + QLatin1Char('"'));
      if (Text.count(Member) != 1 || ControlNames.value(Control.Name) != 1 || !Tagged)
        Lacks(QStringLiteral("control"), Control.Name);
      else
        Kept("control", QStringLiteral("control"), Control.Name);
    }
  }

  Problems += ProjectListProblems(Copy.Dir, Run, Said);
  if (Success) {
    // The router matches paths without case: two views of one name in
    // other letter cases; and a view file read with a forbidden reference.
    QHash<QString, QString> Folded;
    for (const TSource::TUnit& Unit : Source.Units) {
      if (Unit.Kind == QLatin1String("view")) {
        const QString Twin = Folded.value(Unit.Name.toCaseFolded(), Unit.Name);
        if (Twin != Unit.Name)
          Problems.append(QStringLiteral("exit 0 with the views \"%1\" and \"%2\"").arg(Twin, Unit.Name));
        Folded.insert(Unit.Name.toCaseFolded(), Unit.Name);
      }
      const QString Reference =
        ForbiddenReferenceIn(ReadBytes(Copy.Dir + QLatin1Char('/') + ViewsDir + Unit.Name + QStringLiteral(".xml")));
      if (!Reference.isEmpty() && !Unit.Name.contains(QLatin1Char('/')))
        Problems.append(QStringLiteral("exit 0 with the view file of \"%1\" holding %2").arg(Unit.Name, Reference));
    }
  }
  if (Success) {
    const QString Unparsed = ScriptsThatDoNotParse(Copy.Dir + QStringLiteral("/compiled/"));
    if (!Unparsed.isEmpty())
      Problems.append(QStringLiteral("exit 0 with scripts that do not parse:\n") + Unparsed.trimmed());
  }
  return Problems.join(QLatin1Char('\n'));
}

// What the run of a copy that another editor saved last did against the
// rule: a file that can be read refused for its encoding or entities, or
// its letters changed on the way to app.js; a file that cannot be read as
// written compiled, or refused without naming it. "" when it kept it.
QString DeclaredEncodingViolations(const TCopy& Copy, const TSource& Source, const TRun& Run)
{
  if (Copy.SavedFile.isEmpty() || !Run.Finished)
    return QString();
  const QString Path = Copy.Dir + QLatin1Char('/') + Copy.SavedFile;
  const bool IsProject = Copy.SavedFile == ProjectFile;
  const QString Unit = QFileInfo(Copy.SavedFile).completeBaseName();
  // A view file the project does not list, or an app that cannot be read
  // as a whole, has none of its view files read.
  const bool Read = IsProject || (Source.Unreadable.isEmpty() &&
                                  std::any_of(Source.Units.begin(), Source.Units.end(),
                                              [&](const TSource::TUnit& Listed) { return Listed.Name == Unit; }));
  if (!Read)
    return QString();
  if (!Copy.Readable) {
    if (Run.ExitCode == 0)
      return QStringLiteral("exit 0 although %1 cannot be read as it was written").arg(Copy.SavedFile);
    // A unit refused for its name is left out before its file is read.
    if (!Run.Out.contains(Path) && (IsProject || !Named(Messages(Run), Unit)))
      return QStringLiteral("exit 1 without a message naming %1").arg(Copy.SavedFile);
    return QString();
  }
  static const QRegularExpression Refusal(QStringLiteral("\\b(encoding|entity)\\b"));
  for (const QString& Line : Run.Out.split(QLatin1Char('\n')))
    if (Line.contains(Path) && Refusal.match(Line).hasMatch())
      return QStringLiteral("%1 refused although it can be read: ").arg(Copy.SavedFile) + Line.trimmed();
  // The file holds no replacement character: one in a message or in app.js
  // stands for letters read wrong.
  const QString AppJs = QString::fromUtf8(ReadBytes(Copy.Dir + QStringLiteral("/compiled/www/app/scripts/app.js")));
  if (Run.Out.contains(QChar::ReplacementCharacter) || (Run.ExitCode == 0 && AppJs.contains(QChar::ReplacementCharacter)))
    return QStringLiteral("a replacement character where %1 holds letters").arg(Copy.SavedFile);
  if (Run.ExitCode == 0 && !Copy.Carried.isEmpty() && !AppJs.contains(Copy.Carried))
    return QStringLiteral("exit 0, and app.js lacks the name \"%1\" letter for letter").arg(Copy.Carried);
  return QString();
}

// ---- Sources put back with older times, and a view saved during a compile -----------

// Runs Program with Arguments in Dir; true when it ended with 0.
bool RanTool(const QString& Dir, const QString& Program, const QStringList& Arguments)
{
  QProcess Tool;
  Tool.setWorkingDirectory(Dir);
  Tool.start(Program, Arguments);
  return Tool.waitForFinished(60000) && Tool.exitStatus() == QProcess::NormalExit && Tool.exitCode() == 0;
}

// Text of as many letters as Text, every letter the next one ('z' gives
// 'a'): a change the size of a file does not show.
QString NextLetters(const QString& Text)
{
  QString Next = Text;
  for (QChar& C : Next) {
    if (C == QLatin1Char('z') || C == QLatin1Char('Z'))
      C = QChar(C.unicode() - 25);
    else if (C.isLetter() && C.unicode() < 0x80)
      C = QChar(C.unicode() + 1);
  }
  return Next;
}

// A text of the file File (relative to the copy) that stands in app.js once,
// between double quotes: a label's text in a view file, a string of a
// function's code in the project file. "" when there is none.
QString TextStandingInTheApp(const QString& Dir, const QString& File)
{
  const QString AppJs = QString::fromUtf8(ReadBytes(Dir + QStringLiteral("/compiled/www/app/scripts/app.js")));
  static const QRegularExpression Label(QStringLiteral("<Text>\\s*<!\\[CDATA\\[([A-Za-z][A-Za-z0-9 ,.!]{2,})\\]\\]>"));
  static const QRegularExpression Code(QStringLiteral("\"([A-Za-z][A-Za-z ,.!]{2,})\""));
  const QString Xml = QString::fromLatin1(ReadBytes(Dir + QLatin1Char('/') + File));
  for (QRegularExpressionMatchIterator It = (File == ProjectFile ? Code : Label).globalMatch(Xml); It.hasNext();) {
    const QString Text = It.next().captured(1);
    const QString Quoted = QLatin1Char('"') + Text + QLatin1Char('"');
    if (AppJs.count(Quoted) == 1 && Xml.count(Text) == 1 && !AppJs.contains(NextLetters(Text)))
      return Text;
  }
  return QString();
}

// Replaces From by To in the file at Path byte for byte, in place, as an
// editor that keeps a file's encoding saves it.
void ReplaceInPlace(const QString& Path, const QString& From, const QString& To)
{
  QByteArray Bytes = ReadBytes(Path);
  Bytes.replace(From.toLatin1(), To.toLatin1());
  QFile File(Path);
  if (File.open(QIODevice::ReadWrite | QIODevice::Truncate))
    File.write(Bytes);
}

// The ways a tool puts a file back with its old text and older times.
// Keep runs before the file is edited; PutBack after the compile of the
// edit. Aside: a folder beside the copy.
struct TPutBack
{
  const char* Name;
  bool (*Keep)(const QString& Path, const QString& Aside);
  bool (*PutBack)(const QString& Path, const QString& Aside);
};

QString AsideOf(const QString& Path, const QString& Aside)
{
  return Aside + QLatin1Char('/') + QFileInfo(Path).fileName();
}

const TPutBack PutBacks[] = {
  {"cp -p of a backup",
   [](const QString& Path, const QString& Aside) {
     return RanTool(Aside, QStringLiteral("cp"), {QStringLiteral("-p"), Path, AsideOf(Path, Aside)});
   },
   [](const QString& Path, const QString& Aside) {
     return RanTool(Aside, QStringLiteral("cp"), {QStringLiteral("-p"), AsideOf(Path, Aside), Path});
   }},
  {"tar x of an archive",
   [](const QString& Path, const QString& Aside) {
     return RanTool(QFileInfo(Path).path(), QStringLiteral("tar"),
                    {QStringLiteral("-cf"), Aside + QStringLiteral("/kept.tar"), QFileInfo(Path).fileName()});
   },
   [](const QString& Path, const QString& Aside) {
     return RanTool(QFileInfo(Path).path(), QStringLiteral("tar"), {QStringLiteral("-xf"), Aside + QStringLiteral("/kept.tar")});
   }},
  // As rsync -a writes: a new file beside it, given the old times, renamed
  // over it.
  {"a new file with the old times renamed over it",
   [](const QString& Path, const QString& Aside) {
     return RanTool(Aside, QStringLiteral("cp"), {QStringLiteral("-p"), Path, AsideOf(Path, Aside)});
   },
   [](const QString& Path, const QString& Aside) {
     const QString Part = QFileInfo(Path).path() + QStringLiteral("/.") + QFileInfo(Path).fileName() + QStringLiteral(".part");
     WriteBytes(Part, ReadBytes(AsideOf(Path, Aside)));
     return RanTool(Aside, QStringLiteral("touch"), {QStringLiteral("-r"), AsideOf(Path, Aside), Part}) &&
            RanTool(Aside, QStringLiteral("mv"), {Part, Path});
   }},
  {"the old text written back in place, then touch -d into the past",
   [](const QString& Path, const QString& Aside) {
     return RanTool(Aside, QStringLiteral("cp"), {Path, AsideOf(Path, Aside)});
   },
   [](const QString& Path, const QString& Aside) {
     QFile File(Path);
     if (!File.open(QIODevice::ReadWrite | QIODevice::Truncate))
       return false;
     File.write(ReadBytes(AsideOf(Path, Aside)));
     File.close();
     return RanTool(Aside, QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("2 days ago"), Path});
   }},
  {"mv of a copy written before the edit",
   [](const QString& Path, const QString& Aside) {
     return RanTool(Aside, QStringLiteral("cp"), {Path, AsideOf(Path, Aside)});
   },
   [](const QString& Path, const QString& Aside) {
     return RanTool(Aside, QStringLiteral("mv"), {AsideOf(Path, Aside), Path});
   }},
};

// The texts of the app a compile of the copy wrote, comparable between a
// compile from the cache and a /fresh one: without empty lines and the
// commas at the ends of lines (a fragment read back from the cache ends
// with a line break), the random part of the names of frame controls made
// afresh, and the names pictures are published under (a /fresh compile
// names them again).
QString AppTexts(const QString& Dir)
{
  static const QRegularExpression RandomPart(QStringLiteral("(name: \"[^\"]*-)[a-z0-9]{10}\""));
  static const QRegularExpression Picture(QStringLiteral("app/images/[^\"']+"));
  QString Texts;
  for (const char* File : {"www/app/scripts/app.js", "www/app/scripts/applangs.js", "www/app/styles/fixed.css",
                           "www/app/styles/scaled.css"}) {
    Texts += QLatin1String(File) + QLatin1Char('\n');
    for (QString Line : LineFeeds(QString::fromUtf8(ReadBytes(Dir + QStringLiteral("/compiled/") + QLatin1String(File))))
                          .split(QLatin1Char('\n'))) {
      if (Line.endsWith(QLatin1Char(',')))
        Line.chop(1);
      if (!Line.trimmed().isEmpty())
        Texts += Line.replace(RandomPart, QStringLiteral("\\1#\"")).replace(Picture, QStringLiteral("app/images/#")) +
                 QLatin1Char('\n');
    }
  }
  return Texts;
}

// One source of a copy that compiled, a view file or the project file, put
// back with an older text and older times after a compile of an edit (or
// two view files swapped with mv); the next compile must write what a
// /fresh compile of the sources as they are writes, and carry the text put
// back. Random: the copy's own choices for this. "" when it did.
QString PutBackViolations(const TCopy& Copy, TGeneratorRandom& Random)
{
  QStringList Views = XmlFiles(Copy.Dir).mid(1);
  const bool Swap = Views.size() >= 2 && Random.Chance(15);
  const QString File = Swap || (!Views.isEmpty() && !Random.Chance(25)) ? Random.Pick(Views) : ProjectFile;
  const TPutBack& How = PutBacks[Random.Below(qsizetype(std::size(PutBacks)))];
  const QString Path = Copy.Dir + QLatin1Char('/') + File;
  const QString Aside = Copy.Dir + QStringLiteral("-aside");
  const QString Original = TextStandingInTheApp(Copy.Dir, File);
  if (!Swap && Original.isEmpty())
    return QString();
  const QString Edited = NextLetters(Original);
  QString Done;
  if (Swap) {
    QStringList Others = Views;
    Others.removeAll(File);
    const QString Other = Random.Pick(Others);
    Done = QStringLiteral("%1 and %2 swapped with mv").arg(File, Other);
    const QString Folder = Copy.Dir + QLatin1Char('/') + ViewsDir;
    const QString A = QFileInfo(File).fileName();
    const QString B = QFileInfo(Other).fileName();
    if (!RanTool(Folder, QStringLiteral("mv"), {A, QStringLiteral("swap.tmp")}) || !RanTool(Folder, QStringLiteral("mv"), {B, A}) ||
        !RanTool(Folder, QStringLiteral("mv"), {QStringLiteral("swap.tmp"), B}))
      return Done + QStringLiteral(": the swap failed");
  } else {
    // Half of the edits keep the file's times, as some editors do: its
    // size and times then stay what they were through the edit and every
    // restore that puts the old times back, and only the rest of its
    // identity tells the versions apart.
    const bool KeepTimes = Random.Chance(50);
    Done = QStringLiteral("\"%1\" in %2 changed to \"%3\"%4, compiled, and put back: %5")
             .arg(Original, File, Edited, KeepTimes ? QStringLiteral(" keeping its times") : QString(),
                  QLatin1String(How.Name));
    QDir().mkpath(Aside);
    if (!How.Keep(Path, Aside))
      return Done + QStringLiteral(": the backup failed");
    struct stat Before;
    const bool Looked = ::stat(QFile::encodeName(Path).constData(), &Before) == 0;
    ReplaceInPlace(Path, Original, Edited);
    if (KeepTimes && Looked) {
      const struct timespec Times[2] = {Before.st_atim, Before.st_mtim};
      ::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0);
    }
    const TRun Changed = RunCli({Copy.Dir + QLatin1Char('/') + ProjectFile}, QString(), RunLimitMs);
    if (Changed.ExitCode != 0)
      return Done + QStringLiteral(": the compile of the edit failed, saying:\n") + Messages(Changed).join(QLatin1Char('\n'));
    if (!ReadBytes(Copy.Dir + QStringLiteral("/compiled/www/app/scripts/app.js")).contains(Edited.toLatin1()))
      return Done + QStringLiteral(": the compile of the edit left it out of app.js");
    if (!How.PutBack(Path, Aside))
      return Done + QStringLiteral(": putting it back failed");
  }
  const TRun After = RunCli({Copy.Dir + QLatin1Char('/') + ProjectFile}, QString(), RunLimitMs);
  const QString Warm = AppTexts(Copy.Dir);
  const TRun Fresh = RunCli({Copy.Dir + QLatin1Char('/') + ProjectFile, QStringLiteral("/fresh")}, QString(), RunLimitMs);
  QStringList Problems;
  if (After.ExitCode != Fresh.ExitCode)
    Problems.append(QStringLiteral("exit %1 from the cache and %2 /fresh").arg(After.ExitCode).arg(Fresh.ExitCode));
  else if (After.ExitCode == 0 && Warm != AppTexts(Copy.Dir))
    Problems.append(QStringLiteral("a compile from the cache wrote another app than a /fresh one"));
  if (!Swap && After.ExitCode == 0) {
    const QByteArray AppJs = ReadBytes(Copy.Dir + QStringLiteral("/compiled/www/app/scripts/app.js"));
    if (AppJs.contains(Edited.toLatin1()) || !AppJs.contains(Original.toLatin1()))
      Problems.append(QStringLiteral("app.js does not hold the text put back"));
  }
  QDir(Aside).removeRecursively();
  return Problems.isEmpty() ? QString() : Done + QStringLiteral(":\n") + Problems.join(QLatin1Char('\n'));
}

// One compile at a time in this process: the compiler's services are the
// process's.
std::mutex InProcessCompiles;

// A view file of a copy that compiled, edited and then saved again while a
// compile reads it: the compile (in this process, on one thread, so that
// each status is reported as it happens) has read the file when it says
// "Preparing" the view, and writes its fragments after. The next compile
// must carry the text saved. The save is an editor's (a new file renamed
// over it), half of the time keeping the times of the file it replaces (a
// backup put back meanwhile). "" when it did.
QString SavedDuringACompileViolations(const TCopy& Copy, TGeneratorRandom& Random)
{
  const QStringList Views = XmlFiles(Copy.Dir).mid(1);
  if (Views.isEmpty() || Copy.Platforms)
    return QString();
  const QString File = Random.Pick(Views);
  const QString Unit = QFileInfo(File).completeBaseName();
  const QString Path = Copy.Dir + QLatin1Char('/') + File;
  const QString Original = TextStandingInTheApp(Copy.Dir, File);
  if (Original.isEmpty())
    return QString();
  const QString Read = NextLetters(Original);
  const QString Saved = NextLetters(Read);
  const bool KeepTimes = Random.Chance(50);
  const QString Done = QStringLiteral("\"%1\" in %2 changed to \"%3\", then saved as \"%4\"%5 while a compile read it")
                         .arg(Original, File, Read, Saved, KeepTimes ? QStringLiteral(" with the old times") : QString());
  ReplaceInPlace(Path, Original, Read);
  bool SavedThen = false;
  {
    const std::lock_guard<std::mutex> Guard(InProcessCompiles);
    TCompilerModule Compiler;
    Compiler.SetThreadCount(1);
    Compiler.SetInCommandLineMode(true);
    Compiler.OnCompilerStatus = [&](TCompilerModule*, const QString& Msg, bool&) {
      if (SavedThen || (Msg != QStringLiteral("Preparing the \"%1\"").arg(Unit) &&
                        Msg != QStringLiteral("Preparing the app \"%1\" frame").arg(Unit)))
        return;
      SavedThen = true;
      struct stat Before;
      const bool Looked = ::stat(QFile::encodeName(Path).constData(), &Before) == 0;
      const QString New = Path + QStringLiteral(".saving");
      WriteBytes(New, ReadBytes(Path).replace(Read.toLatin1(), Saved.toLatin1()));
      if (KeepTimes && Looked) {
        const struct timespec Times[2] = {Before.st_atim, Before.st_mtim};
        ::utimensat(AT_FDCWD, QFile::encodeName(New).constData(), Times, 0);
      }
      ::rename(QFile::encodeName(New).constData(), QFile::encodeName(Path).constData());
    };
    Compiler.CompileFromFile(Copy.Dir + QLatin1Char('/') + ProjectFile, Copy.Dir + QStringLiteral("/compiled/"));
  }
  // A unit the compile took no text of (left out for a problem) is not
  // read while it says so.
  if (!SavedThen)
    return QString();
  QStringList Problems;
  for (int Round = 0; Round < 2; ++Round) {
    const TRun Next = RunCli({Copy.Dir + QLatin1Char('/') + ProjectFile}, QString(), RunLimitMs);
    if (Next.ExitCode != 0) {
      Problems.append(QStringLiteral("the compile after it failed, saying:\n") + Messages(Next).join(QLatin1Char('\n')));
      break;
    }
    const QString Text =
      UnitText(QString::fromUtf8(ReadBytes(Copy.Dir + QStringLiteral("/compiled/www/app/scripts/app.js"))), Unit);
    if (!Text.contains(Saved) || Text.contains(Read)) {
      Problems.append(QStringLiteral("compile %1 after it left the text saved out of \"%2\"").arg(Round + 1).arg(Unit));
      break;
    }
  }
  return Problems.isEmpty() ? QString() : Done + QStringLiteral(":\n") + Problems.join(QLatin1Char('\n'));
}

// ---- The test --------------------------------------------------------------------

struct TChecked
{
  TCopy Copy;
  TRun Run;
  QString Violations;
};

// What a copy was made of, what it broke and what the compiler said; built
// by joining, as names from damaged files may hold anything.
QString Report(const TChecked& Checked)
{
  const QString Seed = QString::number(Checked.Copy.Seed);
  return QStringLiteral("copy seed ") + Seed + QStringLiteral(" (VANTARO_DAMAGE_COPY_SEED=") + Seed +
         QStringLiteral(")\n  done: ") + Checked.Copy.Mutations.join(QStringLiteral("\n        ")) +
         QStringLiteral("\n  broke the rule:\n    ") +
         QString(Checked.Violations).replace(QLatin1Char('\n'), QStringLiteral("\n    ")) +
         QStringLiteral("\n  output (exit ") + QString::number(Checked.Run.ExitCode) + QStringLiteral("):\n") +
         Checked.Run.Out.right(6000) + Checked.Run.Err;
}

quint64 EnvironmentNumber(const char* Name, quint64 Default)
{
  bool Ok = false;
  const quint64 Value = qEnvironmentVariable(Name).toULongLong(&Ok);
  return Ok ? Value : Default;
}

// Builds and checks the copies of Seeds on all processors. A copy that did
// not compile, or broke the rule, is removed once checked unless Keep: only
// the others can be shown in the browser.
std::vector<TChecked> CheckCopies(const QList<quint64>& Seeds, const QString& Work, bool Keep)
{
  std::vector<TChecked> Results(size_t(Seeds.size()));
  std::atomic<int> Next{0};
  const int Workers = std::clamp(QThread::idealThreadCount(), 1, 8);
  std::vector<std::thread> Threads;
  for (int W = 0; W < Workers; ++W)
    Threads.emplace_back([&] {
      for (int I = Next++; I < Seeds.size(); I = Next++) {
        TChecked& Checked = Results[size_t(I)];
        Checked.Copy.Seed = Seeds[I];
        Checked.Copy.Dir = Work + QLatin1Char('/') + QString::number(Seeds[I]);
        MakeCopy(Checked.Copy);
        const TSource Source = ReadSource(Checked.Copy.Dir);
        MakeOutside(Checked.Copy.Dir);
        const QMap<QString, QByteArray> Outside = FileContents(OutsideOf(Checked.Copy.Dir));
        if (!Checked.Copy.Twin.isEmpty())
          RunCli({Checked.Copy.Dir + QLatin1Char('/') + Checked.Copy.Twin}, QString(), RunLimitMs);
        Checked.Run = RunCopy(Checked.Copy);
        // A refused link stops the run: what it did not reach, it names not;
        // and a minimized output holds the compiler's texts no more as the
        // rule reads them.
        const bool Stopped = !RefusedLinks(Checked.Run).isEmpty() || Checked.Copy.Minimize;
        if (!Stopped)
          Checked.Violations = Violations(Checked.Copy, Source, Checked.Run);
        if (Checked.Violations.isEmpty() && !Stopped)
          Checked.Violations = DeclaredEncodingViolations(Checked.Copy, Source, Checked.Run);
        if (Checked.Violations.isEmpty())
          Checked.Violations = EdgeViolations(Checked.Copy, Checked.Run);
        if (Checked.Violations.isEmpty())
          Checked.Violations = OwnerViolations(Checked.Copy, Checked.Run);
        if (Checked.Violations.isEmpty())
          Checked.Violations = OutsideOrSecondRunViolations(Checked.Copy, Outside, Checked.Run);
        // Then, of a part of the copies that compiled, a source put back
        // with older times, or a view saved while a compile reads it: drawn
        // from a stream of their own, so the damages of a seed stay.
        if (Checked.Violations.isEmpty() && Checked.Run.ExitCode == 0) {
          TGeneratorRandom Later(CaseSeed(Checked.Copy.Seed, 1000));
          const int Draw = Later.Below(100);
          if (Draw < PutBackPercent)
            Checked.Violations = PutBackViolations(Checked.Copy, Later);
          else if (Draw < PutBackPercent + SavedDuringPercent)
            Checked.Violations = SavedDuringACompileViolations(Checked.Copy, Later);
        }
        if (!Keep && (!Checked.Violations.isEmpty() || Checked.Run.ExitCode != 0))
          QDir(Checked.Copy.Dir).removeRecursively();
      }
    });
  for (std::thread& Thread : Threads)
    Thread.join();
  return Results;
}

// True when app.js in Www names a control picture that is no file there: a
// path naming no file is passed on to the page as it stands (it may be an
// address), so a damage that changed a picture's path (an entity put into
// it) shows only as a missing image.
bool NamesAMissingPicture(const QString& Www)
{
  static const QRegularExpression Image(QStringLiteral("\n\\s+image: \"([^\"]+)\","));
  const QString AppJs = QString::fromUtf8(ReadBytes(Www + QStringLiteral("/app/scripts/app.js")));
  for (QRegularExpressionMatchIterator It = Image.globalMatch(AppJs); It.hasNext();) {
    const QString Path = It.next().captured(1);
    if (!Path.contains(QLatin1String("://")) && !QFileInfo(Www + QLatin1Char('/') + Path).isFile())
      return true;
  }
  return false;
}

// The www folders of a few copies that compiled and kept the rule: first
// those whose units, controls or functions were changed rather than only
// damaged.
QStringList ShownCopies(const std::vector<TChecked>& Results)
{
  static const QRegularExpression Changed(QStringLiteral("renamed|new control|role|doubled|pieces|entity"));
  QStringList Folders;
  for (const bool Changes : {true, false})
    for (const TChecked& Checked : Results) {
      const bool Changing = std::any_of(Checked.Copy.Mutations.begin(), Checked.Copy.Mutations.end(),
                                        [](const QString& Mutation) { return Changed.match(Mutation).hasMatch(); });
      // A name carried into a file saved last renames a function or a
      // control that the app's code still calls by its old name.
      const bool Renamed = Checked.Copy.Mutations.join(QLatin1Char('\n')).contains(QLatin1String("carrying the name"));
      const QString Www = Checked.Copy.Dir + QStringLiteral("/compiled/www");
      if (Checked.Violations.isEmpty() && Checked.Run.ExitCode == 0 && Changing == Changes &&
          Folders.size() < BrowserCopies && !Renamed && !Checked.Copy.NotShown && !NamesAMissingPicture(Www))
        Folders.append(Www);
    }
  return Folders;
}

// Chromium, started before the copies are made so that its start overlaps
// their compiles; Load then shows the apps of Folders and says "" when
// every page is clean.
class TBrowser
{
public:
  TBrowser()
  {
    FNode.setProcessChannelMode(QProcess::MergedChannels);
    FNode.start(QStringLiteral("node"), {QStringLiteral(VANTARO_SOURCE_DIR "/tests/browser/support/loadapps.mjs")});
  }
  QString Load(const QStringList& Folders)
  {
    for (const QString& Folder : Folders)
      FNode.write((Folder + QLatin1Char('\n')).toUtf8());
    FNode.closeWriteChannel();
    if (!FNode.waitForFinished(Vantaro::Tests::HangGuardMs))
      return QStringLiteral("node did not finish");
    const QString Output = QString::fromUtf8(FNode.readAll());
    return FNode.exitStatus() == QProcess::NormalExit && FNode.exitCode() == 0 ? QString() : Output;
  }

private:
  QProcess FNode;
};

class DamagedCopies : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FWork.isValid());
    Samples = TSamples();
    Samples.Plain = FWork.path() + QStringLiteral("/sample");
    Samples.Platforms = FWork.path() + QStringLiteral("/platforms");
    MakeSample(Samples.Plain, false);
    MakeSample(Samples.Platforms, true);
    // The first run sets up the user folder; the test plug-in goes into it
    // for the plug-in controls the generator adds.
    ASSERT_TRUE(RunCli({}, QString(), RunLimitMs).Finished);
    CopyTree(TestDataDir(QStringLiteral("pluginscompile/plugins/Testware/Gauge")),
             FHome.UserFolder() + QStringLiteral("Plugins/Testware/Gauge"));
    // Where the compiles of each sample write: the places its copies get
    // links at. The sample with every platform keeps its output and cache,
    // which its copies start from.
    const QString Scratch = FWork.path() + QStringLiteral("/scratch");
    CopyTree(Samples.Plain, Scratch);
    ASSERT_EQ(RunCli({Scratch + QLatin1Char('/') + ProjectFile}, QString(), RunLimitMs).ExitCode, 0);
    Samples.PlainPlaces = WrittenPlaces(Scratch);
    QDir(Scratch).removeRecursively();
    ASSERT_EQ(RunCli({Samples.Platforms + QLatin1Char('/') + ProjectFile}, QString(), RunLimitMs).ExitCode, 0);
    Samples.PlatformPlaces = WrittenPlaces(Samples.Platforms);
    const QString Template = FHome.UserFolder() + QStringLiteral("Template/www/");
    for (const QString& Place : Samples.PlainPlaces) {
      if (!Samples.PlatformPlaces.contains(Place))
        continue;
      // The folders of both, but the app's own (its files, its plug-ins);
      // of the files, the template's.
      const bool Folder = Place.endsWith(QLatin1Char('/'));
      const bool AppsOwn = Place.startsWith(QLatin1String("compiled/www/app/files/")) ||
                           Place.startsWith(QLatin1String("compiled/www/app/plugins/"));
      const QString InTemplate = Template + Place.mid(int(std::strlen("compiled/www/")));
      if ((Folder && !AppsOwn) ||
          (Place.startsWith(QLatin1String("compiled/www/")) && QFileInfo(InTemplate).isFile()))
        Samples.AlwaysWritten.insert(Place);
    }
    ASSERT_TRUE(Samples.AlwaysWritten.contains(QStringLiteral("compiled/www/app/scripts/")));
    ASSERT_TRUE(Samples.PlatformPlaces.contains(QStringLiteral("compiled/cordova/res/")));
  }

  TTempHome FHome;
  // In memory where the system has it: each compile writes its files
  // through to the disk otherwise, which takes most of its time.
  QTemporaryDir FWork{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                        ? QStringLiteral("/dev/shm/vantaro-damaged-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vantaro-damaged-XXXXXX")};
};

TEST_F(DamagedCopies, ExitZeroKeepsEverythingAndExitOneNamesWhatItLeftOutGenerated)
{
  const quint64 OnlyCopy = EnvironmentNumber("VANTARO_DAMAGE_COPY_SEED", 0);
  if (OnlyCopy != 0) {
    // One copy rebuilt from its seed, kept for a look.
    FWork.setAutoRemove(false);
    TBrowser Browser;
    const std::vector<TChecked> Results = CheckCopies({OnlyCopy}, FWork.path(), true);
    std::printf("%s\n", qPrintable(Report(Results.front())));
    EXPECT_TRUE(Results.front().Violations.isEmpty());
    const QString Problems = Browser.Load(ShownCopies(Results));
    EXPECT_TRUE(Problems.isEmpty()) << Problems.toStdString();
    return;
  }
  for (const quint32 Round : GeneratorSeeds(DefaultSeed)) {
    QList<quint64> Seeds;
    for (int I = 0; I < CopiesPerRound; ++I)
      Seeds.append(CaseSeed(Round, I));
    const QString Work = FWork.path() + QStringLiteral("/round") + QString::number(Round);
    TBrowser Browser;
    const std::vector<TChecked> Results = CheckCopies(Seeds, Work, false);
    QStringList Reports;
    int Compiled = 0;
    for (const TChecked& Checked : Results) {
      Compiled += Checked.Run.ExitCode == 0 ? 1 : 0;
      if (!Checked.Violations.isEmpty())
        Reports.append(Report(Checked));
    }
    std::printf("Round seed %u (VANTARO_GENERATOR_SEED=%u): %d copies, %d compiled\n", unsigned(Round),
                unsigned(Round), CopiesPerRound, Compiled);
    // The first few, each with the seed that builds it again.
    EXPECT_TRUE(Reports.isEmpty()) << Reports.size() << " of " << CopiesPerRound << " copies broke the rule:\n"
                                   << Reports.mid(0, 5).join(QLatin1Char('\n')).toStdString();
    // Copies that compiled must run: a handful shown in Chromium.
    const QStringList Shown = ShownCopies(Results);
    EXPECT_EQ(Shown.size(), BrowserCopies) << "too few copies compiled to be shown in the browser";
    const QString Problems = Browser.Load(Shown);
    EXPECT_TRUE(Problems.isEmpty()) << "round seed " << Round << "\n" << Problems.toStdString();
    QDir(Work).removeRecursively();
    if (HasFailure())
      break;
  }
}

} // namespace OWN
} // namespace
