#pragma once

#include "designtime/shell/webbrowserpanel.h"
#include "designtime/widgets/helpservice.h"

#include <QJsonObject>

namespace Vantaro::Designtime {

struct TPageMessage;

// The help panel: the product help (local pages under the program's Help
// folder, per interface language) and the plug-ins' help pages, in a page
// host. F1, the Product help command and the help links of the designer,
// the code editor and the options open topics here.
//
// Page messages it answers: 10001 {"dark_theme": "1"|"0"} and 10002
// {"plugins": [{"vendor", "name", "index"}...]} (catalogue order, index =
// the plug-in's help index page). Other ids get no answer.
class TProgramHelpDockForm : public TProgramPageDockForm, public IHelpService
{
  Q_OBJECT

public:
  explicit TProgramHelpDockForm(QWidget* Parent = nullptr);
  ~TProgramHelpDockForm() override;

  // Shows the panel and opens the help page Topic ("index.html" when empty)
  // of the interface language (en-US when that folder is missing), with
  // Anchor ("" or "#...") appended.
  void ShowHelpTopic(const QString& Topic, const QString& Anchor) override;
  // Shows the panel and opens IndexPath + Anchor as given.
  void ShowAppPluginHelp(const QString& IndexPath, const QString& Anchor) override;
  // A program page as ShowHelpTopic; a plug-in page at the file address of
  // its file with the anchor.
  void ShowHelpPage(const THelpPage& Page) override;
  // Shows the panel and opens the file address of FilePath.
  void ShowAppPluginHelpFileUrl(const QString& FilePath);

  // The file address ("file:///...") of the help file path of the page (Topic or "index.html") + Anchor.
  static QString HelpTopicAddress(const QString& Topic, const QString& Anchor);
  // The result of a message; false when the id gets no answer.
  static bool AnswerFor(int ID, QJsonObject& Result);

private:
  void PageMessageReceived(const TPageMessage& Message);
};

extern TProgramHelpDockForm* ProgramHelpDockForm;

} // namespace Vantaro::Designtime
