// The recent-file list of the File menu: full paths, the newest first, kept in the
// settings between runs.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QSettings;

class CRecentFileList {
public:
    // Display names longer than this are shortened from the middle.
    static constexpr int kMaxDisplayLength = 30;

    CRecentFileList(int nSize, QString strSection, QString strEntryFormat);

    // Puts the file first, dropping an older entry for the same path and the oldest entry
    // beyond the list's size. A relative path is made absolute.
    void Add(const QString& strPathName);
    void Remove(int nIndex);
    // Removes the entry for the path, if there is one.
    void Remove(const QString& strPathName);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_arrNames.size()); }
    const QString& operator[](int nIndex) const { return m_arrNames[nIndex]; }

    void ReadList(QSettings& settings);
    // Replaces the section, so that removed entries do not come back.
    void WriteList(QSettings& settings) const;

    // Shows the entries on the menu's recent-file actions ("&1 name" ...), or the grayed
    // placeholder on the first one while the list is empty.
    void UpdateMenu(const std::vector<QAction*>& actions) const;

    // The name an entry shows: the whole path when it fits, else the root, "...", and as
    // many of the last components as fit; the file name alone when not even that fits.
    static QString GetDisplayName(const QString& strPathName, int nMaxLength);

    QStringList m_arrNames;

private:
    int m_nSize;
    QString m_strSection;
    QString m_strEntryFormat; // "File%1"
};

// The full path of a file name as the list keeps it.
QString RecentFullPath(const QString& strPathName);
