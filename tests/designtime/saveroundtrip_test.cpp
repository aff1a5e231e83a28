// A save with no edit changes nothing the user did not change, over projects
// a seeded generator makes from the bundled example: controls of every class
// taken from other projects or as the designer creates them, nested in
// containers, kept as read (an element no class reads, a value given twice, a
// plug-in that is not installed, a role no class has), values written in
// pieces of text and CDATA with comments between them, character references
// and entities, characters beyond ASCII, roles written with blanks or zeros,
// comments and indentation of every kind between the elements, texts in a
// language the app does not list and under keys no class has, in views,
// frames and dialogs and in the project file. Each project is compiled,
// opened in the app model, saved as a whole and compiled again:
//
//   the first save holds every element, value and comment that was read,
//   in the forms the normalising rules below allow (TKeptCheck);
//   the second compile gives the same app (the same files, bytes and
//   messages) as the first;
//   a second save writes the same bytes as the first.
//
//   VANTARO_ROUNDTRIP_PROJECT_SEED=<seed>  build and check only that project, and keep it
//                                          (as saved, and as made beside it in <folder>.made)
//   VANTARO_GENERATOR_SEED=<seed>          one round from that seed (default fixed)
//   VANTARO_GENERATOR_SEEDS=<n>            n more rounds from fresh seeds (make fuzz)
#include "designtime/controls/controlbase.h"
#include "designtime/controls/controlsxml.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewdocument.h"
#include "projecttesting.h"
#include "shared/compilermodule.h"
#include "shared/controltypes.h"
#include "shared/requisitesmodule.h"
#include "support/compiledtree.h"
#include "support/generatorseeds.h"
#include "support/temphome.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Role = Vantaro::Shared::ControlRole;

constexpr quint32 DefaultSeed = 20260035;
// Thirty projects a round keep the fixed seed within its share of the suite;
// make fuzz runs more rounds.
constexpr int ProjectsPerRound = 30;

const QString ProjectFile = QStringLiteral("Hello.kov");

// ---- Material ----------------------------------------------------------------------

class TRawWriter : public pugi::xml_writer
{
public:
  QByteArray Bytes;
  void write(const void* Data, size_t Size) override { Bytes.append(static_cast<const char*>(Data), qsizetype(Size)); }
};

