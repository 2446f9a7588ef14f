// The design's figures under the profile chart, each by its name in words and its value
// ("Largest drop 13"), in rows that wrap at the panel's width like words of a line, and
// following the profile the panel shows.
#pragma once

#include "profile/ElevationProfile.h"

#include <QWidget>

class QLabel;

class CProfileFigures : public QWidget {
    Q_OBJECT
public:
    explicit CProfileFigures(QWidget* pParent = nullptr);

    // Shows the figures of profile; a profile without segments has none, and the figures
    // hide.
    void SetProfile(const CElevationProfile& profile);

    // The value a figure shows, by its key ("largest_drop"); empty where there is none.
    QString ValueText(const QString& strKey) const;
    // The figure's name and value as it is shown and read out: "Largest drop 13".
    QString ShownText(const QString& strKey) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int cx) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // Lays the figures out in rows at width cx, moving them there when bMove; returns the
    // height they take.
    int Flow(int cx, bool bMove) const;
    QLabel* LabelOf(const QString& strKey) const;

    QLabel* m_pLabels[kFigureCount];
    QString m_strValues[kFigureCount];
};
