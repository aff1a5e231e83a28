#pragma once

#include "designtime/shell/webbrowserpanel.h"

#include <QJsonObject>

namespace Vantaro::Designtime {

struct TPageMessage;

// The welcome page panel. The page (Welcome/<GUI.Language>/index.html, en-US
// when missing) asks its host through page messages:
//  10001 -> {"version", "dark_theme": "1"|"0", "exec_count": "<n>"}
//  10002 -> {"recent": [{"path", "name", "exists"}...], "favorites": [...]}
//           (the settings' recent and favourite projects)
//  10003 with data {"path"} -> opens that project (OnOpenProject); only a
//           path of those two lists is accepted, so a page cannot make the
//           program open an arbitrary file. Answers {"opened": true|false}.
class TProgramWelcomeDockForm : public TProgramPageDockForm
{
  Q_OBJECT

public:
  explicit TProgramWelcomeDockForm(QWidget* Parent = nullptr);
  ~TProgramWelcomeDockForm() override;

  // Opens the welcome page (the path is computed anew, so a changed
  // interface language takes effect).
  void LoadWelcome();
  void DoLoadWelcome();

  // The result of a message; false when the id gets no answer.
  bool AnswerFor(int ID, const QJsonValue& Data, QJsonObject& Result);

  std::function<void(TProgramWelcomeDockForm* Sender, const QString& FilePath)> OnOpenProject;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void PageMessageReceived(const TPageMessage& Message);
  bool FFirstActivation = true;
};

extern TProgramWelcomeDockForm* ProgramWelcomeDockForm;

} // namespace Vantaro::Designtime
