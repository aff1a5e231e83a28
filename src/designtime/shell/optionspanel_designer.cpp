// The Designer page of the program options: the light and dark colour
// schemes of the view designer, each with a live preview.
#include "designtime/shell/optionspanel.h"

#include "designtime/designer/designerpainting.h"

#include "shared/graphicutils.h"
#include "shared/i18nmodule.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The caption is decoded byte by byte as Latin-1 before the lookup, so a literal passed here must
// hold Latin-1 text; a UTF-8 character of two bytes would become two characters and make another
// key.
QString Translated(const char* English) { return Shared::Translate(QString::fromLatin1(English)); }

constexpr int MinimumGridSize = TDesignerPainting::MinimumGridSize;
// QSpinBox clamps to its range, so a stored size of 500 shows as 200, and ReadDesigner then
// returns 200.
constexpr int MaximumGridSize = 200;
constexpr int HandleSize = 6;

} // namespace OWN
} // namespace

// TDesignerPreview

TDesignerPreview::TDesignerPreview(QWidget* Parent) : QWidget(Parent), FScheme(false)
{
  // Leaves room for both samples of Setup, whose lower one ends 140 pixels from the left and 120
  // from the top.
  setMinimumSize(200, 150);
}

// Until this has run the preview has no children, and paintEvent stops after the grid: no guide
// line and no handles.
void TDesignerPreview::Setup()
{
  FSetUp = true;
  // The children themselves are what is checked, not FSetUp, so a repeated call cannot stack a
  // second pair over the first.
  if (!findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
    return;
  // Both places start at x = 20, which lets one vertical guide serve both. Their order matters
  // too: the first button created is the one paintEvent draws as the single selection.
  const QRect places[] = {QRect(20, 20, 120, 40), QRect(20, 80, 120, 40)};
  for (const QRect& place : places) {
    auto* button = new QPushButton(OWN::Translated("Sample button"), this);
    button->setObjectName(QStringLiteral("SampleButton"));
    button->setGeometry(place);
    // Keeps the samples out of keyboard focus, so tabbing through the options does not stop on
    // them.
    button->setFocusPolicy(Qt::NoFocus);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    button->show();
  }
  update();
}

void TDesignerPreview::SetScheme(const Shared::TDesignerConfig& Scheme)
{
  FScheme = Scheme;
  update();
}

// Paints from back to front: design area, view, grid, guide, handles. Qt paints the child buttons
// after their parent, so whatever falls inside a button's rectangle is covered by that button.
void TDesignerPreview::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), TColorBox::ToQColor(FScheme.DesignerColor));
  // The 8 pixels left on each side show the designer colour around the view: at 200 x 150 the view
  // is 184 x 134.
  const QRect view = rect().adjusted(8, 8, -8, -8);
  painter.fillRect(view, TColorBox::ToQColor(FScheme.ViewColor));

  TDesignerPainting::PaintGrid(painter, view, FScheme.Grid);

  const QList<QPushButton*> samples = findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (samples.isEmpty())
    return;
  // A guide line along the left edges the samples share.
  QPen guide(TColorBox::ToQColor(FScheme.GuidesColor));
  guide.setStyle(Qt::DashLine);
  painter.setPen(guide);
  // One pixel left of the buttons, where they cannot cover it: with a left edge of 20 the line
  // runs at x = 19.
  const int guideX = samples.constFirst()->geometry().left() - 1;
  painter.drawLine(guideX, view.top(), guideX, view.bottom());
  TDesignerPainting::PaintHandles(painter, samples.constFirst()->geometry(), FScheme.HandlingControl.PenColor,
                                  FScheme.HandlingControl.BrushColor, OWN::HandleSize);
  for (qsizetype i = 1; i < samples.size(); ++i)
    TDesignerPainting::PaintHandles(painter, samples.at(i)->geometry(), FScheme.HandlingControls.PenColor,
                                    FScheme.HandlingControls.BrushColor, OWN::HandleSize);
}

// The page

QWidget* TProgramOptionsDockForm::CreateDesignerPage()
{
  // Created without a parent, so the caller has to place it in a widget that takes ownership. The
  // two sheets get theirs from addTab.
  FDesignerTabs = new QTabWidget();
  FDesignerTabs->setObjectName(QStringLiteral("DesignerPage"));
  FDesignerTabs->addTab(CreateDesignerScheme(false, FLight), OWN::Translated("Light theme"));
  FDesignerTabs->addTab(CreateDesignerScheme(true, FDark), OWN::Translated("Dark theme"));
  return FDesignerTabs;
}

