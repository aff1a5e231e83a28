// The app-level pages of the options panel: interface, information,
// plug-ins, sidebar, metadata, style, build programs and the manifests.
#include "designtime/panels/appoptionspage.h"
#include "designtime/panels/appoptionspanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/colorbox.h"
#include "editor/synhighlighters.h"
#include "shared/apppluginsmodule.h"
#include "shared/i18nmodule.h"
#include "shared/strutils.h"
#include "shared/textformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>

#include <climits>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Each entry has to read as width, an x and height, because PredefinedSizeChosen parses the
// displayed text. The order here is the order of the drop-down.
const char* const PredefinedSizes[] = {"320x480", "360x640", "768x1024", "800x1280", "980x1280", "1280x600",
                                       "1920x900"};

// A value list of the app read and written through its value.
template <class TProperty>
TOptionFields::TGet<QString> ValueOf(TProperty TAppModule::*Property)
{
  // Only the member pointer is captured. The app arrives as an argument on each call, so the
  // getter stays usable when another app is passed in.
  return [Property](TAppModule& App) { return (App.*Property).Value(); };
}

// The counterpart of ValueOf, writing through the property's SetValue instead of assigning the
// member. A binding needs both built from the same member pointer, otherwise it would read one
// property and overwrite another.
template <class TProperty>
TOptionFields::TSet<QString> SetValueOf(TProperty TAppModule::*Property)
{
  return [Property](TAppModule& App, const QString& Value) { (App.*Property).SetValue(Value); };
}

// A list of items that the value list offers, in its order.
template <class TProperty>
QStringList ItemsOf()
{
  // A temporary property object supplies the entries through its conversion to QStringList, so no
  // app is needed to fill a drop-down.
  const TProperty property;
  return QStringList(property);
}

// Sets no accessible name, so assistive technology falls back to the caption unless the caller
// sets a clearer one, as the sidebar page does.
QPushButton* Button(QWidget* Parent, const char* Name, const char* Caption)
{
  auto* button = new QPushButton(OptionText(Caption), Parent);
  button->setObjectName(QString::fromLatin1(Name));
  return button;
}

} // namespace OWN
} // namespace