QByteArray RawXml(const pugi::xml_node& Node)
{
  TRawWriter Writer;
  Node.print(Writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return Writer.Bytes;
}

bool ContainsRole(const pugi::xml_node& Control, int Wanted)
{
  if (Control.attribute("Role").as_int(-1) == Wanted)
    return true;
  for (pugi::xml_node Child = Control.child("Controls").child("Control"); Child;
       Child = Child.next_sibling("Control"))
    if (ContainsRole(Child, Wanted))
      return true;
  return false;
}

// The controls the generator puts into views, as elements: those of other
// projects' views (values set in the designer) and one of every class as the
// designer creates it. Frame controls are left out: each names a frame of
// its own project.
const QList<QByteArray>& ControlElements()
{
  static const QList<QByteArray> Elements = [] {
    QList<QByteArray> Result;
    const QString Data = QStringLiteral(VANTARO_SOURCE_DIR "/tests/data/");
    for (const QString& File : {QStringLiteral("controls/inputsview.xml"), QStringLiteral("controls/mixedview.xml"),
                                QStringLiteral("inputs/__project/views/Main.xml"),
                                QStringLiteral("media/__project/views/Main.xml")}) {
      const QString Path = Data + File;
      pugi::xml_document Doc;
      const QByteArray Bytes = ReadBytes(Path);
      EXPECT_TRUE(Doc.load_buffer(Bytes.constData(), size_t(Bytes.size()))) << Path.toStdString();
      for (pugi::xml_node Control = Doc.child("Vantaro").child("View").child("Controls").child("Control"); Control;
           Control = Control.next_sibling("Control"))
        if (!ContainsRole(Control, Role::Frame))
          Result.append(RawXml(Control));
    }
    for (const auto& Def : Vantaro::Shared::TControlTypes::AppControlDefs()) {
      if (Def.Role == Role::Frame)
        continue;
      std::unique_ptr<TControlBase> Control = TControlFactory::Default().Create(Def.Role, QRect(0, 0, 360, 640));
      if (!Control)
        continue;
      Control->SetName(QStringLiteral("made"));
      pugi::xml_document Doc;
      Control->SaveToXML(Doc);
      Result.append(RawXml(Doc.document_element()));
      // The same control with every value written out at its default, as
      // another program or version may write it.
      pugi::xml_node Element = Doc.document_element();
      for (const TPropertyInfo* Property : Control->PublishedProperties()) {
        const QByteArray Name = Property->Name.toUtf8();
        if (Property->Category != PropertyCategory::Runtime || Element.child(Name.constData()) ||
            (Property->Kind != TPropertyKind::Text && Property->Kind != TPropertyKind::Boolean &&
             Property->Kind != TPropertyKind::Integer && Property->Kind != TPropertyKind::ValueList))
          continue;
        const QVariant Value = Control->GetPropValue(Property->Name);
        const QString Text = Property->Kind == TPropertyKind::Boolean ? QString::number(int(Value.toBool())) : Value.toString();
        Element.append_child(Name.constData()).text().set(Text.toUtf8().constData());
      }
      Result.append(RawXml(Element));
    }
    return Result;
  }();
  return Elements;
}

// Texts put into values that hold words: beyond ASCII, markup, quotes,
// entities, a section's end, blanks around, line breaks as values hold them.
const QList<QByteArray> Words = {
  "Grüße",          "名前と住所",    "😀 emoji",   "a & b",        "<b>bold</b>", "\"quoted\"", "it's",
  "]]>",            "100%",         " padded ",   "tab\there",    "line\r\nbreak", "line\nbreak", "Ωμέγα",   "x < y > z",
  "&amp; written", "{{ moustache }}", "${template}", "مرحبا",       "",             "-",
};

// ---- Writing in a hand's forms -----------------------------------------------------

bool IsBlank(char C)
{
  return static_cast<unsigned char>(C) <= 0x20;
}

class TScribe
{
public:
  TScribe(TGeneratorRandom& R, QStringList& Done) : R(R), FDone(Done) {}

  QByteArray Document(const pugi::xml_document& Doc)
  {
    QByteArray Out = R.Chance(80) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    if (R.Chance(85))
      Out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + Break();
    if (R.Chance(20))
      Out += "<!-- written by hand -->" + Break();
    Out += Node(Doc.document_element(), 0);
    return Out + Break();
  }

private:
  QByteArray Break() { return R.Chance(70) ? QByteArray("\r\n") : R.Chance(50) ? QByteArray("\n") : QByteArray(); }

  QByteArray Indent(int Depth)
  {
    switch (R.Below(4)) {
    case 0: return QByteArray();
    case 1: return QByteArray(Depth, '\t');
    default: return QByteArray(Depth * 2, ' ');
    }
  }

  QByteArray Comment()
  {
    static const QList<QByteArray> Texts = {" note ", "", " ü ", "- -", " <Control Role=\"1010\"> "};
    return "<!--" + R.Pick(Texts) + "-->";
  }

  // A piece of text with markup escaped, some characters as references.
  QByteArray Escaped(const QByteArray& Text, bool Attribute)
  {
    QByteArray Out;
    const QString Chars = QString::fromUtf8(Text);
    for (const QChar* C = Chars.constBegin(); C != Chars.constEnd(); ++C) {
      QString One(*C);
      if (C->isHighSurrogate() && C + 1 != Chars.constEnd())
        One += *++C;
      const uint Code = One.toUcs4().value(0);
      // Line breaks as files carry them: a reader takes every raw one for
      // LF, and only a reference keeps a CR, which no save writes.
      const bool LineBreak = Code == '\r' || Code == '\n';
      if ((!LineBreak || Attribute) && (R.Chance(8) || Code < 0x20 || (Attribute && Code == '"'))) {
        Out += R.Chance(50) ? QByteArray("&#" + QByteArray::number(Code) + ';')
                            : QByteArray("&#x" + QByteArray::number(Code, 16) + ';');
        continue;
      }
      switch (Code) {
      case '&': Out += "&amp;"; break;
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      case '"': Out += R.Chance(30) ? "&quot;" : "\""; break;
      case '\'': Out += R.Chance(30) ? "&apos;" : "'"; break;
      default: Out += One.toUtf8();
      }
    }
    return Out;
  }

  QByteArray Section(const QByteArray& Text)
  {
    QByteArray Out = "<![CDATA[";
    qsizetype Start = 0;
    for (qsizetype End; (End = Text.indexOf("]]>", Start)) >= 0; Start = End + 2)
      Out += Text.mid(Start, End + 2 - Start) + "]]><![CDATA[";
    return Out + Text.mid(Start) + "]]>";
  }

  // A value's character data written again: whole as text or as a section,
  // or in pieces of both with empty sections and comments between them. A
  // piece of text never is blanks alone (the reader drops those), and a value
  // read without a section keeps one only when blanks cannot tell.
  QByteArray Value(const QByteArray& Data, bool HadSection)
  {
    const bool Trimmed = Data.isEmpty() || (!IsBlank(Data.front()) && !IsBlank(Data.back()));
    if (!HadSection && (!Trimmed || R.Chance(40))) {
      // Blanks around a value written as text: values read as text lose
      // them, booleans do not.
      if (!Data.isEmpty() && R.Chance(15)) {
        ++Padded;
        return " " + Escaped(Data, false) + "\r\n  ";
      }
      return Escaped(Data, false);
    }
    if (Data.isEmpty())
      return HadSection ? QByteArray("<![CDATA[]]>") : QByteArray();
    if (R.Chance(40))
      return Section(Data);
    ++Pieces;
    QByteArray Out;
    bool Sections = false;
    qsizetype Start = 0;
    while (Start < Data.size()) {
      const qsizetype Length = 1 + R.Below(qMin<qsizetype>(Data.size() - Start, 12));
      QByteArray Piece = Data.mid(Start, Length);
      // Never a piece that splits a character or a CR LF (a reader takes
      // a CR at a piece's end for a line break of its own).
      while (Start + Piece.size() < Data.size() &&
             ((Data.at(Start + Piece.size()) & 0xC0) == 0x80 || (Piece.endsWith('\r') && Data.at(Start + Piece.size()) == '\n')))
        Piece += Data.at(Start + Piece.size());
      Start += Piece.size();
      const bool AsText = R.Chance(50) && std::any_of(Piece.begin(), Piece.end(), [](char C) { return !IsBlank(C); });
      Out += AsText ? Escaped(Piece, false) : Section(Piece);
      Sections = Sections || !AsText;
      if (R.Chance(15))
        Out += "<![CDATA[]]>";
      if (R.Chance(10))
        Out += Comment();
    }
    if (!Sections)
      Out += "<![CDATA[]]>";
    return Out;
  }

  QByteArray Node(const pugi::xml_node& Element, int Depth)
  {
    QByteArray Out = Indent(Depth) + '<' + Element.name();
    for (pugi::xml_attribute A = Element.first_attribute(); A; A = A.next_attribute())
      Out += ' ' + QByteArray(A.name()) + (R.Chance(10) ? " = " : "=") + '"' + Escaped(A.value(), true) + '"';
    bool Elements = false;
    bool HadSection = false;
    QByteArray Data;
    for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling()) {
      Elements = Elements || Child.type() == pugi::node_element;
      HadSection = HadSection || Child.type() == pugi::node_cdata;
      if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
        Data += Child.value();
    }
    if (!Element.first_child())
      return Out + (R.Chance(50) ? QByteArray("/>") : QByteArray("></" + QByteArray(Element.name()) + '>')) + Break();
    Out += '>';
    if (!Elements) {
      // Blanks around a section on lines of their own, as the program writes.
      const bool OwnLine = HadSection && R.Chance(50);
      return Out + (OwnLine ? "\r\n" + Indent(Depth + 1) : QByteArray()) + Value(Data, HadSection) +
             (OwnLine ? "\r\n" + Indent(Depth) : QByteArray()) + "</" + Element.name() + '>' + Break();
    }
    Out += Break();
    for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling()) {
      if (R.Chance(5))
        Out += Indent(Depth + 1) + Comment() + Break();
      if (Child.type() == pugi::node_element)
        Out += Node(Child, Depth + 1);
      else if (Child.type() == pugi::node_comment)
        Out += Indent(Depth + 1) + "<!--" + Child.value() + "-->" + Break();
    }
    return Out + Indent(Depth) + "</" + Element.name() + '>' + Break();
  }

