#pragma once

#include <QString>

namespace Vantaro::Designtime {

// Registers the project file extension ".kov" for the current user, so that
// opening a project file from the desktop starts the environment with the
// file as its argument. Stateless: class operations only.
//
// The association is made of three files in the user's XDG data folder
// (never a system folder):
//  - mime/packages/quorvel-vantaro-app.xml: the file type
//    "application/x-quorvel-vantaro-app" ("Quorvel Vantaro app") for *.kov;
//  - icons/hicolor/<n>x<n>/mimetypes/application-x-quorvel-vantaro-app.png:
//    the type's icon, made from the program's project icon;
//  - applications/quorvel-vantaro-app.desktop: the program that opens the
//    type, the running executable with the file as its only argument.
// After a change the desktop's databases are refreshed by
// update-mime-database and update-desktop-database, when installed.
class TExtensionAssociation
{
public:
  TExtensionAssociation() = delete;

  // The file type the association registers.
  static QString MimeTypeName();

  // With Force false nothing happens while IsAssociated is true. Otherwise
  // writes the three files (one that cannot be written is left out, the
  // others are still written) and refreshes the desktop's databases.
  // Failures are silent: IsAssociated then reports false.
  static void AssociateFileExt(bool Force);
  // Deletes each of the three files that exists, then refreshes the
  // desktop's databases.
  static void DeassociateFileExt();
  // True exactly when all three files exist (their contents are not
  // compared, so a moved program keeps its old path until a forced
  // association).
  static bool IsAssociated();

  static QString MimePackageFilePath();
  static QString IconFilePath();
  static QString DesktopFilePath();

  // The Exec value of the desktop entry that starts Program with the opened
  // file: Program quoted and escaped so that any path (blanks, quotes,
  // backslashes, percent signs, dollar signs) reaches the program unchanged.
  static QString DesktopExecValue(const QString& Program);

private:
  static bool WriteMimePackage();
  static bool WriteIcon();
  static bool WriteDesktopFile();
  static void NotifyDesktop();
};

} // namespace Vantaro::Designtime
