/*
 * Builds numbered names for new controls and words the message for a name that is no identifier.
 * GetNewNameByRole maps a role to one of the typed getters, and each getter hands its base word
 * and its counter to GetNewName, where the search runs. The names to avoid come from the
 * FNamesSource callback, the naming rule from Shared::TCompilerNames. Apart from raising a counter
 * nothing is changed here: a returned name counts as taken only once the callback lists it.
 */
#include "designtime/controls/controlnames.h"

#include "shared/compilernames.h"
#include "shared/controltypes.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

namespace Vantaro::Designtime {

namespace Role = Shared::ControlRole;

// The callback is kept and run later, so whatever it captures must stay alive until it is replaced
// or this object goes. An empty callback is allowed and means that no names are in use.
TControlNames::TControlNames(TNamesSource NamesSource) : FNamesSource(std::move(NamesSource)) {}

// Does not test Name itself; the caller has already found it invalid.
QString TControlNames::InvalidNameMessage(const QString& Name)
{
  // The text is translated with its %s still in place and filled in afterwards, so the lookup key
  // is the same for every name.
  return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" is not a valid identifier.")), {Name});
}

// Counter is the caller's field, taken by reference so that the search position outlasts the call.
// With Counter at 0 and "Button1" and "button2" in use, the base word "button" gives "button3" and
// leaves Counter at 3; the next call starts at "button4".
QString TControlNames::GetNewName(const QString& BaseWord, qint32& Counter)
{
  // Collected once, before the search.
  const QStringList Names = FNamesSource ? FNamesSource() : QStringList();
  QString Candidate;
  // A number never makes a refused word acceptable when the word itself is
  // what the compiler refuses (a leading '$' or '_' of a plug-in's insert
  // name): then only the names taken are passed over, or this never ends.
  const bool Checked = Shared::TCompilerNames::ControlNameProblem(BaseWord + QStringLiteral("1")).isEmpty();
  // The body runs before the first test, so even a free name costs a new number and two calls in a
  // row never return the same one.
  do {
    ++Counter;
    Candidate = BaseWord + QString::number(Counter);
  } while (Names.contains(Candidate, Qt::CaseInsensitive) ||
           (Checked && !Shared::TCompilerNames::ControlNameProblem(Candidate).isEmpty()));
  // With Checked false this name is merely unused; ControlNameProblem may still refuse it.
  return Candidate;
}

