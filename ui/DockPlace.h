// Where a dock panel of the main frame stands and whether it shows, kept in the settings
// under a group of its own and given back at the next start; and the room a panel makes for
// itself when the person turns it on.
#pragma once

#include <QDockWidget>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

class CKorvaneView;
class QMainWindow;

class CDockPlace : public QObject {
    Q_OBJECT
public:
    // Docks pDock in defaultArea of pFrame, hidden, unless the settings under strGroup say
    // otherwise. bUseSettings false: nothing is read from the settings or saved.
    CDockPlace(QDockWidget* pDock, QMainWindow* pFrame, const QString& strGroup,
               Qt::DockWidgetArea defaultArea, bool bUseSettings);

    // The form whose room the panel takes when it is turned on.
    void SetView(CKorvaneView* pView) { m_pView = pView; }
    Qt::DockWidgetArea GetArea() const { return m_area; }
    // The share of the room beside the form that the panel had when the program last ended,
    // given back once the frame shows; -1 for none.
    double GetSavedShare() const { return m_dSavedShare; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void RestoreSettings();
    void SaveSettings();
    void OnShownByUser();
    // Docked, the panel keeps its share of the room beside the form as the person resizes
    // the frame.
    void OnFrameResized(bool bByThePerson);
    void OnPanelResized();
    bool IsAcross() const; // docked above or below the form
    int Along(const QSize& size) const;
    double CurrentShare() const;
    void ApplySavedShare();
    // The share as it now is, written once the person has stopped dragging for a moment.
    void SaveShare();

    QDockWidget* m_pDock;
    QMainWindow* m_pFrame;
    CKorvaneView* m_pView = nullptr;
    QString m_strGroup;
    Qt::DockWidgetArea m_area;
    bool m_bRestoring = false;
    bool m_bUseSettings;
    bool m_bShowWithFrame = false;   // floating and shown when the program ended
    bool m_bSettledVisible = false;  // shown, as last restored or chosen
    double m_dShare = -1;            // the panel's share of the room beside the form; -1: none yet
    QSize m_frameSize;               // the frame's size when that share was taken
    double m_dSavedShare = -1;       // the share kept in the settings
    bool m_bSavedShareGiven = false; // that share has been given back
    QTimer m_shareSaving;            // runs from the panel's last change of size
};
