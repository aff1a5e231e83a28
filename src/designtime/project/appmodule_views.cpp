// The view documents of an app: generated names, creation, the current view,
// look-ups by name, order, removal and the bookkeeping of edits.

#include "designtime/project/appmodule.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlnames.h"
#include "designtime/project/appprompts.h"
#include "designtime/project/designobject.h"
#include "designtime/project/unitreferences.h"
#include "shared/compilernames.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace Vantaro::Designtime {

void TAppModule::NotifyViewsListChange()
{
  if (OnViewsListChange)
    OnViewsListChange(this);
}

QString TAppModule::NextGeneratedName(const QString& Word, Shared::TCompilerNames::TNameKind Kind,
                                      qint64& Counter) const
{
  // Generated names must not clash with an existing name in any letter case:
  // the compiler and the file system may not tell "View2" from "view2". Names
  // are unique across all three kinds (one views folder holds their files),
  // and a name whose file is in the views folder already is taken too: that
  // file belongs to no view of the app (another program put it there, or it
  // was kept when its view was renamed or removed), and a save would have to
  // write over it.
  QSet<QString> Taken;
  for (const auto& View : FViewsList)
    Taken.insert(View->Name().toLower());
  if (!ProjectViewsDirPath().isEmpty()) {
    const QStringList Entries = QDir(ProjectViewsDirPath())
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& Entry : Entries)
      if (Entry.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        Taken.insert(Entry.chopped(4).toLower());
  }
  QString Name;
  do {
    ++Counter;
    Name = Word + QString::number(Counter);
  } while (Taken.contains(Name.toLower()) || !Shared::TCompilerNames::NameProblem(Kind, Name).isEmpty() ||
           ControlNamedLike(Name));
  return Name;
}

QString TAppModule::GetNewViewName()
{
  return NextGeneratedName(QStringLiteral("view"), Shared::TCompilerNames::TNameKind::View, FViewsCounter);
}

QString TAppModule::GetNewFrameName()
{
  return NextGeneratedName(QStringLiteral("frame"), Shared::TCompilerNames::TNameKind::Frame, FFramesCounter);
}

QString TAppModule::GetNewDialogName()
{
  return NextGeneratedName(QStringLiteral("dialog"), Shared::TCompilerNames::TNameKind::Dialog, FDialogsCounter);
}

TViewDocument* TAppModule::AddViewDocument(const QString& Name, bool IsFrame, bool IsDialog)
{
  // A frame is a strip placed into views: it starts as wide as the app and
  // 97 pixels high; views and dialogs take the app's size.
  auto View = std::make_unique<TViewDocument>(Name, FWidth, IsFrame ? 97 : FHeight, IsFrame, IsDialog);
  View->AppModuleRef = this;
  // Its controls know their app as those of a view read from its file do:
  // a paste holds what they name against the app's documents.
  View->Controls.AppModuleRef = this;
  return FViewsList.Add(std::move(View));
}

TViewDocument* TAppModule::CreateNewView(bool IsFrame, bool IsDialog)
{
  // One kind only: a frame is never a dialog.
  if (IsFrame)
    IsDialog = false;
  // The first document of a new app leaves it unmodified.
  if (!FViewsList.IsEmpty())
    FIsModified = true;
  const QString Name = !IsFrame && !IsDialog ? GetNewViewName() : (IsFrame ? GetNewFrameName() : GetNewDialogName());
  TViewDocument* View = AddViewDocument(Name, IsFrame, IsDialog);
  // Modified until a save writes its view file.
  View->IsModified = true;
  if (OnViewAdd)
    OnViewAdd(this, View);
  FCurrentView = View;
  SetCurrentView(Name, true);
  NotifyViewsListChange();
  return View;
}

void TAppModule::SetCurrentView(const QString& Name, bool UpdateDocks)
{
  TViewDocument* View = GetViewByName(Name);
  if (!View)
    return;
  FCurrentView = View;
  if (OnCurrentViewChange)
    OnCurrentViewChange(this, View, UpdateDocks);
}