// The fixed base words from here on all differ and hold no digits, so two of these getters cannot
// produce the same name although their counters know nothing of each other.
QString TControlNames::GetNewHtmlName() { return GetNewName(QStringLiteral("html"), FHtmlCount); }
QString TControlNames::GetNewHttpClientName() { return GetNewName(QStringLiteral("http"), FHttpClientCount); }
QString TControlNames::GetNewIFrameName() { return GetNewName(QStringLiteral("iframe"), FIFrameCount); }
QString TControlNames::GetNewImageName() { return GetNewName(QStringLiteral("image"), FImageCount); }
QString TControlNames::GetNewImagePushName() { return GetNewName(QStringLiteral("imgpush"), FImagePushCount); }
QString TControlNames::GetNewLabelName() { return GetNewName(QStringLiteral("label"), FLabelCount); }
QString TControlNames::GetNewNavbarName() { return GetNewName(QStringLiteral("navbar"), FNavbarCount); }
QString TControlNames::GetNewFigureName() { return GetNewName(QStringLiteral("figure"), FFigureCount); }
QString TControlNames::GetNewContainerName() { return GetNewName(QStringLiteral("container"), FContainerCount); }
QString TControlNames::GetNewFileInputName() { return GetNewName(QStringLiteral("file"), FFileInputCount); }
QString TControlNames::GetNewFrameName() { return GetNewName(QStringLiteral("frame"), FFrameCount); }
QString TControlNames::GetNewProgressName() { return GetNewName(QStringLiteral("progress"), FProgressCount); }
QString TControlNames::GetNewPushButtonName() { return GetNewName(QStringLiteral("button"), FPushButtonCount); }
QString TControlNames::GetNewRadioInputName() { return GetNewName(QStringLiteral("radio"), FRadioInputCount); }
QString TControlNames::GetNewRangeInputName() { return GetNewName(QStringLiteral("range"), FRangeInputCount); }
QString TControlNames::GetNewTimerName() { return GetNewName(QStringLiteral("timer"), FTimerCount); }
QString TControlNames::GetNewWebsocketName() { return GetNewName(QStringLiteral("websocket"), FWebsocketInputCount); }
QString TControlNames::GetNewSelectInputName() { return GetNewName(QStringLiteral("select"), FSelectInputCount); }
QString TControlNames::GetNewSwitchInputName() { return GetNewName(QStringLiteral("switch"), FSwitchInputCount); }
QString TControlNames::GetNewVideoPlayerName() { return GetNewName(QStringLiteral("video"), FVideoPlayerCount); }
QString TControlNames::GetNewAudioPlayerName() { return GetNewName(QStringLiteral("audio"), FAudioPlayerCount); }
QString TControlNames::GetNewCarouselName() { return GetNewName(QStringLiteral("carousel"), FCarouselCount); }
QString TControlNames::GetNewCheckboxInputName() { return GetNewName(QStringLiteral("checkbox"), FCheckboxInputCount); }
QString TControlNames::GetNewTableName() { return GetNewName(QStringLiteral("table"), FTableCount); }
QString TControlNames::GetNewTextareaInputName() { return GetNewName(QStringLiteral("textarea"), FTextareaInputCount); }
QString TControlNames::GetNewTextInputName() { return GetNewName(QStringLiteral("input"), FTextInputCount); }
QString TControlNames::GetNewDesignerCommentName() { return GetNewName(QStringLiteral("comment"), FDesignerCommentCount); }
QString TControlNames::GetNewDropdownName() { return GetNewName(QStringLiteral("dropdown"), FDropdownCount); }
// The shared counter leaves gaps per word: "chart" and then "grid" give "chart1" and "grid2" when
// both are free. A word equal to a fixed one, such as "label", is kept apart only by the names in
// use.
QString TControlNames::GetNewPluginControlName(const QString& Name) { return GetNewName(Name, FPluginControlCount); }

QString TControlNames::GetNewNameByRole(qint32 ControlRole, const QString& InsertName)
{
  // Tested ahead of the switch because several roles count as text inputs; none of them needs a
  // case below.
  if (Shared::TControlTypes::IsTextInputControl(ControlRole))
    return GetNewTextInputName();
  switch (ControlRole) {
  case Role::Container: return GetNewContainerName();
  case Role::Frame: return GetNewFrameName();
  case Role::Html: return GetNewHtmlName();
  case Role::Progress: return GetNewProgressName();
  case Role::IFrame: return GetNewIFrameName();
  case Role::Table: return GetNewTableName();
  case Role::Image: return GetNewImageName();
  case Role::Figure: return GetNewFigureName();
  case Role::Carousel: return GetNewCarouselName();
  case Role::Label: return GetNewLabelName();
  case Role::Navbar: return GetNewNavbarName();
  case Role::VideoPlayer: return GetNewVideoPlayerName();
  case Role::AudioPlayer: return GetNewAudioPlayerName();
  case Role::Push: return GetNewPushButtonName();
  case Role::Dropdown: return GetNewDropdownName();
  case Role::ImagePush: return GetNewImagePushName();
  case Role::File: return GetNewFileInputName();
  case Role::Select:
  case Role::MultiSelect: return GetNewSelectInputName();
  case Role::Textarea: return GetNewTextareaInputName();
  case Role::Checkbox: return GetNewCheckboxInputName();
  case Role::Switch: return GetNewSwitchInputName();
  case Role::Range: return GetNewRangeInputName();
  case Role::Radio: return GetNewRadioInputName();
  case Role::Http: return GetNewHttpClientName();
  case Role::Timer: return GetNewTimerName();
  case Role::Websocket: return GetNewWebsocketName();
  case Role::Comment: return GetNewDesignerCommentName();
  // Only these two roles use InsertName; without it the candidate would be a bare number.
  case Role::PluginVisual:
  case Role::PluginNonVisual: return GetNewPluginControlName(InsertName);
  // No counter moves here, and the caller has to check for the empty name.
  default: return QString();
  }
}

} // namespace Vantaro::Designtime