public:
  int Pieces = 0;
  int Padded = 0;

private:
  TGeneratorRandom& R;
  QStringList& FDone;
};

// ---- A project ---------------------------------------------------------------------

struct TProject
{
  quint64 Seed = 0;
  QString Dir;
  QStringList Done;
};

class TMaker
{
public:
  // One project in ten holds a control the compiler refuses.
  explicit TMaker(TProject& P) : P(P), R(P.Seed), FRefused(!R.Chance(10)) {}

  void Make()
  {
    CopyTree(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"), P.Dir);
    QDir(P.Dir + QStringLiteral("/compiled")).removeRecursively();
    QDir(P.Dir + QStringLiteral("/__cache")).removeRecursively();
    const QString Views = P.Dir + QStringLiteral("/__project/views/");
    for (const QString& Name : QDir(Views).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
      Rewrite(Views + Name, true);
    Rewrite(P.Dir + QLatin1Char('/') + ProjectFile, false);
  }

private:
  void Rewrite(const QString& Path, bool IsView)
  {
    pugi::xml_document Doc;
    const QByteArray Bytes = ReadBytes(Path);
    ASSERT_TRUE(Doc.load_buffer(Bytes.constData(), size_t(Bytes.size()))) << Path.toStdString();
    if (IsView) {
      pugi::xml_node Controls = Doc.child("Vantaro").child("View").child("Controls");
      if (!Controls)
        Controls = Doc.child("Vantaro").child("View").append_child("Controls");
      // Nothing but controls a frame takes inside a frame.
      const bool IsFrame = Bytes.contains("<IsFrame>1</IsFrame>");
      for (int I = R.Below(7); I > 0; --I)
        AddControl(Controls, 0, IsFrame);
      for (pugi::xml_node Control : Controls.children("Control"))
        Vary(Control);
    } else {
      // The build number stays: a compile adds one when it is set.
      Doc.child("Vantaro").child("App").remove_child("AutoBuildNumber");
      // Platform projects take most of a compile and hold none of the views.
      for (const pugi::xpath_node& Found : Doc.select_nodes("//CreateConfig"))
        Found.node().text().set("0");
    }
    TScribe Scribe(R, P.Done);
    WriteBytes(Path, Scribe.Document(Doc));
    P.Done.append(QStringLiteral("%1 values in pieces and %2 with blanks around in %3")
                    .arg(Scribe.Pieces)
                    .arg(Scribe.Padded)
                    .arg(QFileInfo(Path).fileName()));
  }

  void AddControl(pugi::xml_node Controls, int Depth, bool IsFrame)
  {
    const QList<QByteArray>& Elements = ControlElements();
    if (Depth < 3 && R.Chance(15)) {
      pugi::xml_node Box = Controls.append_child("Control");
      Box.append_attribute("Role").set_value(Role::Container);
      Box.append_child("Name").text().set(NewName().constData());
      Bounds(Box);
      pugi::xml_node Inside = Box.append_child("Controls");
      for (int I = 1 + R.Below(3); I > 0; --I)
        AddControl(Inside, Depth + 1, IsFrame);
      P.Done.append(QStringLiteral("container at depth %1").arg(Depth));
      return;
    }
    pugi::xml_document Doc;
    const QByteArray& Xml = R.Pick(Elements);
    Doc.load_buffer(Xml.constData(), size_t(Xml.size()));
    const int ControlRole = Doc.document_element().attribute("Role").as_int();
    if ((Depth > 0 && (Vantaro::Shared::TControlTypes::IsNonVisualControl(ControlRole) ||
                       ControlRole == Role::Comment)) ||
        (IsFrame && Vantaro::Shared::TControlTypes::IsNonInsideFrameControl(ControlRole)))
      return;
    pugi::xml_node Control = Controls.append_copy(Doc.document_element());
    Rename(Control);
  }

  QByteArray NewName() { return "g" + QByteArray::number(++FNames); }

  void Bounds(pugi::xml_node Control)
  {
    Control.append_child("Top").text().set(R.Below(600));
    Control.append_child("Left").text().set(R.Below(300));
    Control.append_child("Width").text().set(20 + R.Below(300));
    Control.append_child("Height").text().set(20 + R.Below(200));
  }

  void Rename(pugi::xml_node Control)
  {
    pugi::xml_node Name = Control.child("Name");
    if (!Name)
      Name = Control.prepend_child("Name");
    Name.text().set(NewName().constData());
    for (pugi::xml_node Child : Control.child("Controls").children("Control"))
      Rename(Child);
  }

  // What a hand or another program may leave in a control of the file.
  void Vary(pugi::xml_node Control)
  {
    for (pugi::xml_node Child : Control.child("Controls").children("Control"))
      Vary(Child);
    const QByteArray Name = Control.child_value("Name");
    for (const char* Word : {"Text", "Title", "Placeholder", "Caption"})
      if (pugi::xml_node Value = Control.child(Word); Value && R.Chance(40)) {
        while (Value.first_child())
          Value.remove_child(Value.first_child());
        Value.append_child(R.Chance(60) ? pugi::node_cdata : pugi::node_pcdata).set_value(R.Pick(Words).constData());
      }
    switch (R.Below(14)) {
    case 0:
      Control.append_child("Future").append_child(pugi::node_cdata).set_value("a value of a later version");
      P.Done.append(QStringLiteral("an element no class reads in ") + QString::fromUtf8(Name));
      break;
    case 1:
      if (pugi::xml_node First = Control.child("Top"))
        Control.insert_copy_after(First, First);
      P.Done.append(QStringLiteral("a value given twice in ") + QString::fromUtf8(Name));
      break;
    case 2: {
      static const QList<QByteArray> Forms = {" %1 ", "0%1", "\t%1\r\n"};
      const QByteArray Role = Control.attribute("Role").value();
      Control.attribute("Role").set_value(QString::fromUtf8(R.Pick(Forms)).arg(QString::fromUtf8(Role)).toUtf8().constData());
      P.Done.append(QStringLiteral("role written with blanks or zeros in ") + QString::fromUtf8(Name));
      break;
    }
    case 3:
      if (!FRefused) {
        FRefused = true;
        // Refused by the compiler: the compile fails alike before and after.
        Control.attribute("Role").set_value(R.Chance(50) ? "424242" : "20000");
        Control.append_child("ID").text().set("0123456789ab0123456789ab");
        P.Done.append(QStringLiteral("a role no class has or a plug-in not installed in ") + QString::fromUtf8(Name));
      }
      break;
    case 4:
      Control.append_child(pugi::node_comment).set_value(" kept ");
      break;
    case 5: {
      // Texts the app cannot show: a language it does not list, a key the
      // class does not have. The compiler takes every key of a listed one.
      pugi::xml_node Languages = Control.child("Languages");
      if (!Languages)
        Languages = Control.append_child("Languages");
      pugi::xml_node Language = Languages.append_child("Language");
      Language.append_attribute("Code").set_value("xx");
      Language.append_child("text").append_child(pugi::node_cdata).set_value("\"later\"");
      Language.append_child("future").append_child(pugi::node_cdata).set_value("[\"a\", \"b\"]");
      P.Done.append(QStringLiteral("texts in a language the app does not list in ") + QString::fromUtf8(Name));
      break;
    }
    default:
      break;
    }
  }

  TProject& P;
  TGeneratorRandom R;
  int FNames = 0;
  bool FRefused;
};

// ---- What a save keeps -------------------------------------------------------------
//
// A save may write a file in another form than it was read, but only in the
// ways every reader takes alike. The rules, each with why it is harmless:
//
//  - Layout: the declaration, the byte-order mark, blanks and line breaks
//    between elements. Readers ignore the layout.
//  - Order: elements of different names may change places. Every reader
//    finds a value by its element's name; elements of one name (Control,
//    Language, Function) keep their order.
//  - Pieces: a value written in text and CDATA pieces may come back in one.
//    Every reader joins a value's pieces.
//  - Blanks at both ends of a value: text values are read trimmed.
//  - A role written with blanks or zeros comes back as its number: the role
//    is read as a number.
//  - Defaults: an element left out, or added, whose value reads as the
//    element's absence. Proven through the model itself: the file read with
//    the element and without it are saved alike, while another value of it
//    is saved otherwise (the element is read, not merely dropped).
//  - Comments: kept, each by its text at its place (the element that
//    holds it, the element it stands before); one inside a value comes back
//    just before the value's element (inside, it would split a value
//    written in one piece), one before an element the save leaves out at
//    the end of the element that held it. A "--" or a final "-", which XML
//    does not allow in a comment, may gain a blank (WellFormedComment).
//  - An element holding nothing, left out or added, when the model saves
//    the file alike with and without it: it holds no value to lose.
//
// Anything else the first save changed is a loss: a value the user set, a
// translation, an element no class reads, a comment.

// Saves a file's text as the model reads and writes it; the default rule's
// proof. Empty when the model refuses the text.
using TModelSave = std::function<QByteArray(const QByteArray& Text)>;

struct TStep
{
  QByteArray Name;
  int Index = 0; // among the siblings of that name
};

using TPath = QList<TStep>;

QString PathText(const TPath& Path)
{
  QStringList Steps;
  for (const TStep& Step : Path)
    Steps.append(QString::fromUtf8(Step.Name) + (Step.Index ? QStringLiteral("[%1]").arg(Step.Index + 1) : QString()));
  return Steps.join(QLatin1Char('/'));
}

pugi::xml_node NodeAt(pugi::xml_node Root, const TPath& Path)
{
  pugi::xml_node Node = Root;
  for (const TStep& Step : Path) {
    Node = Node.child(Step.Name.constData());
    for (int I = 0; Node && I < Step.Index; ++I)
      Node = Node.next_sibling(Step.Name.constData());
    if (!Node)
      return Node;
  }
  return Node;
}

bool HasElements(const pugi::xml_node& Element)
{
  return Element.find_child([](const pugi::xml_node& Child) { return Child.type() == pugi::node_element; });
}

// A value's character data, its pieces joined, comments skipped.
QByteArray Data(const pugi::xml_node& Element)
{
  QByteArray Out;
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling())
    if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
      Out += Child.value();
  return Out;
}

QByteArray Trimmed(const QByteArray& Text)
{
  qsizetype From = 0;
  qsizetype To = Text.size();
  while (From < To && IsBlank(Text.at(From)))
    ++From;
  while (To > From && IsBlank(Text.at(To - 1)))
    --To;
  return Text.mid(From, To - From);
}

// A comment as a writer makes it well-formed: XML allows no "--" in a
// comment and no "-" at its end, so the project file's writer puts a blank
// after such a dash. A strict reader refuses the comment as read; the
// blank changes no reader's value.
QString WellFormedComment(QString Text)
{
  while (Text.contains(QStringLiteral("--")))
    Text.replace(QStringLiteral("--"), QStringLiteral("- -"));
  if (Text.endsWith(QLatin1Char('-')))
    Text += QLatin1Char(' ');
  return Text;
}

// A comment at its place: the element that holds it and the element it
// stands before (none: at the holder's end). One inside a value stands
// before the value's element.
struct TCommentPlace
{
  TPath Holder;
  QByteArray Before;
  int BeforeIndex = 0;
  QString Text;

