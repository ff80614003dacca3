#pragma once

#include <QString>

// Folders for the file dialogs to list, made on first use in a temporary
// folder that is removed when the benchmarks end.
namespace FixtureFolders {

// A folder holding count empty sprite files (a mix of ".83B" and ".83b").
QString withFiles(int count);
// A folder holding count empty sub-folders.
QString withSubfolders(int count);
// An empty folder.
QString empty();

}
