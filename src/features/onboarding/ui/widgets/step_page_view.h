#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// Pages side by side in a strip of which one page shows at a time. It moves only when told to (no dragging or
// swiping): setCurrentIndex slides the strip to the page. While no slide runs, only the current page is visible,
// so focus and clicks never reach a page off screen.
class StepPageView : public QWidget {
    Q_OBJECT
public:
    explicit StepPageView(QWidget *parent = nullptr);

    static constexpr int slideDurationMs = 250;

    // Takes ownership of the page and appends it.
    void addPage(QWidget *page);
    int count() const { return static_cast<int>(_pages.size()); }
    QWidget *page(int index) const { return _pages.value(index); }

    int currentIndex() const { return _current; }
    // Shows the page at `index`; animated, the strip slides there in slideDurationMs with an ease-in-out curve.
    void setCurrentIndex(int index, bool animated);
    bool isSliding() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(qreal offset);
    void settle();

    QList<QWidget *> _pages;
    int _current = 0;
    QPointer<QVariantAnimation> _slide;
};