  QString Describe() const
  {
    const QString Where = Holder.isEmpty() ? QStringLiteral("the document") : PathText(Holder);
    return Where + (Before.isEmpty() ? QStringLiteral(", at its end") : QStringLiteral(", before ") + PathText({{Before, BeforeIndex}})) +
           QStringLiteral(": \"") + Text + QLatin1Char('"');
  }
};

int IndexAmongName(const pugi::xml_node& Element)
{
  int Index = 0;
  for (pugi::xml_node Sibling = Element.previous_sibling(Element.name()); Sibling;
       Sibling = Sibling.previous_sibling(Element.name()))
    ++Index;
  return Index;
}

void CollectComments(const pugi::xml_node& Node, TPath& Path, QList<TCommentPlace>& Comments)
{
  const bool InsideValue = Node.type() == pugi::node_element && !HasElements(Node);
  for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling()) {
    if (Child.type() == pugi::node_element) {
      Path.append({QByteArray(Child.name()), IndexAmongName(Child)});
      CollectComments(Child, Path, Comments);
      Path.removeLast();
      continue;
    }
    if (Child.type() != pugi::node_comment)
      continue;
    TCommentPlace Comment{Path, QByteArray(), 0, WellFormedComment(QString::fromUtf8(Child.value()))};
    if (InsideValue) {
      Comment.Before = Path.constLast().Name;
      Comment.BeforeIndex = Path.constLast().Index;
      Comment.Holder.removeLast();
    } else {
      for (pugi::xml_node Next = Child.next_sibling(); Next; Next = Next.next_sibling())
        if (Next.type() == pugi::node_element) {
          Comment.Before = Next.name();
          Comment.BeforeIndex = IndexAmongName(Next);
          break;
        }
    }
    Comments.append(Comment);
  }
}