// Builds one sheet and stores its widgets in Controls. The connections made at the end keep the
// address of Controls, so it must live as long as they do; the members FLight and FDark do. Dark
// changes only the object names.
QWidget* TProgramOptionsDockForm::CreateDesignerScheme(bool Dark, TDesignerOptionsControls& Controls)
{
  auto* scheme = new QWidget();
  scheme->setObjectName(Dark ? QStringLiteral("DarkDesignerSheet") : QStringLiteral("DesignerSheet"));
  auto* layout = new QHBoxLayout(scheme);
  auto* options = new QVBoxLayout();
  layout->addLayout(options);
  const QString prefix = Dark ? QStringLiteral("Dark") : QString();
  // With the dark sheet "GridStyleComboBox" becomes "DarkGridStyleComboBox", which keeps the names
  // of the two sheets apart.
  const auto name = [&prefix](QWidget* Widget, const char* Name) {
    Widget->setObjectName(prefix + QString::fromLatin1(Name));
  };
  const auto group = [scheme, options](const char* Caption) {
    auto* box = new QGroupBox(OWN::Translated(Caption), scheme);
    auto* form = new QFormLayout(box);
    options->addWidget(box);
    return form;
  };
  const auto colorBox = [&](QFormLayout* Form, const char* Name, const char* Caption) {
    auto* box = new TColorBox(OWN::Translated(Caption), scheme);
    name(box, Name);
    Form->addRow(OWN::Translated(Caption), box);
    return box;
  };

  QFormLayout* general = group("General");
  Controls.DesignerColorColorBox = colorBox(general, "DesignerColorColorBox", "Designer");
  Controls.AppViewColorColorBox = colorBox(general, "AppViewColorColorBox", "App view");
  Controls.DesignerGuidesColorColorBox = colorBox(general, "DesignerGuidesColorColorBox", "Guidelines");

  QFormLayout* grid = group("Grid");
  Controls.GridColorColorBox = colorBox(grid, "GridColorColorBox", "Color");
  Controls.GridStyleComboBox = new QComboBox(scheme);
  name(Controls.GridStyleComboBox, "GridStyleComboBox");
  // The position in this list is the value stored as Grid.Style, from 0 for "Dot" to 3 for
  // "Vertical line". Reordering the items changes what saved settings mean, and a fifth item also
  // needs the upper bound in FillDesigner raised.
  Controls.GridStyleComboBox->addItems({OWN::Translated("Dot"), OWN::Translated("Line"), OWN::Translated("Horizontal line"), OWN::Translated("Vertical line")});
  grid->addRow(OWN::Translated("Style"), Controls.GridStyleComboBox);
  Controls.GridColumnSizeEdit = new QSpinBox(scheme);
  name(Controls.GridColumnSizeEdit, "GridColumnSizeEdit");
  Controls.GridRowSizeEdit = new QSpinBox(scheme);
  name(Controls.GridRowSizeEdit, "GridRowSizeEdit");
  for (QSpinBox* edit : {Controls.GridColumnSizeEdit, Controls.GridRowSizeEdit}) {
    // 1 can be typed, and is set back to 2 at once.
    edit->setRange(1, OWN::MaximumGridSize);
    // setValue emits valueChanged again from inside this handler. Typing 1 over 8 therefore runs
    // the preview update twice, but both runs read the field itself, which by then holds 2.
    connect(edit, &QSpinBox::valueChanged, edit, [edit](int Value) {
      if (Value < OWN::MinimumGridSize)
        edit->setValue(OWN::MinimumGridSize);
    });
  }
  grid->addRow(OWN::Translated("Column size"), Controls.GridColumnSizeEdit);
  grid->addRow(OWN::Translated("Row size"), Controls.GridRowSizeEdit);
  Controls.GridVisibleCheckBox = new QCheckBox(OWN::Translated("Visible grid (recommended)"), scheme);
  name(Controls.GridVisibleCheckBox, "GridVisibleCheckBox");
  Controls.GridSnapCheckBox = new QCheckBox(OWN::Translated("Snap to grid (recommended)"), scheme);
  name(Controls.GridSnapCheckBox, "GridSnapCheckBox");
  grid->addRow(Controls.GridVisibleCheckBox);
  grid->addRow(Controls.GridSnapCheckBox);

  QFormLayout* single = group("Handling control");
  Controls.HandlingControlPenColorBox = colorBox(single, "HandlingControlPenColorBox", "Pen color");
  Controls.HandlingControlBrushColorBox = colorBox(single, "HandlingControlBrushColorBox", "Brush color");
  QFormLayout* multiple = group("Handling controls");
  Controls.HandlingControlsPenColorBox = colorBox(multiple, "HandlingControlsPenColorBox", "Pen color");
  Controls.HandlingControlsBrushColorBox = colorBox(multiple, "HandlingControlsBrushColorBox", "Brush color");
  options->addStretch(1);

  auto* previewGroup = new QGroupBox(OWN::Translated("Preview"), scheme);
  auto* previewLayout = new QVBoxLayout(previewGroup);
  Controls.Preview = new TDesignerPreview(previewGroup);
  name(Controls.Preview, "DesignerPreview");
  previewLayout->addWidget(Controls.Preview);
  // The stretch factor gives spare width to the preview instead of the options column.
  layout->addWidget(previewGroup, 1);

  // Every change shows at once in the scheme's preview.
  const TDesignerOptionsControls* controls = &Controls;
  const auto apply = [this, controls] { ApplyPreview(*controls); };
  // Connected only after every pointer in Controls is set, because a single change makes
  // ApplyPreview read all thirteen controls.
  for (TColorBox* box : {Controls.DesignerColorColorBox, Controls.AppViewColorColorBox,
                         Controls.DesignerGuidesColorColorBox, Controls.GridColorColorBox,
                         Controls.HandlingControlPenColorBox, Controls.HandlingControlBrushColorBox,
                         Controls.HandlingControlsPenColorBox, Controls.HandlingControlsBrushColorBox})
    connect(box, &TColorBox::ColorChanged, this, apply);
  connect(Controls.GridStyleComboBox, &QComboBox::currentIndexChanged, this, apply);
  connect(Controls.GridColumnSizeEdit, &QSpinBox::valueChanged, this, apply);
  connect(Controls.GridRowSizeEdit, &QSpinBox::valueChanged, this, apply);
  connect(Controls.GridVisibleCheckBox, &QCheckBox::toggled, this, apply);
  connect(Controls.GridSnapCheckBox, &QCheckBox::toggled, this, apply);
  return scheme;
}