void TAppModule::SetViewModifiedState(const QString& ViewName, bool Value)
{
  TViewDocument* View = GetViewByName(ViewName);
  if (!View)
    return;
  SetIsModified(Value);
  View->IsModified = Value;
  if (Value)
    RemoveViewCache(ViewName);
}

bool TAppModule::ViewExists(const QString& Name) const
{
  return GetViewByName(Name) != nullptr;
}

TViewDocument* TAppModule::GetViewByName(const QString& Name) const
{
  for (const auto& View : FViewsList)
    if (View->Name() == Name)
      return View.get();
  return nullptr;
}

void TAppModule::GetFramesNames(QStringList& List) const
{
  List.clear();
  for (const auto& View : FViewsList)
    if (View->IsFrame())
      List.append(View->Name());
}

void TAppModule::GetFrameSize(const QString& FrameName, qint32& Width, qint32& Height) const
{
  for (const auto& View : FViewsList)
    if (View->IsFrame() && View->Name() == FrameName) {
      Width = View->FrameWidth();
      Height = View->FrameHeight();
      return;
    }
  Width = 200;
  Height = 200;
}

void TAppModule::ConfirmAndRemove(const QString& SelectedName, const char* Question)
{
  if (SelectedName.isEmpty())
    return;
  // The message box translates the pattern; the name is filled in after.
  QString Text = Shared::Format(Shared::Translate(QLatin1String(Question)), {SelectedName});
  // The controls that name the document go with it: the user reads which
  // before answering.
  if (TViewDocument* View = GetViewByName(SelectedName)) {
    const QStringList Going =
      TUnitReferences::Describe(TUnitReferences::To(*this, SelectedName, NameKindOf(TDesignObject(View))));
    if (!Going.isEmpty())
      Text += QStringLiteral("\n\n") + Shared::Format(Shared::Translate(QStringLiteral("These controls are deleted with it: %s.")),
                                               {Going.join(QStringLiteral(", "))});
  }
  if (Prompts().Confirm(Text, Shared::TMsgDlgBtn::No))
    RemoveViewByName(SelectedName);
}

void TAppModule::RemoveSelectedView(const QString& SelectedName)
{
  ConfirmAndRemove(SelectedName,
                   "Confirm you want to delete the \"%s\" app view? Be careful! This operation cannot be undo.");
}

void TAppModule::RemoveSelectedFrame(const QString& SelectedName)
{
  ConfirmAndRemove(SelectedName,
                   "Confirm you want to delete the \"%s\" app frame? Be careful! This operation cannot be undo.");
}

void TAppModule::RemoveSelectedDialog(const QString& SelectedName)
{
  ConfirmAndRemove(SelectedName,
                   "Confirm you want to delete the \"%s\" app dialog? Be careful! This operation cannot be undo.");
}

void TAppModule::RemoveViewByName(const QString& Name)
{
  int Index = -1;
  for (int I = FViewsList.Count() - 1; I >= 0; --I)
    if (FViewsList[I]->Name() == Name) {
      Index = I;
      break;
    }
  if (Index < 0)
    return;

  TViewDocument* View = FViewsList[Index];
  // The controls that name the document go first, in the same change: a
  // value naming no document fails the compile, and clearing it would
  // leave the control out of the app. Inner ones before the controls that
  // hold them (the walk is depth first).
  const QList<TUnitReference> Naming = TUnitReferences::To(*this, Name, NameKindOf(TDesignObject(View)));
  for (auto It = Naming.crbegin(); It != Naming.crend(); ++It) {
    if (It->View == View)
      continue;
    if (OnControlRemove)
      OnControlRemove(this, It->View, It->Control);
    ForSelfAndInside(It->Control, [&](TControlBase* Each) { RemoveControlCache(It->View->Name(), Each->Name()); });
    It->View->Controls.RemoveControl(It->Control);
    MarkEdited(TDesignObject(It->View));
  }
  // The environment closes the document's panel and its editors first.
  if (OnViewRemove)
    OnViewRemove(this, View);
  if (FCurrentView == View)
    FCurrentView = nullptr;
  FViewsList.Delete(Index);

  // The first plain view becomes current, as the views list shows it first.
  for (const auto& Other : FViewsList)
    if (Other->IsView()) {
      SetCurrentView(Other->Name(), true);
      break;
    }
  NotifyViewsListChange();

  FIsModified = true;
  RemoveAllViewCache(Name);

  // A saved app is saved at once (with its backup), so its project file no
  // longer lists the document; the save deletes the view file once the
  // project file no longer lists it.
  if (!FilePath().isEmpty())
    Save();
}