// The comments below Node by their places, sorted; Saved given, each at the
// place a save of it keeps: where it was read when the saved file holds
// that element and the one it stood before, else at the end of the deepest
// element of its path that the saved file holds with elements inside.
QStringList CommentPlaces(const pugi::xml_node& Node, const pugi::xml_document* Saved = nullptr)
{
  QList<TCommentPlace> Comments;
  TPath Path;
  CollectComments(Node, Path, Comments);
  QStringList Places;
  for (TCommentPlace& Comment : Comments) {
    if (Saved) {
      pugi::xml_node Holder = *Saved;
      TPath Kept;
      for (const TStep& Step : Comment.Holder) {
        const pugi::xml_node Next = NodeAt(Holder, {Step});
        if (!Next || !HasElements(Next))
          break;
        Holder = Next;
        Kept.append(Step);
      }
      if (Kept.size() < Comment.Holder.size() ||
          (!Comment.Before.isEmpty() && !NodeAt(Holder, {{Comment.Before, Comment.BeforeIndex}}))) {
        Comment.Holder = Kept;
        Comment.Before.clear();
        Comment.BeforeIndex = 0;
      }
    }
    Places.append(Comment.Describe());
  }
  Places.sort();
  return Places;
}

constexpr unsigned int WithComments = pugi::parse_default | pugi::parse_comments;

void DropComments(pugi::xml_node Node)
{
  for (pugi::xml_node Child = Node.first_child(); Child;) {
    const pugi::xml_node Next = Child.next_sibling();
    if (Child.type() == pugi::node_comment)
      Node.remove_child(Child);
    else
      DropComments(Child);
    Child = Next;
  }
}

