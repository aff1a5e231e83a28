/*
 * Turns a press on a row's edit button into a new text for that row. EditButtonPressed chooses the
 * dialog by row kind, runs it modally and returns the text for the caller to store; the long-text
 * kinds are passed to the host and report false. The colour path also reads the custom colours
 * from a file before its dialog opens and writes them back after OK. Those colours live in
 * QColorDialog's static storage, so they are shared by the whole process.
 */
#include "designtime/designer/inspectoritems.h"

#include "designtime/designer/arraypropertyform.h"
#include "designtime/designer/iconpickerform.h"
#include "designtime/designer/inspectormodel.h"
#include "designtime/designer/menuitemsforms.h"
#include "designtime/designer/sourcesforms.h"
#include "designtime/designer/appdesignerhost.h"
#include "designtime/designer/frameviewform.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/exceptions.h"
#include "shared/graphicutils.h"
#include "shared/i18nmodule.h"
#include "shared/programpaths.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <memory>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The auxiliary texts of the translator: 1 a never-saved app, 2 an app
// without frames.
QString AuxiliaryText(int ID)
{
  // The translator's text wins; the English texts below serve only when no translator exists, and
  // there an ID other than 1 gets the second text.
  if (Shared::I18nModule)
    return Shared::I18nModule->GetAuxiliarI18nString(ID);
  return ID == 1 ? QStringLiteral("The app must be saved in order to properly set this control property.")
                 : QStringLiteral("There is no frames in this app. You can create one from the Menu -> App -> New frame");
}

// The dialog of a list-valued row kind; null for any other kind.
std::unique_ptr<TListPropertyForm> ListDialog(TInspectorRowKind Kind, QWidget* Parent)
{
  switch (Kind) {
  case TInspectorRowKind::MediaSources: return std::make_unique<TMediaSourcesForm>(Parent);
  case TInspectorRowKind::CarouselSources: return std::make_unique<TCarouselSourcesForm>(Parent);
  case TInspectorRowKind::DropdownItems: return std::make_unique<TDropdownItemsForm>(Parent);
  case TInspectorRowKind::NavbarItems: return std::make_unique<TNavbarItemsForm>(Parent);
  case TInspectorRowKind::SidebarItems: return std::make_unique<TSidebarItemsForm>(Parent);
  default: return nullptr;
  }
}

// A list dialog over the row's JSON text; OK gives its new text.
bool EditList(TListPropertyForm& Form, const TInspectorRow& Row, QString& NewText)
{
  // ParseJson reports unusable text by throwing, so the error is shown and the method leaves
  // before the dialog has opened. Other exception types pass through to the caller.
  try {
    Form.ParseJson(Row.Text());
  } catch (const Shared::EVantaroError& E) {
    MessageDlg().ShowError(E.Message());
    return false;
  }
  if (Form.exec() != QDialog::Accepted)
    return false;
  // Reached only after OK, so a cancelled dialog leaves NewText untouched.
  NewText = Form.JsonString();
  return true;
}

// Packs red into the lowest byte, then green, then blue, and drops alpha. For #ff8000 that is 255
// | (128 << 8) | 0 = 0x0080ff, the reverse of the order in the HTML text.
Shared::TColor FromQColor(const QColor& Color)
{
  return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

// Colors.ini: "[CustomColors]", then "ColorA=#rrggbb" to "ColorP=#rrggbb",
// one per custom colour of the dialog.
void LoadCustomColors(const QString& Path)
{
  QFile File(Path);
  // A file that cannot be opened leaves the dialog's present custom colours in place.
  if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
    return;
  QTextStream Stream(&File);
  while (!Stream.atEnd()) {
    const QString Line = Stream.readLine().trimmed();
    // The length test comes first because at(6) must not run past the end. The header line
    // "[CustomColors]" fails the prefix test and is skipped like other foreign lines.
    if (!Line.startsWith(QLatin1String("Color")) || Line.size() < 7 || Line.at(6) != QLatin1Char('='))
      continue;
    // The letter at position 5 is the slot: "ColorC=#ff0000" gives 'C' - 'A' = 2. Lower-case
    // letters fall outside the range, since 'a' gives 32, and are skipped below.
    const int Index = Line.at(5).unicode() - u'A';
    if (Index < 0 || Index >= QColorDialog::customCount())
      continue;
    // clNone is the fallback for text that is no colour, so a damaged entry keeps its slot's
    // present colour instead of changing it.
    const Shared::TColor Color = Shared::TGraphicUtils::HtmlToColor(Line.mid(7), Shared::clNone);
    if (Color != Shared::clNone)
      QColorDialog::setCustomColor(Index, Shared::TGraphicUtils::ToQColor(Color));
  }
}

void SaveCustomColors(const QString& Path)
{
  QDir().mkpath(QFileInfo(Path).absolutePath());
  // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failed
  // write leaves the earlier colours on disk.
  QSaveFile File(Path);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Text))
    return;
  QString Text = QStringLiteral("[CustomColors]\n");
  for (int Index = 0; Index < QColorDialog::customCount(); ++Index)
    Text += QStringLiteral("Color") + QChar(u'A' + Index) + QLatin1Char('=') +
            Shared::TGraphicUtils::ColorToHtml(FromQColor(QColorDialog::customColor(Index))) + QLatin1Char('\n');
  File.write(Text.toUtf8());
  File.commit();
}

} // namespace OWN
} // namespace