// Setting a Qt control to a new value emits its change signal, so the preview may pass through
// half-filled schemes on the way. The call at the end leaves it with the complete one.
void TProgramOptionsDockForm::FillDesigner(const Shared::TDesignerConfig& Scheme,
                                           const TDesignerOptionsControls& Controls)
{
  Controls.DesignerColorColorBox->SetColor(Scheme.DesignerColor);
  Controls.AppViewColorColorBox->SetColor(Scheme.ViewColor);
  Controls.DesignerGuidesColorColorBox->SetColor(Scheme.GuidesColor);
  Controls.GridColorColorBox->SetColor(Scheme.Grid.Color);
  // A stored 7 selects 3 and a stored -1 selects 0. Unclamped, either would leave no entry
  // selected, and ReadDesigner would return -1 as the style.
  Controls.GridStyleComboBox->setCurrentIndex(qBound(0, Scheme.Grid.Style, 3));
  Controls.GridColumnSizeEdit->setValue(Scheme.Grid.ColumnSize);
  Controls.GridRowSizeEdit->setValue(Scheme.Grid.RowSize);
  Controls.GridVisibleCheckBox->setChecked(Scheme.Grid.Visible);
  Controls.GridSnapCheckBox->setChecked(Scheme.Grid.SnapToGrid);
  Controls.HandlingControlPenColorBox->SetColor(Scheme.HandlingControl.PenColor);
  Controls.HandlingControlBrushColorBox->SetColor(Scheme.HandlingControl.BrushColor);
  Controls.HandlingControlsPenColorBox->SetColor(Scheme.HandlingControls.PenColor);
  Controls.HandlingControlsBrushColorBox->SetColor(Scheme.HandlingControls.BrushColor);
  // Needed even with the signals connected: a control that already holds the stored value emits
  // nothing.
  ApplyPreview(Controls);
}

// The mirror of FillDesigner: a setting added to one has to be added to the other. Fields of
// Scheme that are not assigned here keep the value the caller gave them.
void TProgramOptionsDockForm::ReadDesigner(const TDesignerOptionsControls& Controls, Shared::TDesignerConfig& Scheme)
{
  Scheme.DesignerColor = Controls.DesignerColorColorBox->Color();
  Scheme.ViewColor = Controls.AppViewColorColorBox->Color();
  Scheme.GuidesColor = Controls.DesignerGuidesColorColorBox->Color();
  Scheme.Grid.Color = Controls.GridColorColorBox->Color();
  Scheme.Grid.Style = Controls.GridStyleComboBox->currentIndex();
  Scheme.Grid.ColumnSize = Controls.GridColumnSizeEdit->value();
  Scheme.Grid.RowSize = Controls.GridRowSizeEdit->value();
  Scheme.Grid.Visible = Controls.GridVisibleCheckBox->isChecked();
  Scheme.Grid.SnapToGrid = Controls.GridSnapCheckBox->isChecked();
  Scheme.HandlingControl.PenColor = Controls.HandlingControlPenColorBox->Color();
  Scheme.HandlingControl.BrushColor = Controls.HandlingControlBrushColorBox->Color();
  Scheme.HandlingControls.PenColor = Controls.HandlingControlsPenColorBox->Color();
  Scheme.HandlingControls.BrushColor = Controls.HandlingControlsBrushColorBox->Color();
}

void TProgramOptionsDockForm::ApplyPreview(const TDesignerOptionsControls& Controls)
{
  // Preview is the last pointer CreateDesignerScheme sets; while it is null the other controls may
  // be null as well, and ReadDesigner does not check them.
  if (!Controls.Preview)
    return;
  // The whole scheme is rebuilt from the controls on each change, so nothing has to track which
  // one changed. The settings themselves are not touched.
  Shared::TDesignerConfig scheme(false);
  ReadDesigner(Controls, scheme);
  Controls.Preview->SetScheme(scheme);
}

// Relies on CreateDesignerPage having run, since the Preview pointers are used here without a
// check.
void TProgramOptionsDockForm::SetupPreviews()
{
  for (const TDesignerOptionsControls* controls : {&FLight, &FDark}) {
    controls->Preview->Setup();
    ApplyPreview(*controls);
  }
}

} // namespace Vantaro::Designtime