class TKeptCheck
{
public:
  TKeptCheck(const QByteArray& ReadText, const TModelSave& ModelSave) : FReadText(ReadText), FModelSave(ModelSave)
  {
    FRead.load_buffer(ReadText.constData(), size_t(ReadText.size()), WithComments);
  }

  // Empty when Saved holds what was read, modulo the rules above.
  QString Loss(const QByteArray& SavedText)
  {
    pugi::xml_document Saved;
    if (!Saved.load_buffer(SavedText.constData(), size_t(SavedText.size()), WithComments))
      return QStringLiteral("the saved file does not parse");
    // Each comment by its text and its place: a comment kept, but moved to
    // another element or before another one, is lost where it was.
    const QStringList ReadComments = CommentPlaces(FRead, &Saved);
    const QStringList SavedComments = CommentPlaces(Saved);
    if (ReadComments != SavedComments)
      return QStringLiteral("comments read\n    %1\n  saved\n    %2")
        .arg(ReadComments.join(QStringLiteral("\n    ")), SavedComments.join(QStringLiteral("\n    ")));
    return Compare(FRead.document_element(), Saved.document_element(),
                   {{QByteArray(FRead.document_element().name()), 0}});
  }

private:
  QString Compare(const pugi::xml_node& Read, const pugi::xml_node& Saved, const TPath& Path)
  {
    const QString Where = PathText(Path);
    for (pugi::xml_attribute A = Read.first_attribute(); A; A = A.next_attribute()) {
      const QByteArray Value = A.value();
      const QByteArray Kept = Saved.attribute(A.name()).value();
      const bool IsRole = qstrcmp(A.name(), "Role") == 0;
      if (!Saved.attribute(A.name()) ||
          (Kept != Value && Kept != Trimmed(Value) && !(IsRole && Kept.toLongLong() == Trimmed(Value).toLongLong())))
        return Where + QStringLiteral(": the attribute %1=\"%2\" was saved as \"%3\"")
                         .arg(QString::fromUtf8(A.name()), QString::fromUtf8(Value), QString::fromUtf8(Kept));
    }
    for (pugi::xml_attribute A = Saved.first_attribute(); A; A = A.next_attribute())
      if (!Read.attribute(A.name()))
        return Where + QStringLiteral(": the attribute %1 was added").arg(QString::fromUtf8(A.name()));
    if (!HasElements(Read) && !HasElements(Saved)) {
      const QByteArray Value = Data(Read);
      const QByteArray Kept = Data(Saved);
      if (Trimmed(Kept) != Trimmed(Value))
        return Where + QStringLiteral(": \"%1\" was saved as \"%2\"").arg(QString::fromUtf8(Value), QString::fromUtf8(Kept));
      return QString();
    }
    QList<QByteArray> Names;
    for (const pugi::xml_node& Parent : {Read, Saved})
      for (pugi::xml_node Child = Parent.first_child(); Child; Child = Child.next_sibling())
        if (Child.type() == pugi::node_element && !Names.contains(QByteArray(Child.name())))
          Names.append(QByteArray(Child.name()));
    for (const QByteArray& Name : Names) {
      const auto Count = [&Name](const pugi::xml_node& Parent) {
        int N = 0;
        for (pugi::xml_node Child = Parent.child(Name.constData()); Child; Child = Child.next_sibling(Name.constData()))
          ++N;
        return N;
      };
      const int InRead = Count(Read);
      const int InSaved = Count(Saved);
      if (InRead == InSaved) {
        pugi::xml_node A = Read.child(Name.constData());
        pugi::xml_node B = Saved.child(Name.constData());
        for (int I = 0; A; ++I, A = A.next_sibling(Name.constData()), B = B.next_sibling(Name.constData()))
          if (const QString Loss = Compare(A, B, TPath(Path) << TStep{Name, I}); !Loss.isEmpty())
            return Loss;
        continue;
      }
      // One value left out or added: harmless only when it reads as absent.
      const pugi::xml_node Only = InRead == 1 && InSaved == 0 ? Read.child(Name.constData())
                                  : InRead == 0 && InSaved == 1 ? Saved.child(Name.constData())
                                                                : pugi::xml_node();
      if (!Only || HasElements(Only) || !ReadsAsAbsent(Path, Name, Only))
        return Where + QStringLiteral(": %1 \"%2\" read %3 times, saved %4 times")
                         .arg(QString::fromUtf8(Name), QString::fromUtf8(Only ? Data(Only) : QByteArray()))
                         .arg(InRead)
                         .arg(InSaved);
    }
    return QString();
  }

  // The read text with the element Name below Path set to Value (removed
  // when Value is null), as the model saves it.
  QByteArray SavedWith(const TPath& Path, const QByteArray& Name, const pugi::xml_node* Value, bool AsSection)
  {
    pugi::xml_document Doc;
    Doc.reset(FRead);
    // Without comments: the model keeps them by the elements they stand
    // before, which this proof adds and removes.
    DropComments(Doc);
    pugi::xml_node Parent = NodeAt(Doc, Path);
    pugi::xml_node Element = Parent.child(Name.constData());
    if (!Value) {
      Parent.remove_child(Element);
    } else {
      if (!Element)
        Element = Parent.append_child(Name.constData());
      while (Element.first_child())
        Element.remove_child(Element.first_child());
      Element.append_child(AsSection ? pugi::node_cdata : pugi::node_pcdata).set_value(Value->value());
    }
    return FModelSave(RawXml(Doc));
  }

