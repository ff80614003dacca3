#pragma once

#include <QString>

// Folder + name, with a separator between them unless the folder already ends
// in one (a root such as "/" or "C:\"). Works on native or Qt separators.
QString joinPath(const QString &folder, const QString &name);

// How a folder list reports a folder: native separators, no trailing
// separator, except a root, which keeps its own.
QString folderPathForm(const QString &path);