void TAppModule::RemoveUnusedViewFile(const QString& Name) const
{
  // Another document may carry the same name (a view file can rename its
  // view on loading); its file stays.
  if (ProjectViewsDirPath().isEmpty() || !TViewDocument::IsValidFileName(Name) || ViewExists(Name))
    return;
  const QString ViewFile = ProjectViewsDirPath() + Name + QLatin1String(".xml");
  // The old name may be another spelling of a file a document has now (a
  // view renamed in letter case on a file system that compares names
  // without case): the file system says whether the names are one file.
  for (const auto& View : FViewsList)
    if (Shared::TSysUtils::AreOneName(ViewFile, View->FilePath()))
      return;
  // A file other than the one the app read or wrote there holds work that
  // exists nowhere else: it stays, unlisted and harmless.
  const TDiskVersion Version = TFileStamps::VersionOnDisk(ViewFile);
  if (Version.Kind == TDiskVersion::TKind::File && FStamps.MayReplace(ViewFile, Version))
    QFile::remove(ViewFile);
}

Shared::TCompilerNames::TNameKind TAppModule::NameKindOf(const TDesignObject& Object)
{
  using TNameKind = Shared::TCompilerNames::TNameKind;
  const TViewDocument* View = Object.View();
  if (!View)
    return TNameKind::Control;
  return View->IsDialog() ? TNameKind::Dialog : (View->IsFrame() ? TNameKind::Frame : TNameKind::View);
}