  bool ReadsAsAbsent(const TPath& Path, const QByteArray& Name, const pugi::xml_node& Only)
  {
    const QByteArray Absent = SavedWith(Path, Name, nullptr, false);
    pugi::xml_document Value;
    Value.append_child(pugi::node_pcdata).set_value(Data(Only).constData());
    const bool AsSection = Only.find_child([](const pugi::xml_node& C) { return C.type() == pugi::node_cdata; });
    const pugi::xml_node Same = Value.first_child();
    if (Absent.isEmpty() || SavedWith(Path, Name, &Same, AsSection) != Absent)
      return false;
    // An element holding nothing has no value to lose (an empty list the
    // class always writes, an empty value left out).
    if (!Only.first_child())
      return true;
    for (const char* Probe : {"1", "0", "7", "x"}) {
      pugi::xml_document Other;
      Other.append_child(pugi::node_pcdata).set_value(Probe);
      const pugi::xml_node Changed = Other.first_child();
      for (const bool Section : {false, true})
        if (SavedWith(Path, Name, &Changed, Section) != Absent)
          return true;
    }
    return false;
  }

  QByteArray FReadText;
  pugi::xml_document FRead;
  TModelSave FModelSave;
};

// ---- The round ---------------------------------------------------------------------

struct TCompiled
{
  bool Success = false;
  QStringList Errors;
  QMap<QString, QByteArray> Files;
};

TCompiled CompileProject(const QString& Dir)
{
  QDir(Dir + QStringLiteral("/__cache")).removeRecursively();
  const QString Output = Dir + QStringLiteral("/compiled");
  QDir(Output).removeRecursively();
  TCompiled Result;
  Vantaro::Shared::TCompilerModule Compiler;
  Compiler.OnCompilerError = [&](Vantaro::Shared::TCompilerModule*, const QString& Msg) { Result.Errors.append(Msg); };
  Compiler.CompileFromFile(Dir + QLatin1Char('/') + ProjectFile, Output);
  Result.Success = Compiler.Success();
  Result.Files = CompiledTree(Output);
  return Result;
}

QMap<QString, QByteArray> ProjectFiles(const QString& Dir)
{
  QMap<QString, QByteArray> Files{{ProjectFile, ReadBytes(Dir + QLatin1Char('/') + ProjectFile)}};
  const QString Views = Dir + QStringLiteral("/__project/views/");
  for (const QString& Name : QDir(Views).entryList(QDir::Files | QDir::Hidden, QDir::Name))
    Files.insert(QStringLiteral("__project/views/") + Name, ReadBytes(Views + Name));
  return Files;
}

// Where two sets of files first differ, with the lines around.
QString FirstDifference(const QMap<QString, QByteArray>& Before, const QMap<QString, QByteArray>& After)
{
  for (const QString& Name : QSet<QString>(Before.keyBegin(), Before.keyEnd()) | QSet<QString>(After.keyBegin(), After.keyEnd())) {
    if (Before.value(Name) == After.value(Name))
      continue;
    if (!Before.contains(Name) || !After.contains(Name))
      return Name + (Before.contains(Name) ? QStringLiteral(" is gone") : QStringLiteral(" is new"));
    const QByteArray A = Before.value(Name);
    const QByteArray B = After.value(Name);
    qsizetype At = 0;
    while (At < A.size() && At < B.size() && A.at(At) == B.at(At))
      ++At;
    const qsizetype From = qMax<qsizetype>(0, At - 160);
    return Name + QStringLiteral(" differs at byte ") + QString::number(At) + QStringLiteral("\n    before: ") +
           QString::fromUtf8(A.mid(From, 320)) + QStringLiteral("\n    after:  ") + QString::fromUtf8(B.mid(From, 320));
  }
  return QString();
}

// Opens the project in the app model and saves every file of it. Empty
// when the save went through without a word; else what it said.
QString SaveWhole(const QString& Dir)
{
  TRecordingPrompts Prompts;
  TAppModule App;
  App.SetPrompts(&Prompts);
  if (!App.LoadFromFile(Dir + QLatin1Char('/') + ProjectFile))
    return QStringLiteral("the project did not open: ") + Prompts.Errors.join(QLatin1Char('\n'));
  for (const auto& View : App.ViewsList())
    View->IsModified = true;
  App.SetIsModified(true);
  const bool Saved = App.SaveToFile(App.FilePath());
  const QStringList Said = Prompts.Errors + Prompts.Warnings + Prompts.Questions;
  if (!Saved || !Said.isEmpty())
    return QStringLiteral("the save said: ") + Said.join(QLatin1Char('\n'));
  return QString();
}

// The view text as the model reads and saves it; empty when refused.
QByteArray ViewAsSaved(const QByteArray& Text)
{
  pugi::xml_document Doc;
  Doc.load_buffer(Text.constData(), size_t(Text.size()), WithComments);
  const pugi::xml_node View = Doc.child("Vantaro").child("View");
  const auto Set = [&View](const char* Name) { return QByteArray(View.child_value(Name)).trimmed() == "1"; };
  try {
    TViewDocument Document(QString(), 360, 640, Set("IsFrame"), Set("IsDialog"));
    Document.LoadFromBytes(Text, QStringLiteral("probe"), true);
    return Document.SaveToBytes();
  } catch (const std::exception&) {
    return QByteArray();
  }
}