QString TInspectorItems::RelativePicturePath(const QString& ProjectFile, const QString& Picture)
{
  // For project /apps/shop/main.app and picture /apps/img/a.png the result is "../img/a.png". Both
  // paths are made absolute first, so a relative argument is taken from the current directory. On
  // Windows a picture on another drive has no relative path and stays absolute.
  return QDir(QFileInfo(ProjectFile).absolutePath()).relativeFilePath(QFileInfo(Picture).absoluteFilePath());
}

bool TInspectorItems::PickColor(QWidget* Parent, const QString& Current, QString& Result)
{
  const QString Path = Shared::TProgramPaths::GetCustomColorsIniFilePath();
  // Loaded before the dialog is constructed, so that its custom colour cells show the stored
  // values from the start.
  if (QFileInfo(Path).isFile())
    OWN::LoadCustomColors(Path);
  QColorDialog Dialog(Parent);
  Dialog.setObjectName(QStringLiteral("ColorDialog"));
  // Keeps Qt's own dialog, whose custom colour cells are the ones that setCustomColor fills and
  // customColor reads back.
  Dialog.setOption(QColorDialog::DontUseNativeDialog);
  const Shared::TColor Start = Shared::TGraphicUtils::HtmlToColor(Current, Shared::clNone);
  if (Start != Shared::clNone)
    Dialog.setCurrentColor(Shared::TGraphicUtils::ToQColor(Start));
  if (Dialog.exec() != QDialog::Accepted)
    return false;
  // The colour goes through FromQColor, so a transparent choice loses its alpha and only red,
  // green and blue reach the text.
  Result = Shared::TGraphicUtils::ColorToHtml(OWN::FromQColor(Dialog.currentColor()));
  OWN::SaveCustomColors(Path);
  return true;
}

bool TInspectorItems::EditButtonPressed(const TInspectorRow& Row, const TInspectorEditContext& Context,
                                        QString& NewText)
{
  // The row watches its object's lifetime; once that object is destroyed there is nothing to edit,
  // and no dialog opens.
  if (!Row.Object())
    return false;
  QWidget* Parent = Context.Parent;
  switch (Row.Kind()) {
  case TInspectorRowKind::FrameView: {
    if (!Context.App)
      return false;
    QStringList Frames;
    Context.App->GetFramesNames(Frames);
    if (Frames.isEmpty()) {
      MessageDlg().ShowInformation(OWN::AuxiliaryText(2));
      return false;
    }
    // NewText is handed on directly, and Pick fills it only when a frame was chosen.
    return TFrameViewForm::Pick(Parent, Frames, NewText);
  }
  case TInspectorRowKind::Array:
    // The array editor takes its starting text and returns its result through the same string.
    // NewText therefore holds the row's text even after Cancel, and the caller must go by the
    // return value.
    NewText = Row.Text();
    return TArrayPropertyForm::Edit(Parent, NewText);
  case TInspectorRowKind::Html:
  case TInspectorRowKind::Css:
  case TInspectorRowKind::MultilineText:
  case TInspectorRowKind::Json:
    // The editor writes back itself, into this object.
    if (Context.Host && !Context.Object.IsNull())
      Context.Host->ShowControlProp(Context.Object, Row.Name(),
                                    Row.Kind() == TInspectorRowKind::Json
                                      ? TEditorKind::ekJson
                                      : TControlsUtils::GetEditorKindFromControlProp(Row.Name()));
    // False although an editor may have opened: the text is not known yet, and true would make the
    // caller store an unchanged NewText over the property.
    return false;
  case TInspectorRowKind::MediaSources:
  case TInspectorRowKind::CarouselSources:
  case TInspectorRowKind::DropdownItems:
  case TInspectorRowKind::NavbarItems:
  // The kinds listed here must match those in ListDialog, which returns null for others and would
  // be dereferenced. The temporary dialog lives to the end of this statement, long enough for
  // EditList to run it.
  case TInspectorRowKind::SidebarItems: return OWN::EditList(*OWN::ListDialog(Row.Kind(), Parent), Row, NewText);
  case TInspectorRowKind::Image: {
    if (!Context.App)
      return false;
    // The picture is stored relative to the project file, so without a file path there is no
    // folder to measure from.
    if (Context.App->FilePath().isEmpty()) {
      MessageDlg().ShowInformation(OWN::AuxiliaryText(1));
      return false;
    }
    QFileDialog Dialog(Parent, Shared::Translate(QStringLiteral("Open")));
    Dialog.setObjectName(QStringLiteral("PictureDialog"));
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setNameFilter(QStringLiteral("*.*"));
    Dialog.setDirectory(QFileInfo(Context.App->FilePath()).absolutePath());
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
      return false;
    NewText = RelativePicturePath(Context.App->FilePath(), Dialog.selectedFiles().constFirst());
    return true;
  }
  case TInspectorRowKind::Color: return PickColor(Parent, Row.Text(), NewText);
  case TInspectorRowKind::Icon:
    // A row holds the bare class text, so the HTML form of the result is not asked for here.
    return TIconPickerForm::Pick(Parent, Row.Text(), TResultIconType::ritText, NewText);
  default: return false;
  }
}

} // namespace Vantaro::Designtime
