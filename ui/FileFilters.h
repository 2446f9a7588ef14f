// The last filter of the Open and Export dialogs. Qt's dialog matches "*.*" only with names
// that have a dot in them; "*" is the pattern that shows every file.
#pragma once

#include <QString>

inline QString AllFilesFilter() {
    return QStringLiteral("All Files (*)");
}
