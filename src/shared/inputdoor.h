#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace Vantaro::Shared {

// The one way a compile decides what it may read of the files and folders
// it copies without making them: the app's own files and folders, the
// pictures and icons a project names, the template, themes and plug-ins.
// A copy never follows a link out of the folder it copies: a project from
// a zip or a checkout may carry a link to the user's keys or to /etc, and
// what is copied into the app is served to every machine on the network.
//
// The rule, one function for a file (Admit) and one for a folder
// (PlanTree), both answered before the first byte is written:
// - a path is read from its base: the deepest of the Within folders that
//   holds it by its name (the project folder, for the app's files), or its
//   own folder when none does;
// - every link on the way from the base, the path's own entry included,
//   must lead into the base or into one of the Within folders (compared
//   with every link resolved); otherwise the path is left out, naming the
//   link;
// - inside a folder copied, a link to a file that lies there (or in a
//   Within folder) is copied as that file; a link to a folder, or to
//   anything outside, is left out naming it.
class TInputDoor
{
public:
  TInputDoor() = delete;

  // The path the file or folder Path is to be read from (every link on the
  // way resolved), or "" when nothing is there (Link empty) or a link leads
  // out (Link names it).
  static QString Admit(const QString& Path, const QStringList& Within, QString& Link);

  // A copy of a whole folder, every file and folder of it decided.
  struct TPlan
  {
    struct TFile
    {
      // What is read: the file itself, or the file a link inside leads to.
      QString Source;
      // Relative to the folder copied ('/'-separated).
      QString Target;
      qint64 Size = 0;
      qint64 ModifiedMs = 0;
    };
    // The folder read (every link resolved); "" when it was left out.
    QString Root;
    // Relative to the folder copied, each after its parent.
    QStringList Folders;
    std::vector<TFile> Files;
    // The links left out, by their paths; the first may be the folder's own
    // (Root then is empty).
    QStringList LeftOut;
  };
  // The plan of a copy of the folder Folder. Entries that are neither
  // files, folders nor links (pipes, devices, sockets) and links that lead
  // nowhere copy nothing and are not named.
  static TPlan PlanTree(const QString& Folder, const QStringList& Within);
};

} // namespace Vantaro::Shared
