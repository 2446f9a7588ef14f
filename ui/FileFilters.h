// The last filter of the Open and Export dialogs. Qt's dialog matches "*.*" only with names
// that have a dot in them; "*" is the pattern that shows every file.
#pragma once

#include "ui/StringTable.h"

#include <QString>

inline QString AllFilesFilter() {
    return LoadString(IDS_ALL_FILES_FILTER);
}
