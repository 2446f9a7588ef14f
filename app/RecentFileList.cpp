#include "app/RecentFileList.h"

#include "app/CommandTable.h"
#include "app/Resource.h"
#include "bridge/PathText.h"

#include <QAction>
#include <QDir>
#include <QSettings>

#include <utility>

QString RecentFullPath(const QString& strPathName) {
    return QStringFromPath(FullPathName(PathFromQString(strPathName)));
}

CRecentFileList::CRecentFileList(int nSize, QString strSection, QString strEntryFormat)
    : m_nSize(nSize), m_strSection(std::move(strSection)),
      m_strEntryFormat(std::move(strEntryFormat)) {}

namespace {

// The entry of a name as the system compares names: letter case aside on Windows.
qsizetype IndexOfName(const QStringList& names, const QString& strFull) {
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(strFull, cs) == 0)
            return i;
    }
    return -1;
}

} // namespace

void CRecentFileList::Add(const QString& strPathName) {
    const QString strFull = RecentFullPath(strPathName);
    const qsizetype nAt = IndexOfName(m_arrNames, strFull);
    if (nAt >= 0)
        m_arrNames.removeAt(nAt);
    m_arrNames.prepend(strFull);
    while (m_arrNames.size() > m_nSize)
        m_arrNames.removeLast();
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < m_arrNames.size())
        m_arrNames.removeAt(nIndex);
}

void CRecentFileList::Remove(const QString& strPathName) {
    Remove(static_cast<int>(IndexOfName(m_arrNames, RecentFullPath(strPathName))));
}

void CRecentFileList::ReadList(QSettings& settings) {
    m_arrNames.clear();
    settings.beginGroup(m_strSection);
    for (int i = 1; i <= m_nSize; ++i) {
        const QString strName = PathOfSetting(settings.value(m_strEntryFormat.arg(i)));
        if (!strName.isEmpty())
            m_arrNames << strName;
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const {
    settings.remove(m_strSection);
    settings.beginGroup(m_strSection);
    for (qsizetype i = 0; i < m_arrNames.size(); ++i)
        settings.setValue(m_strEntryFormat.arg(i + 1), SettingOfPath(m_arrNames[i]));
    settings.endGroup();
}

void CRecentFileList::UpdateMenu(const std::vector<QAction*>& actions) const {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        QAction* pAction = actions[i];
        if (i < static_cast<std::size_t>(m_arrNames.size())) {
            QString strName =
                ShownPath(GetDisplayName(m_arrNames[static_cast<qsizetype>(i)], kMaxDisplayLength));
            strName.replace(QLatin1Char('&'), QLatin1String("&&"));
            pAction->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(strName));
            pAction->setEnabled(true);
            pAction->setVisible(true);
        } else if (i == 0) {
            pAction->setText(CommandText(FindCommand(ID_FILE_MRU_FILE1)->pszText));
            pAction->setEnabled(false);
            pAction->setVisible(true);
        } else {
            pAction->setVisible(false);
            pAction->setEnabled(false);
        }
    }
}

QString CRecentFileList::GetDisplayName(const QString& strPathName, int nMaxLength) {
    if (strPathName.size() <= nMaxLength)
        return strPathName;
    const QString strNative = QDir::toNativeSeparators(strPathName);
    const QChar sep = QDir::separator();
    // The root: "/" here, "C:\" or "\\server\share\" on Windows.
    qsizetype nRoot = 0;
    if (strNative.startsWith(QStringLiteral("\\\\"))) {
        // For \\server\share\dir the first search finds the separator after server, the second the
        // one after share; if that is missing, -1 + 1 leaves the root empty.
        nRoot = strNative.indexOf(sep, 2);
        nRoot = nRoot < 0 ? 0 : strNative.indexOf(sep, nRoot + 1) + 1;
    } else if (strNative.size() >= 3 && strNative[1] == QLatin1Char(':') && strNative[2] == sep) {
        nRoot = 3;
    } else if (strNative.startsWith(sep)) {
        nRoot = 1;
    }
    const QString strRoot = strNative.left(nRoot);
    const QStringList parts = strNative.mid(nRoot).split(sep, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return strNative;
    const QString strEllipsis = QStringLiteral("...");
    QString strTail = parts.last();
    if (strRoot.size() + strEllipsis.size() + 1 + strTail.size() > nMaxLength)
        return strTail;
    // With a limit of 30, /home/ann/projects/maps/site.txt (32) grows its tail to
    // projects/maps/site.txt, 1 + 3 + 1 + 22 = 27; adding ann would make 31, so the result is
    // /.../projects/maps/site.txt.
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        const QString strLonger = parts[i] + sep + strTail;
        if (strRoot.size() + strEllipsis.size() + 1 + strLonger.size() > nMaxLength)
            break;
        strTail = strLonger;
    }
    return strRoot + strEllipsis + sep + strTail;
}
