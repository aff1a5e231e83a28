#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Vantaro::Designtime {

// Fresh control names for one view designer: a base word followed by a
// number (button1, button2, label1). Each getter raises its counter until
// the name is not among the names in use on the view (letter case ignored)
// and keeps that number, so a number handed out once is never handed out
// again by this object, even after its control was deleted. Counters start
// at 0 and are never saved: a designer that has just loaded a view relies on
// the search to skip the names its file holds.
class TControlNames
{
public:
  // The names in use on the current view: the view's own name and every
  // control's, inside containers too. Asked once per call of a getter.
  using TNamesSource = std::function<QStringList()>;

  explicit TControlNames(TNamesSource NamesSource = {});

  void SetNamesSource(TNamesSource NamesSource) { FNamesSource = std::move(NamesSource); }

  QString GetNewHtmlName();
  QString GetNewHttpClientName();
  QString GetNewIFrameName();
  QString GetNewImageName();
  QString GetNewImagePushName();
  QString GetNewLabelName();
  QString GetNewNavbarName();
  QString GetNewFigureName();
  QString GetNewContainerName();
  QString GetNewFileInputName();
  QString GetNewFrameName();
  QString GetNewProgressName();
  QString GetNewPushButtonName();
  QString GetNewRadioInputName();
  QString GetNewRangeInputName();
  QString GetNewTimerName();
  QString GetNewWebsocketName();
  // Select (5002) and MultiSelect (5003): one counter.
  QString GetNewSelectInputName();
  QString GetNewSwitchInputName();
  QString GetNewVideoPlayerName();
  QString GetNewAudioPlayerName();
  QString GetNewCarouselName();
  QString GetNewCheckboxInputName();
  QString GetNewTableName();
  QString GetNewTextareaInputName();
  // All text inputs (4001-4009): one counter.
  QString GetNewTextInputName();
  QString GetNewDesignerCommentName();
  QString GetNewDropdownName();
  // Plug-in controls: Name (the component's insert name) is the base word;
  // one counter for all plug-in components together.
  QString GetNewPluginControlName(const QString& Name);

  // The getter of a role (the text inputs by their role, both plug-in roles
  // with InsertName); empty for a role without one.
  QString GetNewNameByRole(qint32 Role, const QString& InsertName = QString());

  // The naming error of a name that is no identifier of JavaScript
  // (Shared::TCompilerNames::IsIdentifier, the compiler's rule).
  static QString InvalidNameMessage(const QString& Name);

private:
  QString GetNewName(const QString& BaseWord, qint32& Counter);

  TNamesSource FNamesSource;
  qint32 FHtmlCount = 0;
  qint32 FFrameCount = 0;
  qint32 FImageCount = 0;
  qint32 FTableCount = 0;
  qint32 FIFrameCount = 0;
  qint32 FTimerCount = 0;
  qint32 FImagePushCount = 0;
  qint32 FProgressCount = 0;
  qint32 FContainerCount = 0;
  qint32 FTextInputCount = 0;
  qint32 FFileInputCount = 0;
  qint32 FPushButtonCount = 0;
  qint32 FHttpClientCount = 0;
  qint32 FSelectInputCount = 0;
  qint32 FTextareaInputCount = 0;
  qint32 FCheckboxInputCount = 0;
  qint32 FSwitchInputCount = 0;
  qint32 FRangeInputCount = 0;
  qint32 FWebsocketInputCount = 0;
  qint32 FVideoPlayerCount = 0;
  qint32 FAudioPlayerCount = 0;
  qint32 FDropdownCount = 0;
  qint32 FRadioInputCount = 0;
  qint32 FFigureCount = 0;
  qint32 FLabelCount = 0;
  qint32 FNavbarCount = 0;
  qint32 FCarouselCount = 0;
  qint32 FDesignerCommentCount = 0;
  qint32 FPluginControlCount = 0;
};

} // namespace Vantaro::Designtime
