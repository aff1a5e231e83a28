#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace Vantaro::Shared {

class TCompilerModule;

// The browser extension of the generated app: the program's four templates
// of WebExtension/ filled with the app's version, name, description and size
// and written to the root of the output folder (manifest.json,
// manifest_firefox.json, firefox.html, ReadMe.txt).
class TWebExtensionWriter
{
public:
  explicit TWebExtensionWriter(TCompilerModule& Compiler);

  // WriteWebExtensionFiles.
  void Run(pugi::xml_node App);

  // A text file as the templates are kept: the encoding its byte-order mark
  // names (UTF-8, UTF-16 LE or BE), UTF-8 without one.
  struct TTextFile
  {
    QString Text;
    // The byte-order mark read (empty when none); written back as it came.
    QByteArray Bom;
  };
  static TTextFile DecodeTemplate(const QByteArray& Bytes);
  // Text's lines, each followed by CR LF, in the encoding of Bom (with it).
  static QByteArray EncodeLikeTemplate(const QString& Text, const QByteArray& Bom);

private:
  // Reads the template FileName, replaces its placeholders (letter case
  // ignored; Values in the same order as Placeholders) and writes it under
  // the same name to the root of the output folder: in the template's
  // encoding, but a manifest (*.json) as UTF-8 without a byte-order mark.
  void FillTemplate(const QString& TemplateDir, const QString& FileName, const QStringList& Placeholders,
                    const QStringList& Values);

  TCompilerModule& FCompiler;
};

} // namespace Vantaro::Shared