QString TAppModule::NameProblem(const TDesignObject& Object, const QString& NewName) const
{
  // The view whose controls must not bear the name: the one the object
  // lies on, whichever view is current (a view: itself).
  const TViewDocument* View = nullptr;
  QString OldName;
  if (const TControlBase* Control = Object.Control()) {
    View = ViewOfControl(Control);
    OldName = Control->Name();
  } else if (Object.View()) {
    View = Object.View();
    OldName = View->Name();
  }
  if (NewName == OldName)
    return QString();
  // The compiler's own rules and nothing besides, so that no save ever
  // writes a name that makes it leave the view or control out of a project
  // that compiled, and every name it takes can be given here (letters of
  // any script included); a name that is no identifier at all is told so.
  if (!Shared::TCompilerNames::IsIdentifier(NewName))
    return TControlNames::InvalidNameMessage(NewName);
  const qsizetype NameMax = CacheDirPath().isEmpty() ? Shared::TCompilerNames::DefaultFileNameMax
                                                     : Shared::TCompilerNames::FileNameMax(CacheDirPath());
  const QString Refused = Shared::TCompilerNames::InvalidNameMessage(NameKindOf(Object), NewName, NameMax);
  if (!Refused.isEmpty())
    return Refused;
  // A control's cache files hold its view's name as well as its own.
  using TNameKind = Shared::TCompilerNames::TNameKind;
  if (Object.Control() && View) {
    const QString TooLong = Shared::TCompilerNames::NameLengthMessage(TNameKind::Control, NewName, NameMax, View->Name());
    if (!TooLong.isEmpty())
      return TooLong;
  } else if (View) {
    for (const TControlBase* Control : View->Controls.AllControls()) {
      const QString TooLong =
        Shared::TCompilerNames::NameLengthMessage(TNameKind::Control, Control->Name(), NameMax, NewName);
      if (!TooLong.isEmpty())
        return TooLong;
    }
  }
  // Views, frames and dialogs share one views folder and, in the generated
  // app, one name space, where a file system or a dialog's element may not
  // tell the letter case apart: a unit's name is taken in any case (the
  // unit itself may change the case of its own).
  // A control's name and a unit's are told apart as the page tells the
  // ids it finds them by.
  const TViewDocument* Taken = Object.Control() ? UnitNamedLike(NewName) : GetViewByName(NewName);
  if (!Taken && Object.View())
    for (const auto& Other : FViewsList)
      if (Other.get() != View && Other->Name().compare(NewName, Qt::CaseInsensitive) == 0)
        Taken = Other.get();
  if (Taken)
    return Shared::Format(Shared::Translate(QStringLiteral("A view with name \"%s\" already exists in the app.")),
                  {Taken->Name()});
  if (View && View->Controls.GetControlByName(NewName))
    return Shared::Format(Shared::Translate(QStringLiteral("A control with name \"%s\" already exists in the current app view.")),
                  {NewName});
  // The reverse of the view message above: a unit bears no name a control
  // of any document bears.
  if (!Object.Control() && Object.View()) {
    TViewDocument* Holder = nullptr;
    if (const TControlBase* Bearer = ControlNamedLike(NewName, &Holder))
      return Shared::Format(Shared::Translate(QStringLiteral("A control with name \"%s\" already exists in the app view "
                                                     "\"%s\".")),
                    {Bearer->Name(), Holder->Name()});
  }
  if (!Object.Control() && Object.View())
    return ViewFileNameProblem(OldName, NewName);
  return QString();
}

QString TAppModule::ViewFileNameProblem(const QString& OldName, const QString& NewName) const
{
  // As generated names do, a new name passes over every file of the views
  // folder in any letter case (the compiler and the file system may not
  // tell them apart): the file belongs to no view of the app, and a save
  // would have to write over it. The view's own file is no obstacle.
  if (ProjectViewsDirPath().isEmpty())
    return QString();
  const QString Own = OldName + QLatin1String(".xml");
  const QString Wanted = NewName + QLatin1String(".xml");
  const QStringList Entries =
    QDir(ProjectViewsDirPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& Entry : Entries)
    if (Entry != Own && Entry.compare(Wanted, Qt::CaseInsensitive) == 0)
      return Shared::Format(Shared::Translate(QStringLiteral("The file \"%s\" is already in the views folder of the app, so "
                                                     "\"%s\" cannot name a view. Choose another name.")),
                    {QString(ProjectViewsDirPath() + Entry), NewName});
  return QString();
}

QString TAppModule::AppNameProblem(const QString& NewName)
{
  if (NewName.trimmed().size() >= 3)
    return QString();
  return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" is not a valid app name.")), {NewName});
}

void TAppModule::RenameView(TViewDocument* View, const QString& NewName)
{
  if (!View || FViewsList.IndexOf(View) < 0 || View->Name() == NewName)
    return;
  const QString Problem = NameProblem(TDesignObject(View), NewName);
  if (!Problem.isEmpty())
    throw Shared::EArgumentError(Problem);
  const QString OldName = View->Name();
  const QList<TUnitReference> Naming = TUnitReferences::To(*this, OldName, NameKindOf(TDesignObject(View)));
  RemoveAllViewCache(OldName);
  View->SetName(NewName);
  // Every value that names the document takes the new name in the same
  // change (a frame control would show a frame the app no longer has); the
  // save below writes the files it changed with the project file or not at
  // all (LosesReference).
  for (const TUnitReference& Reference : Naming) {
    Reference.Property->Set(*Reference.Control, NewName);
    MarkEdited(TDesignObject(Reference.Control), Reference.Property->Name);
    if (OnReferenceChange)
      OnReferenceChange(this, Reference.Control);
  }
  // The view file is written under the new name by the next save; the
  // completion lists name the view.
  View->IsModified = true;
  FIsModified = true;
  JSEditorReuseMetadata = false;
  emit ViewRenamed(View, OldName);
  NotifyViewsListChange();
  // Saved at once, so the project file and the view files agree on the new
  // name. The old view file goes only with a project file that no longer
  // lists it: a save that writes nothing leaves both old files, which
  // still agree.
  if (!FilePath().isEmpty())
    Save();
}

