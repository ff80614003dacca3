#pragma once

#include <QString>
#include <QStringList>

// Where the file dialogs start and what their drive lists offer: the one
// place where drives mean something different on each platform
// (browsing_unix.cpp, browsing_win.cpp), in folder-path form.

// The folder that the bare drive "C:" opens, where the save and load
// dialogs start: the home folder, on Windows C:'s current folder.
QString bareDriveFolder();

// The folder that the root "C:\" opens, where the export dialog starts: the
// home folder, on Windows C:\ itself.
QString driveRootFolder();

// The drive list: the root paths of the volumes that can be browsed, "/"
// first; on Windows the drive letters.
QStringList browsableVolumes();

// The volume root that holds the given folder.
QString volumeOf(const QString &folder);
