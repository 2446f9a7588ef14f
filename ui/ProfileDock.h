// The dockable panel around the elevation profile: its View menu item, where it stands and
// whether it shows (kept in the settings), its tie to the view's list, Save Picture As, and
// the design's figures beside the chart.
#pragma once

#include "ui/ProfileFigures.h"
#include "ui/ProfilePanel.h"

#include <QDockWidget>
#include <QString>

#include <string>

class CKorvaneView;
class QAction;
class QMainWindow;

class CProfileDock : public QDockWidget {
    Q_OBJECT
public:
    // Docks itself at the bottom of the frame, hidden, unless the settings say otherwise.
    // bUseSettings false: the panel's place is neither read from the settings nor saved,
    // for where the settings file is not one the program may use.
    CProfileDock(QMainWindow* pFrame, bool bUseSettings);

    // The view whose document and starting elevation the profile follows, and whose list
    // its clicks choose lines in.
    void SetView(CKorvaneView* pView);

    CProfilePanel* GetPanel() const { return m_pPanel; }
    CProfileFigures* GetFigures() const { return m_pFigures; }
    QAction* GetSavePictureAction() const { return m_pSavePicture; }

    // Computes the profile again from the view's document and starting elevation.
    void Refresh();
    // Asks for a file name and writes the picture there.
    void OnSavePicture();
    // An SVG document for a name ending in .svg, a PNG picture of the panel otherwise. On
    // failure nothing is changed and strError says why.
    bool SavePicture(const QString& strPath, QString& strError);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void RestoreSettings();
    void SaveSettings();
    void OnShownByUser();
    void OnLineClicked(int nLine);
    void OnListSelectionChanged();

    QMainWindow* m_pFrame;
    CKorvaneView* m_pView = nullptr;
    CProfilePanel* m_pPanel;
    CProfileFigures* m_pFigures;
    QAction* m_pSavePicture;
    std::string m_strTitle; // the file name of the design the profile shows
    Qt::DockWidgetArea m_area = Qt::BottomDockWidgetArea;
    bool m_bRestoring = false;
    bool m_bUseSettings;
    bool m_bShowWithFrame = false;  // floating and shown when the program ended
    bool m_bSettledVisible = false; // shown, as last restored or chosen
};