bool TAppModule::MoveView(const QString& Name, int Delta)
{
  const TViewDocument* View = GetViewByName(Name);
  if (!View || (Delta != -1 && Delta != 1))
    return false;
  const auto SameKind = [View](const TViewDocument* Other) {
    return Other->IsFrame() == View->IsFrame() && Other->IsDialog() == View->IsDialog();
  };
  const int From = FViewsList.IndexOf(View);
  int To = From + Delta;
  while (To >= 0 && To < FViewsList.Count() && !SameKind(FViewsList[To]))
    To += Delta;
  if (To < 0 || To >= FViewsList.Count())
    return false;
  FViewsList.Move(From, To);
  FIsModified = true;
  NotifyViewsListChange();
  return true;
}

TViewDocument* TAppModule::UnitNamedLike(const QString& ControlName) const
{
  const QString Key = Shared::TCompilerNames::ElementIdKey(ControlName);
  for (const auto& View : FViewsList)
    if (Shared::TCompilerNames::ElementIdKey(View->Name()) == Key)
      return View.get();
  return nullptr;
}

TControlBase* TAppModule::ControlNamedLike(const QString& UnitName, TViewDocument** On) const
{
  const QString Key = Shared::TCompilerNames::ElementIdKey(UnitName);
  for (const auto& View : FViewsList) {
    TControlBase* Found = nullptr;
    View->Controls.ForEachControl([&](TControlBase* Control) {
      if (!Found && Shared::TCompilerNames::ElementIdKey(Control->Name()) == Key)
        Found = Control;
    });
    if (Found) {
      if (On)
        *On = View.get();
      return Found;
    }
  }
  return nullptr;
}

TViewDocument* TAppModule::ViewOfControl(const TControlBase* Control) const
{
  if (!Control)
    return nullptr;
  while (Control->Parent())
    Control = Control->Parent();
  const TViewControls* Holder = Control->Owner();
  for (const auto& View : FViewsList)
    if (&View->Controls == Holder)
      return View.get();
  return nullptr;
}

void TAppModule::MarkEdited(const TDesignObject& Object, const QString& PropName)
{
  TViewDocument* View = nullptr;
  switch (Object.Kind()) {
  case TDesignObject::TKind::None: return;
  case TDesignObject::TKind::App:
    if (Object.App() != this)
      return;
    break;
  case TDesignObject::TKind::View:
    View = Object.View();
    if (FViewsList.IndexOf(View) < 0)
      return;
    break;
  case TDesignObject::TKind::Control:
    View = ViewOfControl(Object.Control());
    if (!View)
      return;
    break;
  }
  SetIsModified(true);
  if (!View) {
    // Controls lay out their scaled styles in the app's size.
    if (PropName == QLatin1String("Width") || PropName == QLatin1String("Height"))
      for (const auto& Document : FViewsList)
        RemoveAllViewCache(Document->Name());
    return;
  }
  View->IsModified = true;
  if (Object.Control())
    RemoveControlCache(View->Name(), Object.Control()->Name());
  else
    RemoveViewCache(View->Name());
  if (View->IsFrame())
    RemoveAllViewsJsCache();
}

} // namespace Vantaro::Designtime