// The project file text as the model reads and saves it, in a copy of the
// project as made (Made); empty when refused.
QByteArray ProjectAsSaved(const QString& Copy, const QMap<QString, QByteArray>& Made, const QByteArray& Text)
{
  if (!QFileInfo::exists(Copy))
    for (auto It = Made.constBegin(); It != Made.constEnd(); ++It) {
      QDir().mkpath(QFileInfo(Copy + QLatin1Char('/') + It.key()).absolutePath());
      WriteBytes(Copy + QLatin1Char('/') + It.key(), It.value());
    }
  WriteBytes(Copy + QLatin1Char('/') + ProjectFile, Text);
  TRecordingPrompts Prompts;
  TAppModule App;
  App.SetPrompts(&Prompts);
  if (!App.LoadFromFile(Copy + QLatin1Char('/') + ProjectFile))
    return QByteArray();
  return App.GetXml().toUtf8();
}

// Empty when every file of the first save holds what was read from it,
// modulo the normalising rules; else the first loss.
QString LostBySave(const QString& Dir, const QMap<QString, QByteArray>& Made, const QMap<QString, QByteArray>& First)
{
  const QString Copy = Dir + QStringLiteral(".probe");
  for (auto It = Made.constBegin(); It != Made.constEnd(); ++It) {
    const TModelSave ModelSave = It.key() == ProjectFile
                                   ? TModelSave([&](const QByteArray& Text) { return ProjectAsSaved(Copy, Made, Text); })
                                   : TModelSave(ViewAsSaved);
    if (const QString Loss = TKeptCheck(It.value(), ModelSave).Loss(First.value(It.key())); !Loss.isEmpty())
      return It.key() + QStringLiteral(": ") + Loss;
  }
  QDir(Copy).removeRecursively();
  return QString();
}

// Empty when the project holds the rule; else what broke it.
QString Check(const QString& Dir, int& Compiled)
{
  const TCompiled Before = CompileProject(Dir);
  Compiled += Before.Success ? 1 : 0;
  const QMap<QString, QByteArray> Made = ProjectFiles(Dir);
  if (const QString Said = SaveWhole(Dir); !Said.isEmpty())
    return QStringLiteral("first save: ") + Said;
  const QMap<QString, QByteArray> First = ProjectFiles(Dir);
  if (const QString Loss = LostBySave(Dir, Made, First); !Loss.isEmpty())
    return QStringLiteral("the first save lost what was read: ") + Loss;
  const TCompiled After = CompileProject(Dir);
  if (Before.Success != After.Success || Before.Errors != After.Errors)
    return QStringLiteral("the compile changed: before %1 \"%2\", after %3 \"%4\"")
      .arg(Before.Success ? QStringLiteral("success") : QStringLiteral("failure"), Before.Errors.join(QLatin1Char('\n')),
           After.Success ? QStringLiteral("success") : QStringLiteral("failure"), After.Errors.join(QLatin1Char('\n')));
  if (const QString Difference = FirstDifference(Before.Files, After.Files); !Difference.isEmpty())
    return QStringLiteral("the compiled app changed: ") + Difference;
  if (const QString Said = SaveWhole(Dir); !Said.isEmpty())
    return QStringLiteral("second save: ") + Said;
  if (const QString Difference = FirstDifference(First, ProjectFiles(Dir)); !Difference.isEmpty())
    return QStringLiteral("the second save wrote other bytes: ") + Difference;
  return QString();
}

quint64 EnvironmentNumber(const char* Name)
{
  return qEnvironmentVariable(Name).toULongLong();
}

TEST(SaveRoundTrip, ASaveWithNoEditChangesNeitherTheAppNorTheNextSaveGenerated)
{
  TTempHome Home;
  TStagedProgramFolder Program;
  // The user's template, themes and plug-ins, as a first start copies them.
  ASSERT_TRUE(Vantaro::Shared::TRequisitesModule().CheckRequisites());
  QTemporaryDir Work;
  std::vector<quint64> Seeds;
  if (const quint64 Only = OWN::EnvironmentNumber("VANTARO_ROUNDTRIP_PROJECT_SEED")) {
    Work.setAutoRemove(false);
    Seeds.push_back(Only);
  } else {
    for (const quint32 Round : GeneratorSeeds(OWN::DefaultSeed))
      for (int I = 0; I < OWN::ProjectsPerRound; ++I)
        Seeds.push_back(CaseSeed(Round, I));
  }
  int Index = 0;
  int Compiled = 0;
  for (const quint64 Seed : Seeds) {
    OWN::TProject Project;
    Project.Seed = Seed;
    Project.Dir = Work.path() + QStringLiteral("/p") + QString::number(++Index);
    OWN::TMaker(Project).Make();
    if (Seeds.size() == 1)
      CopyTree(Project.Dir, Project.Dir + QStringLiteral(".made"));
    const QString Broken = OWN::Check(Project.Dir, Compiled);
    EXPECT_TRUE(Broken.isEmpty()) << "project seed " << Seed << " (VANTARO_ROUNDTRIP_PROJECT_SEED=" << Seed
                                  << ", kept in " << Project.Dir.toStdString() << ")\n  done: "
                                  << Project.Done.join(QStringLiteral("\n        ")).toStdString() << "\n  "
                                  << Broken.toStdString();
    if (!Broken.isEmpty())
      Work.setAutoRemove(false);
  }
  // Most projects are apps: a round of failed compiles would prove little.
  EXPECT_GE(Compiled * 3, int(Seeds.size()) * 2) << Compiled << " of " << Seeds.size() << " projects compiled";
}

} // namespace OWN
} // namespace