// Each block creates a widget through the local builder and then registers it with FFields,
// together with the code that reads and writes the matching app value. The builder may go out of
// scope at the end because the widgets hang on the returned page.
QWidget* TAppOptionsDockForm::CreateInterfacePage()
{
  TOptionPage page("InterfacePage", "Interface");
  QGroupBox* icon = page.Group("Icon");
  FIconEdit = AddProjectPathField(page, icon, "IconFilePathEdit", "File path", TFileKind::Picture, APP_MEMBER(Icon));
  FIconPreview = new QLabel(icon);
  FIconPreview->setObjectName(QStringLiteral("IconPreviewImage"));
  FIconPreview->setAccessibleName(OptionText("Icon preview"));
  FIconPreview->setFixedSize(64, 64);
  page.Row(icon, FIconPreview);
  // textChanged fires for typed text and for setText alike, so the preview also follows a path
  // that code puts into the field.
  connect(FIconEdit, &QLineEdit::textChanged, this, [this] { UpdateIconPreview(); });

  QGroupBox* screen = page.Group("App screen");
  FFields.Check(page.Check(screen, "ScaleCheckBox", "Autoscale app size"), APP_MEMBER(Scale));
  // The minimum of -1 lets that value be kept: a spin box clamps to its range, so starting at 0
  // would turn a -1 into 0. The app size below starts at 1 instead.
  FFields.Number(page.Number(screen, "MaxWidthEdit", "Max width", -1, 99999), APP_MEMBER(MaxWidth));
  FFields.Number(page.Number(screen, "MaxHeightEdit", "Max height", -1, 99999), APP_MEMBER(MaxHeight));

  QGroupBox* size = page.Group("App size");
  FWidthEdit = page.Number(size, "WidthEdit", "Width", 1, 99999);
  FHeightEdit = page.Number(size, "HeightEdit", "Height", 1, 99999);
  // Width and height are reached through accessor functions, so APP_MEMBER, which returns a
  // reference to a member, does not fit and a getter and setter pair is passed.
  FFields.Number(FWidthEdit, [](TAppModule& App) { return App.Width(); },
                 [](TAppModule& App, const int& Value) { App.SetWidth(Value); });
  FFields.Number(FHeightEdit, [](TAppModule& App) { return App.Height(); },
                 [](TAppModule& App, const int& Value) { App.SetHeight(Value); });
  QStringList sizes;
  for (const char* entry : OWN::PredefinedSizes)
    sizes.append(QLatin1String(entry));
  FPredefinedSizesComboBox = page.List(size, "PredefinedSizesComboBox", "Predefined sizes", sizes);
  FPredefinedSizesComboBox->setCurrentIndex(0);
  // Only a choice of the user writes the size, not the list's first selection.
  connect(FPredefinedSizesComboBox, &QComboBox::activated, this, [this](int Index) { PredefinedSizeChosen(Index); });

  QGroupBox* direction = page.Group("Text direction");
  QRadioButton* leftToRight = page.Radio(direction, "LeftToRightRadioButton", "Left to right");
  QRadioButton* rightToLeft = page.Radio(direction, "RightToLeftRadioButton", "Right to left");
  // The getter has three results: "ltr" gives true, "rtl" gives false, and other text gives an
  // invalid QVariant. That keeps an unset or unknown direction from being reported as right to
  // left.
  FFields.Choice(
    leftToRight, rightToLeft,
    [](TAppModule& App) {
      const QString value = App.TextDirection.Value();
      return value == QLatin1String("ltr") ? QVariant(true)
             : value == QLatin1String("rtl") ? QVariant(false)
                                              : QVariant();
    },
    [](TAppModule& App, const bool& LeftToRight) {
      App.TextDirection.SetValue(LeftToRight ? QStringLiteral("ltr") : QStringLiteral("rtl"));
    });

  QGroupBox* themes = page.Group("App themes");
  // Both theme lists are created without items. The bindings below can select only entries that
  // already exist, so the lists have to be filled before a stored theme can show up as selected.
  FThemesListBox = new QListWidget(themes);
  FThemesListBox->setObjectName(QStringLiteral("ThemesListBox"));
  FThemesListBox->setAccessibleName(OptionText("Included"));
  FThemesListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  page.Row(themes, OptionText("Included"), FThemesListBox);
  FDefaultThemeListBox = new QListWidget(themes);
  FDefaultThemeListBox->setObjectName(QStringLiteral("DefaultThemeListBox"));
  FDefaultThemeListBox->setAccessibleName(OptionText("Default"));
  FDefaultThemeListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  page.Row(themes, OptionText("Default"), FDefaultThemeListBox);
  FFields.ListText(page.List(themes, "ThemeColorComboBox", "Theme color", OWN::ItemsOf<TThemeColorProperty>()),
                   OWN::ValueOf(&TAppModule::ThemeColor), OWN::SetValueOf(&TAppModule::ThemeColor));

  QListWidget* included = FThemesListBox;
  // The binding takes its functions in a fixed order: read the widget, write the widget, read the
  // app, write the app. The app keeps the included themes as one comma-separated string, so the
  // widget side joins the selected names in list order, whatever order the user clicked them in.
  FFields.Add({included,
               [included] {
                 QStringList names;
                 for (int i = 0; i < included->count(); ++i)
                   if (included->item(i)->isSelected())
                     names.append(included->item(i)->text());
                 return QVariant(names.join(QLatin1Char(',')));
               },
               [included](const QVariant& Value) {
                 // The list allows multiple selection, so selecting items only adds to what is
                 // there. Without clearing first, themes of the previous value would stay
                 // selected.
                 included->clearSelection();
                 for (const QString& piece : Value.toString().split(QLatin1Char(','))) {
                   // The lookup below matches the exact text, so blanks around a name and
                   // differences in its capitals have to be evened out first. With "a, b" the
                   // second piece arrives as " b" and needs the trimming.
                   const QString name = Shared::TStrUtils::Capitalize(piece.trimmed());
                   // Splitting an empty string still yields one empty piece, and a trailing comma
                   // adds one too.
                   if (name.isEmpty())
                     continue;
                   // A stored name without a matching item selects nothing and raises no message.
                   const QList<QListWidgetItem*> items = included->findItems(name, Qt::MatchExactly);
                   if (!items.isEmpty())
                     items.constFirst()->setSelected(true);
                 }
               },
               [](TAppModule& App) { return QVariant(App.Themes); },
               [](TAppModule& App, const QVariant& Value) { App.Themes = Value.toString(); }},
              included, &QListWidget::itemSelectionChanged);
  QListWidget* theme = FDefaultThemeListBox;
  FFields.Add({theme,
               [theme] {
                 const QList<QListWidgetItem*> selected = theme->selectedItems();
                 // With no theme selected the binding reports "Default", so the app's theme is not
                 // set to an empty text from here.
                 return QVariant(selected.isEmpty() ? QStringLiteral("Default") : selected.constFirst()->text());
               },
               [theme](const QVariant& Value) {
                 // Clearing first means that a stored theme missing from the list ends with no
                 // selection, not with the one shown before.
                 theme->clearSelection();
                 const QList<QListWidgetItem*> items = theme->findItems(Value.toString(), Qt::MatchExactly);
                 if (!items.isEmpty()) {
                   items.constFirst()->setSelected(true);
                   // Selecting an item does not by itself make it the current one; setting both
                   // lets keyboard navigation start from the chosen theme.
                   theme->setCurrentItem(items.constFirst());
                 }
               },
               [](TAppModule& App) { return QVariant(App.Theme.Value()); },
               [](TAppModule& App, const QVariant& Value) { App.Theme.SetValue(Value.toString()); }},
              theme, &QListWidget::itemSelectionChanged);
  return page.Finish();
}

