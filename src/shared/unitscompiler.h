#pragma once

#include "shared/compilercache.h"
#include "shared/compilermodule.h"
#include "shared/controlscompiler.h"
#include "shared/fileidentity.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Shared {

class TCompilerModule;

// A unit's view file (__project/views/<Name>.xml) as the compile read it
// (TCompilerModule::ViewFile).
struct TViewFile
{
  QString Path;
  bool Exists = false;
  // The file's identity from the one look that finds it, and, once it is
  // parsed, as it was read (none when it changed while it was read, or in
  // the step of its clock that the look or the read began in).
  TFileIdentity Looked;
  TFileIdentity Read;
  // Whether the file was parsed (TCompilerModule::ParseViewFile): the
  // members below are its findings.
  bool Parsed = false;
  // The parser's description when the file is not well-formed XML.
  QString LoadError;
  std::shared_ptr<pugi::xml_document> Document;
  // The key of the file for the fragments made of it: its identity as
  // read once it is parsed, as looked at before; "none" for no file, and
  // empty (nothing is current) when it changed while it was read.
  QByteArray Key() const;
  // The document's View element; null when the file could not be loaded,
  // holds none or nests its elements too deeply.
  pugi::xml_node ViewNode;
  // Whether the file nests its controls more than
  // TCompilerXml::MaxContainerNesting containers deep (or its elements as
  // deep): every walk over its controls would go as deep, so it is left out
  // whole.
  TCompilerXml::TNesting Nesting = TCompilerXml::TNesting::Fits;
};

// The units of one compile: every view, frame and dialog that the compile
// writes, in list order, each with its loaded view file, and the problems
// found on the way (one message each, for the step of its kind to report).
// The first unit step collects them; the module keeps them (FUnitLists) for
// the other unit steps.
struct TUnitLists
{
  struct TUnit
  {
    QString Name;
    // Its view file; parsed unless the unit's texts are current in the
    // cache (TUnitsCompiler::ViewNodeOf parses it when they turn out not to
    // fit).
    std::shared_ptr<TViewFile> File;
    // What its texts take from the rest of the app: from the cache beside
    // them (RefsFromCache), or from the parsed file.
    TUnitRefs Refs;
    bool RefsFromCache = false;
  };
  std::vector<TUnit> Views;
  std::vector<TUnit> Frames;
  std::vector<TUnit> Dialogs;
  QStringList ViewProblems;
  QStringList FrameProblems;
  QStringList DialogProblems;
  // The frames that frame controls may show.
  TFrameViews FrameViews;
  // Every unit above, whose name no control may bear.
  TUnitNames UnitNames;
};

// What compiling one unit gives: its object text and its style texts, and,
// when it was compiled on another thread, what it reported meanwhile (for
// the run's thread to deliver in order) and the exception that ended it.
struct TUnitResult
{
  QString Script;
  // The unit's text when it was taken from the cache (FromCache), as read.
  TCachedFragment CachedScript;
  bool FromCache = false;
  TUnitStyles Styles;
  TRecordedEvents Events;
  std::exception_ptr Failure;
};

// The four unit steps of the compiler: the route table with the view names,
// the frames (plain data objects), the views (route components) and the
// dialogs (modal components with their elements in index.html). Each view,
// dialog or frame is one unit, compiled from its view file into an object
// text and two style texts, or copied from its three cache files.
//
// Units are checked before any text is written: a unit whose name could not
// stand as a constant of app.js (see TCompilerNames), whose name an earlier
// unit already took, or whose view file is missing or unreadable is reported
// (the run then ends with Success false) and left out of every list, so the
// app that is written still loads.
//
// The units of a step are compiled on all of the run's threads at once
// (TCompilerModule::ThreadCount), each into a TUnitResult that records
// what the unit reports; the step then delivers those reports and puts the
// texts in place unit by unit, in list order, checking for a cancel before
// each, so the events and the written app are those of a compile on one
// thread. A unit's compile therefore touches nothing of the module but its
// own cache files and the reports it makes through the module's services.
class TUnitsCompiler
{
public:
  explicit TUnitsCompiler(TCompilerModule& Module);

  void PrepareRoutes();
  void PrepareFrames();
  void PrepareViews();
  void PrepareDialogs();

  // The element name of a dialog's container: a hyphen before every upper
  // case letter but the first character, then A to Z in lower case
  // (MyDialog gives my-dialog, ABC gives a-b-c).
  static QString DialogNameToTagName(const QString& Name);

private:
  using TUnit = TUnitLists::TUnit;

  // The units of this compile, collected at the first call.
  const TUnitLists& Units();
  TUnitLists CollectUnits();
  // Reports the problems of one kind; the run then ends with Success false.
  void ReportProblems(const QStringList& Problems);

