#pragma once

// Shared set-up of the environment's widget tests: a fresh HOME, the staged
// program folder, settings and a translator whose message box is scripted.
// The start-up update check is off, and the release server is a loopback
// port nobody listens on, so no test reaches the maker's server.

#include "designtime/shell/updatecheck.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "support/programfolder.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <memory>

namespace Vantaro::Tests {

// A message box that shows nothing: it records every text and answers with
// the next queued result, or with the box's default button when none is
// queued (so an unexpected question never blocks a test).
class TScriptedMessageDialog : public Shared::IMessageDialog
{
public:
  QStringList Texts;
  QList<int> Answers;

protected:
  int DoShow(const QString&, const QString& Text, Shared::TMsgDlgType, Shared::TMsgDlgButtons,
             Shared::TMsgDlgBtn DefaultButton) override
  {
    Texts.append(Text);
    return Answers.isEmpty() ? ModalResultOf(DefaultButton) : Answers.takeFirst();
  }
};

class TEnvironmentTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    FHome = std::make_unique<TTempHome>();
    Shared::TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
    Shared::ProgramConfig = new Shared::TProgramConfig(QStringList());
    Shared::ProgramConfig->Behaviour.CheckForNewReleasesAtStart = false;
    FReleaseServer = Designtime::TProgramServerUtils::ServerBaseUrl();
    Designtime::TProgramServerUtils::SetServerBaseUrl(ClosedLoopbackUrl());
    Shared::I18nModule = new Shared::TI18nModule();
    auto dialog = std::make_unique<TScriptedMessageDialog>();
    Dialog = dialog.get();
    Shared::I18nModule->SetMessageDlg(std::move(dialog));
  }

  void TearDown() override
  {
    delete Shared::I18nModule;
    Shared::I18nModule = nullptr;
    delete Shared::ProgramConfig;
    Shared::ProgramConfig = nullptr;
    Designtime::TProgramServerUtils::SetServerBaseUrl(FReleaseServer);
    Shared::TProgramPaths::SetProgramFolderOverride(QString());
    FHome.reset();
  }

  // A copy of the example project in the temporary HOME; returns its
  // project file.
  QString CopyExample(const QString& FolderName = QStringLiteral("Hello"))
  {
    const QString target = FHome->Path() + QStringLiteral("/Projects/") + FolderName;
    EXPECT_TRUE(Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"), target));
    return target + QStringLiteral("/Hello.kov");
  }

  QString HomePath() const { return FHome->Path(); }
  QString UserConfigDir() const { return FHome->UserFolder() + QStringLiteral("Config/"); }

  // An address on this machine where a connection is refused at once.
  static QUrl ClosedLoopbackUrl()
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/release/").arg(probe.serverPort()));
  }

  TScriptedMessageDialog* Dialog = nullptr;

private:
  std::unique_ptr<TTempHome> FHome;
  QUrl FReleaseServer;
};

} // namespace Vantaro::Tests