// Copies a predefined size into the two spin boxes. It does not touch the app itself; the values
// reach it through the bindings registered for those boxes.
void TAppOptionsDockForm::PredefinedSizeChosen(int Index)
{
  // The pattern is compiled once and shared by later calls. For "768x1024" the first group
  // captures 768 and the second 1024.
  static const QRegularExpression Pattern(QStringLiteral("([0-9]+)x([0-9]+)"));
  const QRegularExpressionMatch match = Pattern.match(FPredefinedSizesComboBox->itemText(Index));
  // An index outside the list gives an empty text, which does not match and leaves both sizes
  // alone.
  if (!match.hasMatch())
    return;
  FWidthEdit->setValue(match.captured(1).toInt());
  FHeightEdit->setValue(match.captured(2).toInt());
}

QWidget* TAppOptionsDockForm::CreateInformationPage()
{
  TOptionPage page("InformationPage", "Information");
  QGroupBox* app = page.Group("App");
  FFields.Text(page.Edit(app, "AppIDEdit", "App ID"), APP_MEMBER(ID));
  // The app name goes through AppName and SetAppName, while the neighbouring fields bind straight
  // to members.
  FFields.Text(page.Edit(app, "AppNameEdit", "App name"), [](TAppModule& App) { return App.AppName(); },
               [](TAppModule& App, const QString& Value) { App.SetAppName(Value); });
  FFields.Text(page.Edit(app, "AppDescriptionEdit", "App description"), APP_MEMBER(Description));
  FFields.Text(page.Edit(app, "AppVersionEdit", "App version"), APP_MEMBER(Version));
  FFields.Text(page.Edit(app, "AppShortNameEdit", "App short name"), APP_MEMBER(ShortName));
  // INT_MAX lifts the spin box's default upper limit of 99, which would otherwise cap the build
  // number.
  FFields.Number(page.Number(app, "BuildNumberEdit", "App build number", 0, INT_MAX), APP_MEMBER(BuildNumber));
  FFields.Check(page.Check(app, "AutoincrementCheckBox", "Autoincrement"), APP_MEMBER(AutoincrementBuild));
  FFields.Text(page.Edit(app, "AppLanguageCodeEdit", "App language code"), APP_MEMBER(Language));
  FFields.Text(page.Edit(app, "AppLanguageNameEdit", "App language name"), APP_MEMBER(LanguageName));
  QGroupBox* author = page.Group("Author");
  FFields.Text(page.Edit(author, "AuthorNameEdit", "Author name"), APP_MEMBER(AuthorName));
  FFields.Text(page.Edit(author, "AuthorEmailEdit", "Author E-Mail"), APP_MEMBER(AuthorEmail));
  FFields.Text(page.Edit(author, "AuthorUrlEdit", "Author website URL"), APP_MEMBER(AuthorUrl));
  return page.Finish();
}

