#include "designtime/controls/controlsclipboard.h"

#include "shared/compilerxml.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlcreation.h"
#include "designtime/controls/controlsxml.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/unitreferences.h"
#include "designtime/project/viewdocument.h"
#include "designtime/project/xmlio.h"
#include "shared/controltypes.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <pugixml.hpp>

namespace Vantaro::Designtime {

namespace Role = Shared::ControlRole;
using Shared::Translate;

namespace {
namespace OWN {

class TRawWriter : public pugi::xml_writer
{
public:
  std::string Text;
  void write(const void* Data, size_t Size) override { Text.append(static_cast<const char*>(Data), Size); }
};

QString FrameRefusedMessage()
{
  return Translate(
      QStringLiteral("The Frame control can be used inside app views and app dialogs, but not in app frames."));
}

// Reads the "Control" children of List into Parent (null: the view).
// Inside is true for a container's own list, which leaves non-visual
// controls out. Throws what the factories throw.
void ReadList(const pugi::xml_node& List, TViewControls& Holder, TContainerControl* Parent, bool Inside,
              TControlNames& Names, bool IsFrame, TPasteMode Mode, TControlsClipboard::TPasteResult& Result)
{
  const bool KeepNames = Mode == TPasteMode::Undo;
  for (pugi::xml_node Element = List.child("Control"); Element; Element = Element.next_sibling("Control")) {
    // Elements of no known role are passed over in a paste from outside and
    // come back kept unread from the program's own text (AddControlFromXML),
    // as the view loader keeps them: a cut or a deletion never loses them.
    qint32 ControlRole = 0;
    const bool Known = TControlsXml::ReadRole(Element, ControlRole) && TControlCreation::FindRole(ControlRole);
    const bool NonVisual = Known && Shared::TControlTypes::IsNonVisualControl(ControlRole);
    if (Inside && NonVisual) {
      // A paste leaves a container's non-visual children out; an undo puts
      // back what the container held, as it was read.
      if (KeepNames)
        TControlCreation::AddRawControlFromXML(Element, Holder, Parent, Names);
      continue;
    }
    if (Known && ControlRole == Role::Frame && IsFrame) {
      Result.Messages.append(FrameRefusedMessage());
      continue;
    }
    TControlBase* Added = TControlCreation::AddControlFromXML(Element, Holder, NonVisual ? nullptr : Parent, Names,
                                                              TControlFactory::Default(), Mode);
    if (!Added)
      continue;
    // A control naming no document of the app (a frame control from
    // another app, or one coming back after its frame went) would make a
    // project that no longer compiles: it stays out, and the user is told.
    if (TAppModule* App = Holder.AppModuleRef)
      if (const TViewDocument* View = App->ViewOfControl(Added)) {
        const QString Problem = TUnitReferences::ControlProblem(*App, View->Name(), *Added);
        if (!Problem.isEmpty()) {
          Result.Messages.append(Problem + QLatin1Char(' ') + Translate(QStringLiteral("The control is left out.")));
          Holder.RemoveControl(Added);
          continue;
        }
      }
    if (!Inside)
      Result.Added.append(Added);
    if (auto* Container = dynamic_cast<TContainerControl*>(Added))
      ReadList(Element.child("Controls"), Holder, Container, true, Names, IsFrame, Mode, Result);
  }
}

} // namespace OWN
} // namespace

QString TControlsClipboard::GetSelectionXML(const QList<TControlBase*>& Controls, TAppModule* App)
{
  if (Controls.isEmpty())
    return QString();
  pugi::xml_document Document;
  pugi::xml_node Root = Document.append_child(RootName().toUtf8().constData());
  TControlsXml::SaveControls(Controls, Root, App);
  // The text goes to other programs too: without what XML forbids.
  TXmlIO::DropForbiddenChars(Root);
  OWN::TRawWriter Writer;
  Root.print(Writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return QString::fromStdString(Writer.Text);
}

bool TControlsClipboard::IsControlsText(const QString& Text)
{
  return Text.startsWith(QLatin1Char('<') + RootName() + QLatin1Char('>'), Qt::CaseInsensitive);
}

TControlsClipboard::TPasteResult TControlsClipboard::AddControlsFromXML(const QString& Text, TViewControls& Holder,
                                                                        TContainerControl* Target,
                                                                        TControlNames& Names, bool IsFrame,
                                                                        TPasteMode Mode)
{
  TPasteResult Result;
  if (!IsControlsText(Text))
    return Result;
  Result.Accepted = true;
  // Line ends stay as the text has them, as a view file's reader keeps them.
  pugi::xml_document Document;
  const QByteArray Bytes = Text.toUtf8();
  const pugi::xml_parse_result Parsed =
      Document.load_buffer(Bytes.constData(), size_t(Bytes.size()), pugi::parse_default & ~pugi::parse_eol,
                           pugi::encoding_utf8);
  const pugi::xml_node Root = Document.child(RootName().toUtf8().constData());
  if (!Parsed || !Root) {
    Result.Error = Shared::Format(
        Translate(QStringLiteral("The clipboard does not hold controls that can be pasted: %s")),
        {Parsed ? Translate(QStringLiteral("its root element is not \"QuorvelVantaroControls\".")) :
                  QString::fromUtf8(Parsed.description())});
    return Result;
  }
  // Each container is read one level deeper: a text nesting them past what
  // a view may hold is refused whole.
  if (Shared::TCompilerXml::NestsTooDeeply(Root)) {
    Result.Error = Shared::Format(
      Translate(QStringLiteral("The clipboard does not hold controls that can be pasted: %s")),
      {Shared::Format(Translate(QStringLiteral("more than %d containers are nested inside each other.")),
                      {Shared::TCompilerXml::MaxContainerNesting})});
    return Result;
  }
  try {
    OWN::ReadList(Root, Holder, Target, false, Names, IsFrame, Mode, Result);
  } catch (const Shared::EVantaroError& Error) {
    // All or none: what this paste added goes again.
    for (TControlBase* Added : Result.Added)
      Holder.RemoveControl(Added);
    Result.Added.clear();
    Result.Error = Error.Message();
  }
  return Result;
}

// ---- Undo ----------------------------------------------------------------------------

void TControlsUndoList::AddHistory(const QString& ItemData, TContainerControl* Parent)
{
  TUndoItem Item;
  Item.ItemData = ItemData;
  if (Parent) {
    Item.Parent = Parent;
    Item.ParentAlive = Parent->AliveToken();
    Item.ParentName = Parent->Name();
  }
  FHistory.prepend(Item);
  FCharacters += ItemData.size();
  while (FHistory.size() > 1 && (FHistory.size() > MaxEntries || FCharacters > MaxCharacters))
    FCharacters -= FHistory.takeLast().ItemData.size();
}

bool TControlsUndoList::GetUndo(TUndoItem& Item) const
{
  if (FHistory.isEmpty())
    return false;
  Item = FHistory.constFirst();
  return true;
}

void TControlsUndoList::RemoveUndo()
{
  if (!FHistory.isEmpty())
    FCharacters -= FHistory.takeFirst().ItemData.size();
}

void TControlsUndoList::RenameDocument(Shared::TCompilerNames::TNameKind Kind, const QString& OldName,
                                       const QString& NewName)
{
  for (TUndoItem& Item : FHistory) {
    const QString Renamed = TUnitReferences::RenamedInControlsText(Item.ItemData, Kind, OldName, NewName);
    FCharacters += Renamed.size() - Item.ItemData.size();
    Item.ItemData = Renamed;
  }
}

TContainerControl* TControlsUndoList::ParentOf(const TUndoItem& Item, const TViewControls& Holder)
{
  if (Item.ParentName.isEmpty())
    return nullptr;
  if (!Item.ParentAlive.expired())
    return Item.Parent;
  return dynamic_cast<TContainerControl*>(Holder.GetControlByName(Item.ParentName));
}

} // namespace Vantaro::Designtime
