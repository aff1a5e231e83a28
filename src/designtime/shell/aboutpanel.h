#pragma once

#include "designtime/shell/webbrowserpanel.h"

#include <QJsonObject>

namespace Vantaro::Designtime {

struct TPageMessage;

// The about page panel. The page (About/<GUI.Language>/index.html, en-US when
// missing) asks its host through page messages, each with a "data" object
// (a message without one gets no answer):
//  10001 -> {"version", "release_date" (short date of the interface
//           language), "dark_theme": "1"|"0", "windows" (operating system line)}
//  10002 -> {"license": <the program's license text>}
class TProgramAboutDockForm : public TProgramPageDockForm
{
  Q_OBJECT

public:
  explicit TProgramAboutDockForm(QWidget* Parent = nullptr);
  ~TProgramAboutDockForm() override;

  void LoadAboutInfo();
  void DoLoadAboutInfo();

  // The release date in the short date form of Language, with a four-digit
  // year ("8/22/2026" for en-US).
  static QString ReleaseDateText(const QString& Language);
  // The result of a message; false when it gets no answer.
  static bool AnswerFor(int ID, const QJsonValue& Data, QJsonObject& Result);

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void PageMessageReceived(const TPageMessage& Message);
  bool FFirstActivation = true;
};

extern TProgramAboutDockForm* ProgramAboutDockForm;

} // namespace Vantaro::Designtime
