// Prints, as one JSON document, what the program can ask its help for and
// what the generated parts of the help pages are made of (THelpTopics):
// tools/generate-help.py reads it.
//
//   vantaro_help_tables <program folder>
#include "help/helptopics.h"
#include "shared/controltypes.h"
#include "shared/programpaths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Vantaro::Tests;

namespace {
namespace OWN {

QJsonArray Strings(const QStringList& Values) { return QJsonArray::fromStringList(Values); }

// Writes each pair as a two-element array, such as ["app-views.html", "Views, frames and
// dialogs"]. An array keeps the order and any repeated first value, which an object keyed by the
// first value would lose.
QJsonArray Pairs(const QList<QPair<QString, QString>>& Values)
{
  QJsonArray array;
  for (const auto& [first, second] : Values)
    array.append(QJsonArray{first, second});
  return array;
}

// All keys are written for every control. One that the factory could not create still appears,
// with an empty class name and empty lists.
QJsonObject ControlJson(const THelpControl& Control)
{
  QJsonArray properties;
  for (const THelpProperty& property : Control.Properties)
    properties.append(QJsonObject{{QStringLiteral("name"), property.Name},
                                  {QStringLiteral("type"), property.TypeName},
                                  {QStringLiteral("kind"), property.Kind},
                                  {QStringLiteral("category"), property.InspectorCategory},
                                  {QStringLiteral("values"), Strings(property.Values)}});
  QJsonArray style;
  for (const THelpStyleCategory& category : Control.Style)
    style.append(QJsonObject{{QStringLiteral("name"), category.Name},
                             {QStringLiteral("properties"), Strings(category.Properties)},
                             {QStringLiteral("declarations"), Strings(category.Declarations)}});
  // The caption is looked up here because THelpControl carries only the category itself.
  return {{QStringLiteral("role"), Control.Role},
          {QStringLiteral("name"), Control.Name},
          {QStringLiteral("category"), Control.Category},
          {QStringLiteral("categoryCaption"), Vantaro::Shared::TControlTypes::CategoryCaption(Control.Category)},
          {QStringLiteral("topic"), Control.Topic},
          {QStringLiteral("class"), Control.ClassName},
          {QStringLiteral("editable"), Control.EditableProps},
          {QStringLiteral("properties"), properties},
          {QStringLiteral("events"), Strings(Control.Events)},
          {QStringLiteral("style"), style}};
}

} // namespace OWN
} // namespace

int main(int argc, char** argv)
{
  // Takes argc by reference and may remove arguments meant for Qt, so the count is checked
  // afterwards.
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  // Has to come before the first THelpTopics call, so that whatever is looked up through
  // TProgramPaths uses the folder given. The argument is in the local 8-bit encoding.
  Vantaro::Shared::TProgramPaths::SetProgramFolderOverride(QString::fromLocal8Bit(argv[1]));

  QJsonArray controls;
  for (const THelpControl& control : THelpTopics::Controls())
    controls.append(OWN::ControlJson(control));
  QJsonArray appInspector;
  for (const auto& [category, properties] : THelpTopics::AppInspector())
    appInspector.append(QJsonObject{{QStringLiteral("name"), category}, {QStringLiteral("properties"), OWN::Strings(properties)}});
  QJsonArray requests;
  // Each request becomes a triple of topic, anchor and asker, such as ["app-options.html",
  // "#interface-options", "app options"]. Repeated requests are kept.
  for (const THelpRequest& request : THelpTopics::Requests())
    requests.append(QJsonArray{request.Topic, request.Anchor, request.Asker});

  // QJsonObject sorts its keys, so the order written here does not show in the output; only the
  // arrays keep theirs. The flags of ViewInspector are frame first, then dialog.
  const QJsonObject tables{
    {QStringLiteral("controls"), controls},
    {QStringLiteral("appEvents"), OWN::Strings(THelpTopics::AppEvents())},
    {QStringLiteral("viewEvents"), OWN::Strings(THelpTopics::ViewEvents())},
    {QStringLiteral("appInspector"), appInspector},
    {QStringLiteral("viewInspector"),
     QJsonObject{{QStringLiteral("view"), OWN::Strings(THelpTopics::ViewInspector(false, false))},
                 {QStringLiteral("frame"), OWN::Strings(THelpTopics::ViewInspector(true, false))},
                 {QStringLiteral("dialog"), OWN::Strings(THelpTopics::ViewInspector(false, true))}}},
    {QStringLiteral("ideOptionsPages"), OWN::Pairs(THelpTopics::IdeOptionsPages())},
    {QStringLiteral("appOptionsPages"), OWN::Pairs(THelpTopics::AppOptionsPages())},
    {QStringLiteral("panelsAndDialogs"), OWN::Pairs(THelpTopics::PanelAndDialogTopics())},
    {QStringLiteral("requests"), requests}};
  const QByteArray text = QJsonDocument(tables).toJson(QJsonDocument::Indented);
  // The JSON is UTF-8 and goes out by its byte count. Standard output carries only this document,
  // as the usage text goes to stderr, so a reader can parse all of it.
  std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
  return 0;
}
