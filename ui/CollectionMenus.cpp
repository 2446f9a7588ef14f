#include "ui/CollectionMenus.h"

#include "bridge/PathText.h"
#include "platform/MessageBox.h"
#include "ui/CollectionModel.h"
#include "ui/DesktopLaunch.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QUrl>

CCollectionMenus::CCollectionMenus(QTableView* pTable, const CCollectionModel& model,
                                   const CCollectionFilter& filter)
    : QObject(pTable), m_pTable(pTable), m_model(model), m_filter(filter),
      m_pRowMenu(new QMenu(pTable)), m_pHeaderMenu(new QMenu(pTable)) {
    m_pRowMenu->setObjectName(QStringLiteral("IDR_COLLECTION_MENU"));
    m_pOpenFolder = m_pRowMenu->addAction(LoadString(IDS_COLLECTION_OPEN_FOLDER), this,
                                          &CCollectionMenus::OnOpenContainingFolder);
    m_pOpenFolder->setObjectName(QStringLiteral("ID_COLLECTION_OPEN_FOLDER"));
    m_pCopyPath = m_pRowMenu->addAction(LoadString(IDS_COLLECTION_COPY_PATH), this,
                                        &CCollectionMenus::OnCopyPath);
    m_pCopyPath->setObjectName(QStringLiteral("ID_COLLECTION_COPY_PATH"));
    m_pHeaderMenu->setObjectName(QStringLiteral("IDR_COLLECTION_COLUMNS_MENU"));
    m_pHeaderMenu->setTitle(LoadString(IDS_COLLECTION_COLUMNS));
    pTable->installEventFilter(this);
    pTable->viewport()->installEventFilter(this);
    pTable->horizontalHeader()->installEventFilter(this);
}

const COLLECTION_ROW* CCollectionMenus::CurrentRow() const {
    const QModelIndex source = m_filter.mapToSource(m_pTable->currentIndex());
    return source.isValid() ? &m_model.Row(source.row()) : nullptr;
}

void CCollectionMenus::OnOpenContainingFolder() {
    const COLLECTION_ROW* pRow = CurrentRow();
    if (pRow == nullptr)
        return;
    const QString strFolder = QFileInfo(QStringFromPath(pRow->strPath)).absolutePath();
    OpenWithDesktop(QUrl::fromLocalFile(strFolder), this, [this, strFolder](const QString& strWhy) {
        if (!strWhy.isEmpty() && m_pMessages != nullptr)
            ShowOwnedMessage(*m_pMessages, m_pTable->window(), kAppTitle,
                             LoadString(IDS_COLLECTION_FOLDER_LAUNCH_FAILED)
                                 .arg(QDir::toNativeSeparators(strFolder), strWhy),
                             MessageIcon::information);
        emit folderLaunchEnded();
    });
}

void CCollectionMenus::OnCopyPath() {
    if (const COLLECTION_ROW* pRow = CurrentRow())
        QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(ShownPath(pRow->strPath)));
}

void CCollectionMenus::ShowRowMenu(const QPoint& ptGlobal) {
    const bool bRow = CurrentRow() != nullptr;
    m_pOpenFolder->setEnabled(bRow);
    m_pCopyPath->setEnabled(bRow);
    m_pRowMenu->popup(ptGlobal);
}

// One item for each column the person may hide: the name stays, and the folder follows
// Include subfolders.
void CCollectionMenus::ShowHeaderMenu(const QPoint& ptGlobal) {
    m_pHeaderMenu->clear();
    QHeaderView* pHeader = m_pTable->horizontalHeader();
    for (int nColumn = 0; nColumn < CCollectionModel::kColumns; ++nColumn) {
        if (nColumn == CCollectionModel::colName || nColumn == CCollectionModel::colFolder)
            continue;
        QAction* pAction = m_pHeaderMenu->addAction(
            m_model.headerData(nColumn, Qt::Horizontal, Qt::DisplayRole).toString());
        pAction->setObjectName(QStringLiteral("ID_COLLECTION_COLUMN_%1").arg(nColumn));
        pAction->setCheckable(true);
        pAction->setChecked(!pHeader->isSectionHidden(nColumn));
        connect(pAction, &QAction::toggled, m_pTable, [this, nColumn](bool bShown) {
            m_pTable->setColumnHidden(nColumn, !bShown);
            // A column shown again after it was hidden at no width gets its room back.
            if (bShown && m_pTable->columnWidth(nColumn) < 8)
                m_pTable->resizeColumnToContents(nColumn);
        });
    }
    m_pHeaderMenu->popup(ptGlobal);
}

// From the keyboard the menu opens below the chosen row.
QPoint CCollectionMenus::KeyboardMenuPoint() const {
    const QRect rc = m_pTable->visualRect(m_pTable->currentIndex());
    return m_pTable->viewport()->mapToGlobal(rc.isValid() ? rc.bottomLeft() : QPoint(0, 0));
}

bool CCollectionMenus::eventFilter(QObject* pWatched, QEvent* pEvent) {
    QHeaderView* pHeader = m_pTable->horizontalHeader();
    if (pEvent->type() == QEvent::ContextMenu) {
        auto* pMenuEvent = static_cast<QContextMenuEvent*>(pEvent);
        if (pWatched == pHeader) {
            ShowHeaderMenu(pMenuEvent->globalPos());
            return true;
        }
        if (pWatched == m_pTable->viewport() && pMenuEvent->reason() == QContextMenuEvent::Mouse) {
            const QModelIndex index = m_pTable->indexAt(pMenuEvent->pos());
            if (index.isValid())
                m_pTable->setCurrentIndex(index);
            ShowRowMenu(pMenuEvent->globalPos());
            return true;
        }
        if (pWatched == m_pTable || pWatched == m_pTable->viewport()) {
            ShowRowMenu(KeyboardMenuPoint());
            return true;
        }
    }
    // Shift+F10 opens a context menu on every desktop, and so does the Menu key.
    if (pEvent->type() == QEvent::KeyPress && pWatched == m_pTable) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bMenuKey = pKey->key() == Qt::Key_Menu && pKey->modifiers() == Qt::NoModifier;
        if (bMenuKey || (pKey->key() == Qt::Key_F10 && pKey->modifiers() == Qt::ShiftModifier)) {
            if (!m_pRowMenu->isVisible())
                ShowRowMenu(KeyboardMenuPoint());
            return true;
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}
