#pragma once

#include <QString>

namespace Vantaro::Designtime {

struct THelpPage;

// The program help as any window sees it: the help panel registers itself
// here while it exists, so a dialog or panel opens a topic without knowing
// the main window or the panel. Without a registered panel nothing opens.
class IHelpService
{
public:
  virtual ~IHelpService() = default;
  // Shows the help panel at the help page Topic ("index.html" when empty)
  // of the interface language, with Anchor ("" or "#...") appended.
  virtual void ShowHelpTopic(const QString& Topic, const QString& Anchor) = 0;
  // Shows the help panel at a plug-in's help page IndexPath + Anchor.
  virtual void ShowAppPluginHelp(const QString& IndexPath, const QString& Anchor) = 0;
  // Shows the help panel at Page: a program page by its topic and anchor,
  // a plug-in's page by its file and anchor.
  virtual void ShowHelpPage(const THelpPage& Page) = 0;
};

// The registered help; null while none is.
IHelpService* HelpService();
// Service becomes the help of the program; null withdraws it. A panel that
// registered itself withdraws only itself (a later one may have replaced it).
void SetHelpService(IHelpService* Service);
void WithdrawHelpService(const IHelpService* Service);

// ShowHelpTopic of the registered help, when there is one: the way commands
// and tool dialogs open a topic.
void ShowProgramHelpTopic(const QString& Topic, const QString& Anchor = QString());
// ShowHelpPage of the registered help, when there is one and Page is not
// empty: the way the designer, the panels and the code editor open the page
// of an object or of a link (see THelpRouting).
void ShowProgramHelpPage(const THelpPage& Page);

} // namespace Vantaro::Designtime
