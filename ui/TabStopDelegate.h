// Draws a list line with its tab characters expanded at fixed tab stops, as a list box
// with tab stops does, so the columns of the segment lines line up.
#pragma once

#include <QStyledItemDelegate>

class CTabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CTabStopDelegate(qreal dTabStop, QObject* pParent = nullptr);

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // One text line high; the width is the view's, so nothing is measured.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    qreal m_dTabStop; // pixels between two tab stops
};