// The plug-in list has two roles that stay apart: the check marks decide which plug-ins the app
// includes, while the current row decides which one the details group describes. Only the check
// marks are bound to the app; the detail fields are read-only output of ShowPluginDetails.
QWidget* TAppOptionsDockForm::CreateAppPluginsPage()
{
  TOptionPage page("AppPluginsPage", "App plugins");
  QGroupBox* available = page.Group("Available app plugins");
  FPluginsListBox = new QListWidget(available);
  FPluginsListBox->setObjectName(QStringLiteral("AppPluginsListBox"));
  FPluginsListBox->setAccessibleName(OptionText("Available app plugins"));
  page.Row(available, FPluginsListBox);

  QGroupBox* details = page.Group("Plugin");
  FPluginNameEdit = page.Edit(details, "PluginNameEdit", "Plugin name");
  FPluginNameEdit->setReadOnly(true);
  FPluginVendorEdit = page.Edit(details, "PluginVendorEdit", "Plugin vendor");
  FPluginVendorEdit->setReadOnly(true);
  FPluginUrlButton = OWN::Button(details, "PluginVendorUrlButton", "No vendor URL has been provided");
  // Both buttons start disabled because no plug-in is shown yet; ShowPluginDetails enables them
  // according to the selected one.
  FPluginUrlButton->setEnabled(false);
  page.Row(details, FPluginUrlButton);
  FPluginHelpButton = OWN::Button(details, "PluginHelpButton", "Plugin help");
  FPluginHelpButton->setEnabled(false);
  page.Row(details, FPluginHelpButton);
  FPluginDescriptionMemo = new QPlainTextEdit(details);
  FPluginDescriptionMemo->setObjectName(QStringLiteral("PluginDescriptionMemo"));
  FPluginDescriptionMemo->setAccessibleName(OptionText("Plugin description"));
  FPluginDescriptionMemo->setReadOnly(true);
  page.Row(details, OptionText("Plugin description"), FPluginDescriptionMemo);

  QListWidget* list = FPluginsListBox;
  // Turns the checked rows into plug-in IDs in list order. The rows carry only text, so each ID is
  // looked up in the plug-in module by that text, which therefore has to stay in the form the
  // lookup expects. Rows that resolve to no plug-in are left out, and without the module the
  // result is empty.
  const auto checkedIds = [list] {
    QStringList ids;
    if (!Shared::AppPluginsModule)
      return ids;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked)
        if (const Shared::TAppPlugin* plugin = Shared::AppPluginsModule->GetPluginFromVendorAndName(list->item(i)->text()))
          ids.append(plugin->ID);
    return ids;
  };
  // The app stores IDs and not the displayed texts, so both directions translate between the two
  // through the plug-in module.
  FFields.Add({list, [checkedIds] { return QVariant(checkedIds()); },
               [list](const QVariant& Value) {
                 const QStringList ids = Value.toStringList();
                 for (int i = 0; i < list->count(); ++i) {
                   const Shared::TAppPlugin* plugin =
                     Shared::AppPluginsModule ? Shared::AppPluginsModule->GetPluginFromVendorAndName(list->item(i)->text())
                                              : nullptr;
                   // Each row gets an explicit state, so plug-ins that are absent from the new
                   // value lose their check mark. A row that cannot be resolved ends up unchecked.
                   list->item(i)->setCheckState(plugin && ids.contains(plugin->ID) ? Qt::Checked : Qt::Unchecked);
                 }
               },
               [](TAppModule& App) { return QVariant(App.IncludedAppPlugins); },
               [](TAppModule& App, const QVariant& Value) { App.IncludedAppPlugins = Value.toStringList(); }},
              list, &QListWidget::itemChanged);
  connect(list, &QListWidget::itemChanged, this, [this] {
    // Loading sets check states as well and so fires this same signal. The test keeps a mere load
    // from being recorded as a change made by the user.
    if (!FFields.IsLoading())
      FModifiedAppPlugins = true;
  });
  connect(list, &QListWidget::currentRowChanged, this, [this] { ShowPluginDetails(); });
  connect(FPluginUrlButton, &QPushButton::clicked, this, [this] {
    // The slot looks the plug-in up again at click time instead of capturing it, so it follows the
    // current row and holds no pointer into the plug-in module.
    QListWidgetItem* item = FPluginsListBox->currentItem();
    if (!item || !Shared::AppPluginsModule)
      return;
    const Shared::TAppPlugin* plugin = Shared::AppPluginsModule->GetPluginFromVendorAndName(item->text());
    if (!plugin) {
      MessageDlg().ShowError(QStringLiteral("Cannot localte the specified app plugin"));
      return;
    }
    ShellOpen(plugin->VendorUrl);
  });
  connect(FPluginHelpButton, &QPushButton::clicked, this, [this] {
    QListWidgetItem* item = FPluginsListBox->currentItem();
    if (!item || !Shared::AppPluginsModule)
      return;
    const Shared::TAppPlugin* plugin = Shared::AppPluginsModule->GetPluginFromVendorAndName(item->text());
    if (!plugin) {
      MessageDlg().ShowError(QStringLiteral("Cannot localte the specified app plugin"));
      return;
    }
    const QString index = Shared::AppPluginsModule->GetPluginHelpIndexPath(plugin->ID);
    // A handler set in OnShowPluginHelp takes precedence; the general help service is asked only
    // when there is none. If neither exists the click does nothing.
    if (OnShowPluginHelp)
      OnShowPluginHelp(index);
    else if (IHelpService* help = HelpService())
      help->ShowAppPluginHelp(index, QString());
  });
  return page.Finish();
}

