/*
 * Builds option pages from Qt widgets: a scroll area holds one column that starts with a header
 * and takes titled groups, directly or inside tabs. A caller constructs the builder, opens a
 * group, adds rows to it and ends with Finish, which pads the column and hands over the scroll
 * area. SubPage redirects later Group calls, so the call order decides where a group lands. The
 * row helpers take their group explicitly, name the field and return it for the caller to bind.
 * The builder keeps plain pointers only; Qt parenting ties the widgets to the page.
 */
#include "designtime/panels/appoptionspage.h"

#include "designtime/widgets/colorbox.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

QString OptionText(const char* English) { return Shared::Translate(QString::fromUtf8(English)); }

namespace {
namespace OWN {

template <class TWidget>
TWidget* Named(TWidget* Widget, const char* Name, const QString& AccessibleName)
{
  Widget->setObjectName(QString::fromLatin1(Name));
  Widget->setAccessibleName(AccessibleName);
  return Widget;
}

// The cast is unchecked, so the group has to come from TOptionPage::Group, which installs a
// QFormLayout. Any other group box would be misread here.
QFormLayout* FormOf(QGroupBox* Group) { return static_cast<QFormLayout*>(Group->layout()); }

} // namespace OWN
} // namespace

TOptionPage::TOptionPage(const char* Name, const char* Header)
{
  // The scroll area gets no parent, so whoever receives it from Page or Finish has to place or
  // delete it.
  FPage = new QScrollArea();
  FPage->setObjectName(QString::fromLatin1(Name));
  FPage->setWidgetResizable(true);
  FPage->setFrameShape(QFrame::NoFrame);
  FBody = new QWidget(FPage);
  FLayout = new QVBoxLayout(FBody);
  FPage->setWidget(FBody);
  auto* header = new QLabel(OptionText(Header), FBody);
  header->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Header"));
  QFont font = header->font();
  // The header scales with the inherited font, for example from 10 to 14 points.
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  header->setFont(font);
  FLayout->addWidget(header);
}

QWidget* TOptionPage::Page() const { return FPage; }

// The tab widget is made on the first call only. Later calls first close the previous tab's column
// with a stretch, so its groups stay at the top; the last tab gets its stretch from Finish.
void TOptionPage::SubPage(const char* Caption)
{
  if (!FTabs) {
    FTabs = new QTabWidget(FBody);
    FTabs->setObjectName(FPage->objectName() + QStringLiteral("Tabs"));
    FLayout->addWidget(FTabs, 1);
  } else if (FTabLayout) {
    FTabLayout->addStretch(1);
  }
  auto* tab = new QWidget(FTabs);
  FTabLayout = new QVBoxLayout(tab);
  FTabs->addTab(tab, OptionText(Caption));
}

QGroupBox* TOptionPage::Group(const char* Caption)
{
  // Before the first SubPage call groups go into the page's own column, above the tabs added
  // later.
  QWidget* parent = FTabLayout ? FTabLayout->parentWidget() : FBody;
  auto* group = new QGroupBox(OptionText(Caption), parent);
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  (FTabLayout ? FTabLayout : FLayout)->addWidget(group);
  return group;
}

QWidget* TOptionPage::Finish()
{
  if (FTabLayout)
    FTabLayout->addStretch(1);
  else
    FLayout->addStretch(1);
  return FPage;
}

void TOptionPage::Row(QGroupBox* Group, const QString& Caption, QWidget* Field)
{
  auto* label = new QLabel(Caption, Group);
  label->setBuddy(Field);
  OWN::FormOf(Group)->addRow(label, Field);
}

QLineEdit* TOptionPage::EditRow(QGroupBox* Group, const char* Name, const char* Caption,
                                const QList<QWidget*>& Buttons)
{
  auto* edit = OWN::Named(new QLineEdit(Group), Name, OptionText(Caption));
  auto* row = new QHBoxLayout();
  row->addWidget(edit, 1);
  for (QWidget* button : Buttons)
    row->addWidget(button);
  auto* label = new QLabel(OptionText(Caption), Group);
  // A row made of a layout gives the label no field to point to, so the buddy is set by hand to
  // the edit.
  label->setBuddy(edit);
  OWN::FormOf(Group)->addRow(label, row);
  return edit;
}

QLineEdit* TOptionPage::BrowseEdit(QGroupBox* Group, const char* Name, const char* Caption, QPushButton** Browse,
                                   const QList<QWidget*>& Extra)
{
  auto* browse = new QPushButton(QStringLiteral("..."), Group);
  // "IconFilePathEdit" becomes "IconFilePathBrowseButton"; a name without "Edit" would leave
  // button and edit with the same object name.
  browse->setObjectName(QString::fromLatin1(Name).replace(QLatin1String("Edit"), QLatin1String("BrowseButton")));
  browse->setAccessibleName(Shared::Format(Shared::Translate(QStringLiteral("Browse for %s")), {OptionText(Caption)}));
  if (Browse)
    *Browse = browse;
  return EditRow(Group, Name, Caption, QList<QWidget*>{browse} + Extra);
}

void TOptionPage::Row(QGroupBox* Group, QWidget* Field) { OWN::FormOf(Group)->addRow(Field); }

QLineEdit* TOptionPage::Edit(QGroupBox* Group, const char* Name, const char* Caption)
{
  auto* edit = OWN::Named(new QLineEdit(Group), Name, OptionText(Caption));
  Row(Group, OptionText(Caption), edit);
  return edit;
}

QCheckBox* TOptionPage::Check(QGroupBox* Group, const char* Name, const char* Caption)
{
  auto* box = OWN::Named(new QCheckBox(OptionText(Caption), Group), Name, OptionText(Caption));
  Row(Group, box);
  return box;
}

QRadioButton* TOptionPage::Radio(QGroupBox* Group, const char* Name, const char* Caption)
{
  auto* radio = OWN::Named(new QRadioButton(OptionText(Caption), Group), Name, OptionText(Caption));
  Row(Group, radio);
  return radio;
}

QSpinBox* TOptionPage::Number(QGroupBox* Group, const char* Name, const char* Caption, int Minimum, int Maximum)
{
  auto* edit = OWN::Named(new QSpinBox(Group), Name, OptionText(Caption));
  edit->setRange(Minimum, Maximum);
  Row(Group, OptionText(Caption), edit);
  return edit;
}

QComboBox* TOptionPage::List(QGroupBox* Group, const char* Name, const char* Caption, const QStringList& Items)
{
  auto* box = OWN::Named(new QComboBox(Group), Name, OptionText(Caption));
  box->addItems(Items);
  Row(Group, OptionText(Caption), box);
  return box;
}

QComboBox* TOptionPage::TranslatedList(QGroupBox* Group, const char* Name, const char* Caption,
                                       const QStringList& Texts)
{
  QStringList items;
  for (const QString& text : Texts)
    items.append(Shared::Translate(text));
  return List(Group, Name, Caption, items);
}

TColorBox* TOptionPage::Color(QGroupBox* Group, const char* Name, const char* Caption)
{
  auto* box = OWN::Named(new TColorBox(OptionText(Caption), Group), Name, OptionText(Caption));
  Row(Group, OptionText(Caption), box);
  return box;
}

} // namespace Vantaro::Designtime
