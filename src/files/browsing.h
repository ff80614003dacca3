#pragma once

#include <QString>
#include <QStringList>

// Where the file dialogs start: the user's home folder, in folder-path form.
QString homeFolder();

// The root paths of the mounted volumes that can be browsed, "/" first.
QStringList browsableVolumes();

// The volume root that holds the given folder.
QString volumeOf(const QString &folder);