  void PrepareDialogsContainers(const TUnitLists& Lists);
  // Gives every picture the units' controls show its published name
  // (TPublishedPictures), before any unit is compiled.
  void NamePictures(const TUnitLists& Lists);

  enum class TUnitKind { Frame, View, Dialog };
  // Compiles Units into the texts before Placeholder, in list order; false
  // when cancelled (the placeholder then stays).
  bool CompileUnits(const std::vector<TUnit>& Units, TUnitKind Kind, const TFrameViews& Frames,
                    const QString& Placeholder);
  // Every unit compiled on the run's threads, its reports recorded; empty
  // when the run has one thread (CompileUnits then compiles each unit when
  // its turn comes, reporting as it goes).
  std::vector<TUnitResult> CompileAside(const std::vector<TUnit>& Units, TUnitKind Kind, const TFrameViews& Frames);
  void CompileUnit(const TUnit& Unit, TUnitKind Kind, const TFrameViews& Frames, TUnitResult& Result);
  // Delivers what the unit reported and puts its texts in place.
  void ApplyUnit(TUnitResult& Result, const QString& Placeholder);
  void CompileFrame(const TUnit& Unit, const TFrameViews& Frames, TUnitResult& Result);
  void CompileView(const TUnit& Unit, bool IsDialog, const TFrameViews& Frames, TUnitResult& Result);
  // The unit cache: when the unit's three files exist and still fit, takes
  // them and returns true.
  bool UseUnitCache(const TUnit& Unit, bool IsFrame, const TFrameViews& Frames, TUnitResult& Result);
  // The unit's texts and what they take from the rest of the app.
  void WriteUnitCache(const TUnit& Unit, const TUnitResult& Result, bool IsFrame);
  // Writes the unit's TUnitRefs into the cache.
  void WriteUnitRefs(const TUnit& Unit);
  // The cache file of the unit Name's TUnitRefs.
  QString RefsCachePath(const QString& Name) const;
  // Whether the cache holds Name's refs, written with the source key Key
  // (the key of its view file alone, of which the refs are made); Refs then
  // holds them.
  bool ReadCachedRefs(const QString& Name, const QByteArray& Key, TUnitRefs& Refs) const;
  // The source key of the texts of Unit: its view file's key
  // (TViewFile::Key), the app's size, which the scaled styles of its
  // controls are measured against, and the keys of the view files of the
  // frames its frame controls show, whose tags stand in its template;
  // empty when one of them changed while it was read.
  QByteArray UnitKey(const TUnit& Unit) const;
  // The unit's View element, its view file parsed first when it was not;
  // null (the problem reported) when the file can no longer be read.
  // Word: the unit's kind as the messages name it (view, frame, dialog).
  pugi::xml_node ViewNodeOf(const TUnit& Unit, const char* Word);

  void GetViewStyle(const QString& Name, const pugi::xml_node& ViewNode, bool IsDialog, TUnitStyles& Styles);
  // These four write the unit's own event code, each checked in its place;
  // the code of an event that does not parse is left out and its problem
  // added to Problems.
  void GetViewHeader(const QString& Name, const pugi::xml_node& ViewNode, QString& Html, QString& Script,
                     bool IsDialog, QStringList& Problems);
  void GetFrameHeader(const QString& Name, QString& Script);
  static QString ViewHooks(const QString& Name, const pugi::xml_node& ViewNode, QStringList& Problems);
  static QString DialogHooks(const QString& Name, const pugi::xml_node& ViewNode, QStringList& Problems);
  static QString HandlerMethods(const QString& Name, const pugi::xml_node& ViewNode, QStringList& Problems);
  // The template placed between backticks: every character that a template
  // literal would read otherwise written so that it stands for itself.
  static QString EscapeTemplate(const QString& Html);

  // T followed by P in place of the first P.
  // Units are inserted before their placeholder in list order. The texts are
  // collected and put in place once per step (FlushPlaceholder): inserting
  // each unit into the whole app.js text made a compile quadratic in the
  // number of units.
  void InsertAtPlaceholder(const QString& Placeholder, TCachedFragment Text);
  // Gives the collected texts to the first Placeholder of the app.js
  // template, followed by the placeholder itself when KeepPlaceholder (a run
  // that stops part-way). The units' code is never searched for the
  // placeholders filled after it.
  void FlushPlaceholder(const QString& Placeholder, bool KeepPlaceholder);

  TCompilerModule& M;
  // Placeholder -> the unit texts for it, in order. Kept apart, and handed
  // to app.js as they are, which copies each once when it is made: a text
  // grown by appending was copied again at every growth of its buffer.
  QHash<QString, QList<TCachedFragment>> FPendingInserts;
};

} // namespace Vantaro::Shared