// Fills the details group from the current row. With no current row, or without the plug-in
// module, it returns early and the fields keep what they showed before.
void TAppOptionsDockForm::ShowPluginDetails()
{
  QListWidgetItem* item = FPluginsListBox->currentItem();
  if (!item || !Shared::AppPluginsModule)
    return;
  const Shared::TAppPlugin* plugin = Shared::AppPluginsModule->GetPluginFromVendorAndName(item->text());
  if (!plugin) {
    MessageDlg().ShowError(QStringLiteral("Cannot locate the specified app plugin"));
    return;
  }
  FPluginNameEdit->setText(plugin->Name);
  FPluginVendorEdit->setText(plugin->Vendor);
  const bool hasUrl = !plugin->VendorUrl.isEmpty();
  // The button's caption doubles as the display of the address, so it needs a replacement text
  // when the vendor has given none.
  FPluginUrlButton->setText(hasUrl ? plugin->VendorUrl : Shared::Translate(QStringLiteral("No vendor URL has been provided")));
  FPluginUrlButton->setEnabled(hasUrl);
  FPluginHelpButton->setEnabled(hasUrl);
  // The text opens with an empty line, the title, another empty line and the description. Each
  // component then adds five entries: two empty lines, its name, an empty line and its
  // description. A plug-in with one component thus gives nine entries.
  QStringList lines{QString(), Shared::Format(Shared::Translate(QStringLiteral("App plugin: %s %s")), {plugin->Vendor, plugin->Name}),
                    QString(), plugin->Description};
  for (const auto& component : plugin->Components)
    lines << QString() << QString() << Shared::Format(Shared::Translate(QStringLiteral("Control: %s")), {component->Name}) << QString()
          << component->Description;
  FPluginDescriptionMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

QWidget* TAppOptionsDockForm::CreateSidebarPage()
{
  TOptionPage page("SidebarPage", "Sidebar");
  QGroupBox* header = page.Group("Header");
  FFields.Text(page.Edit(header, "SidebarHeaderEdit", "Text"), APP_MEMBER(SidebarHeader));
  FFields.Text(page.Edit(header, "SidebarImageUrlEdit", "Image URL"), APP_MEMBER(SidebarImageUrl));
  FFields.ListText(page.List(header, "SidebarHeaderKindComboBox", "Kind", OWN::ItemsOf<TBootstrapKindProperty>()),
                   OWN::ValueOf(&TAppModule::SidebarHeaderKind), OWN::SetValueOf(&TAppModule::SidebarHeaderKind));
  FFields.ListText(page.List(header, "SidebarHeaderAlignComboBox", "Align", OWN::ItemsOf<THeaderAlignProperty>()),
                   OWN::ValueOf(&TAppModule::SidebarHeaderAlign), OWN::SetValueOf(&TAppModule::SidebarHeaderAlign));

  QGroupBox* items = page.Group("Items");
  // The button is created before the row because EditRow takes finished widgets. It is a child of
  // the same group as the edit, as EditRow requires.
  FSidebarItemsButton = OWN::Button(items, "SidebarItemsButton", "Edit");
  // The visible caption "Edit" does not tell what is edited when it is read out alone, so a fuller
  // name replaces it.
  FSidebarItemsButton->setAccessibleName(OptionText("Edit the sidebar items"));
  FSidebarItemsEdit = page.EditRow(items, "SidebarItemsEdit", "Items", {FSidebarItemsButton});
  // The items are edited in their dialog only.
  FSidebarItemsEdit->setReadOnly(true);
  FFields.Text(FSidebarItemsEdit, APP_MEMBER(SidebarItems));
  connect(FSidebarItemsButton, &QPushButton::clicked, this, [this] { EditSidebarItems(); });

  QGroupBox* direction = page.Group("Direction");
  FFields.ListText(page.List(direction, "SidebarDirectionComboBox", "Sidebar direction", OWN::ItemsOf<TSidebarDirectionProperty>()),
                   OWN::ValueOf(&TAppModule::SidebarDirection), OWN::SetValueOf(&TAppModule::SidebarDirection));
  return page.Finish();
}

// Hands the current text to the registered items editor, which works on the local copy. Without a
// registered editor the button does nothing.
void TAppOptionsDockForm::EditSidebarItems()
{
  if (!SidebarItemsEditor())
    return;
  QString json = FSidebarItemsEdit->text();
  // The field is updated only when the editor reports success, so cancelled changes are dropped
  // with the local copy. setText still works although the field is read-only, since that setting
  // blocks only the user's typing.
  if (SidebarItemsEditor()(window(), json))
    FSidebarItemsEdit->setText(json);
}

QWidget* TAppOptionsDockForm::CreateMetatagsPage()
{
  TOptionPage page("MetatagsPage", "Metatags");
  QGroupBox* metadata = page.Group("Metadata");
  FFields.Check(page.Check(metadata, "IncludeAppInfoMetaTagsCheckBox",
                           "Include app's author and description into HTML metada (recommended)"),
                APP_MEMBER(IncludeAppInfoMetaTags));
  // AddCodeBox only creates the editor under the group; the row that follows places it and gives
  // it a label.
  QPlainTextEdit* editor = AddCodeBox(metadata, "MetatagsMemo", OptionText("Custom metadata"), TSynLanguage::Html);
  page.Row(metadata, OptionText("Custom metadata"), editor);
  FFields.Memo(editor, APP_MEMBER(Metatags));
  QPushButton* open = OWN::Button(metadata, "MetatagsEditorButton", "Edit in the code editor");
  page.Row(metadata, open);
  // The editor is captured as a pointer because it has no member of its own. The property name
  // passed along has to belong to the same property that the memo above is bound to, here
  // Metatags.
  connect(open, &QPushButton::clicked, this, [this, editor] { OpenLongPropertyEditor(editor, QStringLiteral("Metatags")); });
  return page.Finish();
}

QWidget* TAppOptionsDockForm::CreateCustomStylePage()
{
  TOptionPage page("CustomStylePage", "Custom Style");
  QGroupBox* style = page.Group("Style");
  // Built like the metatags editor, but with CSS highlighting and bound to the app's Style.
  QPlainTextEdit* editor = AddCodeBox(style, "StyleMemo", OptionText("CSS style"), TSynLanguage::Css);
  page.Row(style, OptionText("CSS style"), editor);
  FFields.Memo(editor, APP_MEMBER(Style));
  QPushButton* open = OWN::Button(style, "StyleEditorButton", "Edit in the code editor");
  page.Row(style, open);
  connect(open, &QPushButton::clicked, this, [this, editor] { OpenLongPropertyEditor(editor, QStringLiteral("Style")); });
  return page.Finish();
}

QWidget* TAppOptionsDockForm::CreateBuildProgramsPage()
{
  TOptionPage page("BuildProgramsPage", "Build programs");
  QGroupBox* programs = page.Group("Build programs");
  // Builds one program row: the edit, its browse button and a drop-down of arguments. The builder
  // is captured by reference and may be used only while this function runs. The slots inside
  // therefore capture plain pointers, as they run long after the builder is gone.
  const auto programRow = [this, &page, programs](const char* Name, const char* Caption, const char* FileLabel) {
    auto* arguments = new QToolButton(programs);
    // "BeforeBuildExecEdit" gives "BeforeBuildExecArgumentsButton", and the menu appends "Menu" to
    // that, so the two rows get distinct object names.
    arguments->setObjectName(QString::fromLatin1(Name).replace(QLatin1String("Edit"), QLatin1String("ArgumentsButton")));
    arguments->setText(OptionText("Arguments"));
    arguments->setAccessibleName(OptionText("Arguments"));
    arguments->setPopupMode(QToolButton::InstantPopup);
    QPushButton* browse = nullptr;
    // BrowseEdit hands its button back through the pointer argument, which has to be done before
    // the click is connected below. The arguments button goes in as an extra and so stands after
    // the browse button.
    QLineEdit* edit = page.BrowseEdit(programs, Name, Caption, &browse, {arguments});
    auto* menu = new QMenu(arguments);
    menu->setObjectName(arguments->objectName() + QStringLiteral("Menu"));
    const char* const items[] = {"App file path", "Output directory"};
    // Tags 0 and 1 are the plain entries, 2 and 3 the same two in quotes: tag 3 takes items[1] and
    // shows "Output directory" with quotation marks. The tag is also the index into the
    // placeholders of AppendBuildArgument, so both tables have to keep the same order.
    for (int tag = 0; tag < 4; ++tag) {
      const QString caption = tag < 2 ? OptionText(items[tag])
                                      : QLatin1Char('"') + OptionText(items[tag - 2]) + QLatin1Char('"');
      menu->addAction(caption, this, [this, tag] { AppendBuildArgument(tag); });
    }
    arguments->setMenu(menu);
    // The drop-down first makes its own field the target.
    connect(menu, &QMenu::aboutToShow, this, [this, edit] { FCurrentBuildProgramEdit = edit; });
    // FileLabel is captured as a bare pointer, which holds because the callers pass string
    // literals that live as long as the program.
    connect(browse, &QPushButton::clicked, this, [this, edit, FileLabel] {
      QFileDialog dialog(window(), Shared::Translate(QStringLiteral("Choose a program executable file")));
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Choose")));
      dialog.setLabelText(QFileDialog::FileName, OptionText(FileLabel));
      dialog.setNameFilter(Shared::Translate(QStringLiteral("All files")) + QStringLiteral(" (*)"));
      // The chosen path replaces the whole text, including arguments appended earlier, so the
      // program has to be picked before its arguments. Cancelling leaves the field as it was.
      if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edit->setText(dialog.selectedFiles().constFirst());
    });
    return edit;
  };
  FBeforeBuildEdit = programRow("BeforeBuildExecEdit", "Execute this program before build", "Before build program:");
  FAfterBuildEdit = programRow("AfterBuildExecEdit", "Execute this program after build", "After build program:");
  FFields.Text(FBeforeBuildEdit, APP_MEMBER(BeforeBuildExec));
  FFields.Text(FAfterBuildEdit, APP_MEMBER(AfterBuildExec));
  return page.Finish();
}

// Appends a placeholder to the program field whose menu was opened last. Both rows share this
// method, and FCurrentBuildProgramEdit tells them apart; until a menu has been opened it has no
// target and returns.
void TAppOptionsDockForm::AppendBuildArgument(int Tag)
{
  if (!FCurrentBuildProgramEdit)
    return;
  // The quoted forms keep a path with spaces together as one argument once it is filled in.
  static const char* const Placeholders[] = {"$APP_PATH$", "$OUTPUT_DIR$", "\"$APP_PATH$\"", "\"$OUTPUT_DIR$\""};
  // The bounds match the four placeholders and have to grow with the table.
  if (Tag < 0 || Tag > 3)
    return;
  QLineEdit* edit = FCurrentBuildProgramEdit;
  // The separating blank is added each time: "tool" with tag 0 becomes "tool $APP_PATH$", and an
  // empty field starts with a blank.
  edit->setText(edit->text() + QLatin1Char(' ') + QLatin1String(Placeholders[Tag]));
  // Focus returns to the field with the cursor at the end, so the user can go on typing after the
  // inserted argument.
  edit->setFocus();
  edit->setCursorPosition(int(edit->text().size()));
}

QWidget* TAppOptionsDockForm::CreateWebAppPage()
{
  TOptionPage page("WebAppPage", "WebApp");
  QGroupBox* webapp = page.Group("WebApp");
  FFields.Check(page.Check(webapp, "WebappCreateManifestCheckBox", "Create a manifest file "),
                APP_MEMBER(WebappOptions.CreateWebappManifest));
  FFields.Check(page.Check(webapp, "WebappFullscreenCheckBox", "Run at full screen"),
                APP_MEMBER(WebappOptions.WebappFullscreen));
  QGroupBox* progressive = page.Group("Progressive WebApp");
  // This box and the one in the group above differ only in the option group they bind to:
  // ProWebAppOptions here, WebappOptions there. Each can be set without the other.
  FFields.Check(page.Check(progressive, "ProWebAppCreateManifestCheckBox", "Create a manifest file"),
                APP_MEMBER(ProWebAppOptions.CreateWebappManifest));
  // The app stores the position in this list, not its text: "Full screen" is 0 and "Browser" is 3.
  // Reordering or inserting entries would give stored values another meaning, while translating
  // them does no harm.
  FFields.ListIndex(page.TranslatedList(progressive, "ProWebAppDisplayComboBox", "Display",
                              {QStringLiteral("Full screen"), QStringLiteral("Standalone"), QStringLiteral("Minimal UI"),
                               QStringLiteral("Browser")}),
                    APP_MEMBER(ProWebAppOptions.DisplayMode));
  // Stored by position as well, from "Any" at 0 to "Portrait secondary" at 7, so new entries can
  // be added only at the end without shifting existing ones.
  FFields.ListIndex(page.TranslatedList(progressive, "ProWebAppOrientationComboBox", "Orientation",
                              {QStringLiteral("Any"), QStringLiteral("Natural"), QStringLiteral("Landscape"),
                               QStringLiteral("Lanscape primary"), QStringLiteral("Landscape secondary"),
                               QStringLiteral("Portrait"), QStringLiteral("Portrait primary"),
                               QStringLiteral("Portrait secondary")}),
                    APP_MEMBER(ProWebAppOptions.OrientationMode));
  FFields.HtmlColor(page.Color(progressive, "ProWebAppThemeColorBox", "Theme color"),
                APP_MEMBER(ProWebAppOptions.ThemeColor), QStringLiteral("#ffffff"));
  FFields.HtmlColor(page.Color(progressive, "ProWebAppBgColorBox", "Background color"),
                APP_MEMBER(ProWebAppOptions.BgColor), QStringLiteral("#ffffff"));
  return page.Finish();
}

QWidget* TAppOptionsDockForm::CreateWebExtensionPage()
{
  TOptionPage page("WebExtensionPage", "Web Extension");
  QGroupBox* general = page.Group("General");
  FFields.Check(page.Check(general, "WebExtCreateManifestCheckBox", "Create a manifest file"),
                APP_MEMBER(WebExtOptions.CreateWebExtManifest));
  return page.Finish();
}

} // namespace Vantaro::Designtime
