#include "ui/CollectionDock.h"

#include "ui/DockPlace.h"
#include "ui/KorvaneView.h"
#include "ui/StringTable.h"

#include <QMainWindow>

CCollectionDock::CCollectionDock(QMainWindow* pFrame, bool bUseSettings)
    : QDockWidget(LoadString(IDS_COLLECTION_TITLE), pFrame), m_pPanel(new CCollectionPanel(this)) {
    setObjectName(QStringLiteral("IDW_COLLECTION"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setWidget(m_pPanel);
    m_pPlace = new CDockPlace(this, pFrame, QStringLiteral("Collection"), Qt::LeftDockWidgetArea,
                              bUseSettings);
}

void CCollectionDock::SetView(CKorvaneView* pView) {
    m_pView = pView;
    m_pPlace->SetView(pView);
    connect(pView, &CKorvaneView::documentChanged, this, &CCollectionDock::OnViewChanged);
    OnViewChanged();
}

void CCollectionDock::ShowFolder(const std::string& strFolder) {
    show();
    raise();
    m_pPanel->ShowFolder(strFolder, m_pView != nullptr ? m_pView->m_nStartElevation : 1);
}

void CCollectionDock::OnViewChanged() {
    if (m_pView == nullptr)
        return;
    m_pPanel->SetOpenDesign(m_pView->GetDocument().GetPathName());
    m_pPanel->SetStartElevation(m_pView->m_nStartElevation);
}
