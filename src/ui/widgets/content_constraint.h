#pragma once

#include <QPointer>
#include <QWidget>

// Limits a page's content to a maximum width with 24 pixels of space on its left and right, and places it in the
// available space by the alignment (horizontally: left, right, leading or centre; vertically: top, bottom or
// centre). On a window narrower than the maximum width plus the margins the content shrinks and the margins stay.
// Vertically the content fills the height unless its size policy cannot grow; then it keeps its preferred height.
class ZContentConstraint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 24;
    // The widths that pages use.
    static constexpr int kMainPageWidth = 1240;
    static constexpr int kNarrowDetailWidth = 480;
    static constexpr int kSettingsWidth = 640;

    ZContentConstraint(QWidget *content, int maxWidth, Qt::Alignment alignment = Qt::AlignTop | Qt::AlignHCenter,
                       QWidget *parent = nullptr);

    QWidget *content() const { return _content; }
    int maxWidth() const { return _maxWidth; }
    Qt::Alignment alignment() const { return _alignment; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeContent();
    void askScrollArea();
    void updateHeightForWidthPolicy();

    QPointer<QWidget> _content;
    int _maxWidth;
    Qt::Alignment _alignment;
};
