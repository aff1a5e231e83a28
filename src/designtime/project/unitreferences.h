#pragma once

#include "shared/compilernames.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Vantaro::Designtime {

class TAppModule;
class TControlBase;
class TViewDocument;
struct TPropertyInfo;

// A value of the project that names a view, frame or dialog of the app by
// its name: a property of a control declared with a type that names a
// document (a frame control's FrameView names a frame). The compiler looks
// the name up exactly, letter case compared, among the documents of that
// kind; one it does not find fails the compile.
struct TUnitReference
{
  TViewDocument* View = nullptr;   // the document the control lies on
  TControlBase* Control = nullptr; // at any depth
  const TPropertyInfo* Property = nullptr;
  Shared::TCompilerNames::TNameKind Kind = Shared::TCompilerNames::TNameKind::Frame; // of the named document
  QString Target; // the name the value holds, never empty
};

// The one door to every name the project records of its own documents.
// Whatever renames, removes, pastes or edits such a value asks here, so a
// new property type that names a document (listed once, in the table of
// unitreferences.cpp) is found by every one of them. Names inside the
// user's own code are not references: they are the user's to change.
class TUnitReferences
{
public:
  TUnitReferences() = delete;

  using TNameKind = Shared::TCompilerNames::TNameKind;

  // True, with its Kind, when Property holds the name of a document.
  static bool NamesDocument(const TPropertyInfo& Property, TNameKind& Kind);
  // The references Control holds itself (not those of the controls inside
  // it), lying on View; empty values name nothing and are left out.
  static QList<TUnitReference> OfControl(TViewDocument* View, TControlBase* Control);
  // Every reference of every document of App, in the order of its
  // documents and of their controls, depth first.
  static QList<TUnitReference> All(const TAppModule& App);
  // The references of App that name Name as a document of Kind.
  static QList<TUnitReference> To(const TAppModule& App, const QString& Name, TNameKind Kind);
  // True when Name is the name of a document of Kind of App, as the
  // compiler finds it.
  static bool IsDocument(const TAppModule& App, const QString& Name, TNameKind Kind);

  // What a view file holds of its references, kept beside the file after
  // its controls are gone: each named document's kind and name.
  struct TTarget
  {
    TNameKind Kind;
    QString Name;
  };
  static QList<TTarget> Targets(TViewDocument& View);
  // The same of a view file's Bytes, read as the app reads a view file;
  // empty for bytes that do not read as one.
  static QList<TTarget> TargetsOfViewFile(const QByteArray& Bytes, const QString& SourceName);

  // Text, a controls text (the clipboard's form, as the undo of a deletion
  // keeps the controls it took), with every value that names the document
  // OldName of Kind naming NewName: a rename reaches the controls kept for
  // undo as it reaches the live ones, so the controls an undo brings back
  // show the document under its new name (and never another document that
  // took the old one meanwhile). Each control element is read by its own
  // class to find what it names; Text comes back as it is when nothing in
  // it names OldName, or when it does not read.
  static QString RenamedInControlsText(const QString& Text, TNameKind Kind, const QString& OldName,
                                       const QString& NewName);

  // Why Value cannot stand in Property of Control, lying on the document
  // named ViewName of App: it is empty, or no document of its kind bears
  // it. Empty when it can, or when Property names no document.
  static QString ValueProblem(const TAppModule& App, const QString& ViewName, const TControlBase& Control,
                              const TPropertyInfo& Property, const QString& Value);
  // The first problem of the values Control holds itself (ValueProblem);
  // empty when every one names a document of App.
  static QString ControlProblem(const TAppModule& App, const QString& ViewName, const TControlBase& Control);

  // "home.frame1 shows header", for the questions that name references.
  static QString Describe(const TUnitReference& Reference);
  static QStringList Describe(const QList<TUnitReference>& References);
};

} // namespace Vantaro::Designtime
