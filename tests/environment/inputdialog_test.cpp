// The program-wide input box as a person meets it: translated, on top,
// typed into and answered with the keyboard.
#include "designtime/widgets/messagedialog.h"
#include "environment/environmenttesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
namespace OWN {

using namespace Vantaro;
using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class TInputDialogTest : public TEnvironmentTest
{
};

// Each case runs the box through the module's InputDialog() with a scripted answer queued
// beforehand, then checks the returned flag, the value and what was on screen.
TEST_F(TInputDialogTest, AsksInTheInterfaceLanguageOnTopAndAnswersWithTheKeys)
{
  ASSERT_TRUE(Shared::I18nModule->SetCurrentLanguage(QStringLiteral("es-ES")));
  Shared::I18nModule->SetInputDialog(std::make_unique<TWidgetInputDialog>());
  struct TCase
  {
    const char* Typed;
    Qt::Key Answer;
    bool Confirmed;
    const char* Value;
  };
  const TCase cases[] = {
    {"Shop & Go", Qt::Key_Return, true, "Shop & Go"},
    {"", Qt::Key_Return, true, ""},
    {"thrown away", Qt::Key_Escape, false, "start"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    QStringList seen;
    bool onTop = false;
    // Queued before Execute because a modal box keeps the caller waiting until it is closed; the
    // zero timer fires inside the box's own event loop, when it is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box)
        return;
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      seen << box->windowTitle();
      for (QPushButton* button : box->findChildren<QPushButton*>())
        seen << button->text();
      auto* edit = box->findChild<QLineEdit*>(QStringLiteral("InputEdit"));
      seen << edit->accessibleName() << edit->text();
      // The start value is selected: typing replaces it.
      QTest::keyClicks(edit, QString::fromUtf8(c.Typed));
      // With an empty Typed no key has touched the selected start value, so Backspace deletes the
      // selection and Return confirms an empty string.
      if (!*c.Typed)
        QTest::keyClick(edit, Qt::Key_Backspace);
      QTest::keyClick(edit, c.Answer);
    });
    QString value = QStringLiteral("start");
    EXPECT_EQ(Shared::I18nModule->InputDialog().Execute(QStringLiteral("Warning"), QStringLiteral("Language name"), value),
              c.Confirmed);
    // Escape leaves the caller's variable alone: "thrown away" was typed, yet value is still
    // "start".
    EXPECT_EQ(value, QString::fromUtf8(c.Value));
    EXPECT_TRUE(onTop);
    // Title, three buttons, accessible name and start text make six entries. The assert guards the
    // at() calls below, and the buttons are looked up by text, so their order does not matter.
    ASSERT_EQ(seen.size(), 6) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.at(0), QStringLiteral("Advertencia"));
    EXPECT_TRUE(seen.contains(QStringLiteral("Aceptar")) && seen.contains(QStringLiteral("Cancelar")) &&
                seen.contains(QStringLiteral("Ayuda")))
      << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.at(4), Shared::Translate(QStringLiteral("Language name")));
    EXPECT_EQ(seen.at(5), QStringLiteral("start"));
  }
}

} // namespace OWN
} // namespace
