#pragma once

// A help service that records what it is asked to show instead of showing
// it, registered for as long as it lives.

#include "designtime/project/helprouting.h"
#include "designtime/widgets/helpservice.h"

#include <QList>
#include <QString>

namespace Vantaro::Tests {

class TRecordedHelp : public Designtime::IHelpService
{
public:
  TRecordedHelp() { Designtime::SetHelpService(this); }
  ~TRecordedHelp() override { Designtime::WithdrawHelpService(this); }

  void ShowHelpTopic(const QString& Topic, const QString& Anchor) override
  {
    Pages.append(Designtime::THelpRouting::ProgramHelpPage(Topic, Anchor));
  }
  void ShowAppPluginHelp(const QString& IndexPath, const QString& Anchor) override
  {
    Designtime::THelpPage Page;
    Page.Kind = Designtime::THelpPage::TKind::Plugin;
    Page.FilePath = IndexPath;
    Page.Anchor = Anchor;
    Pages.append(Page);
  }
  void ShowHelpPage(const Designtime::THelpPage& Page) override { Pages.append(Page); }

  QList<Designtime::THelpPage> Pages;
};

} // namespace Vantaro::Tests
