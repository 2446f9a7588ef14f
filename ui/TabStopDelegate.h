// Draws a list line with its tab characters expanded at fixed tab stops, as a list box
// with tab stops does, so the columns of the segment lines line up. A line cut off at the
// list's right edge shows whole in a tooltip.
#pragma once

#include <QStyledItemDelegate>
#include <QTextOption>

class CTabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CTabStopDelegate(qreal dTabStop, QObject* pParent = nullptr);

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // One text line high, and as wide as the widest line (SetLinesWidth), so that a list
    // scrolls sideways to the end of every line; nothing is measured here.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width of strLine's text in font, its tabs expanded.
    qreal TextWidth(const QString& strLine, const QFont& font) const;
    // The width every line is given: the widest line's text and the item's margins.
    void SetLinesWidth(int cxText) { m_cxLines = cxText; }
    bool helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The line as a tooltip shows it: each run of tabs becomes a gap of three spaces.
    static QString ToolTipText(const QString& strLine);

    qreal m_dTabStop;  // pixels between two tab stops
    int m_cxLines = 0; // the widest line's text

private:
    QTextOption TextOption() const;
    // The rectangle the style gives the line's text. Fills opt for the line, but with the
    // text taken out into strText: the style draws all but the text.
    QRect TextRect(QStyleOptionViewItem& opt, const QModelIndex& index, QString& strText) const;
};
