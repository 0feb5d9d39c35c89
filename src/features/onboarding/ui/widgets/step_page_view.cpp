/*
 * Shows one page of a strip at a time and slides between pages by moving their geometry. The
 * position is an offset in pages: _current at rest, or the running animation's value during a
 * slide. Each value goes through place(), which only positions pages, while settle() also hides
 * all but the current one. setCurrentIndex() makes every page visible before a slide, and settle()
 * ends it.
 */
#include "features/onboarding/ui/widgets/step_page_view.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

StepPageView::StepPageView(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("stepPageView")); }

void StepPageView::addPage(QWidget *page)
{
    // Reparenting comes first because settle() places the page in this widget's coordinates and
    // hides it unless its index is _current.
    page->setParent(this);
    _pages.append(page);
    settle();
}

bool StepPageView::isSliding() const { return _slide && _slide->state() == QAbstractAnimation::Running; }

void StepPageView::setCurrentIndex(int index, bool animated)
{
    if (index < 0 || index >= count())
        return;
    // The strip's offset now, in pages, so that a slide that is overtaken continues from where it is.
    const qreal from = _slide ? _slide->currentValue().toReal() : _current;
    if (QVariantAnimation *running = _slide) {
        running->disconnect(this);
        running->stop();
        // Deleting at once clears the QPointer, so settle() and resizeEvent() no longer see the
        // old slide.
        delete running;
    }
    _current = index;
    if (!animated || std::abs(from - index) < 1e-6 || !isVisible()) {
        settle();
        return;
    }
    for (QWidget *page : std::as_const(_pages))
        page->setVisible(true);
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(slideDurationMs);
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setStartValue(from);
    slide->setEndValue(qreal(index));
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { place(value.toReal()); });
    connect(slide, &QVariantAnimation::finished, this, [this] { settle(); });
    _slide = slide;
    place(from);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void StepPageView::place(qreal offset)
{
    const int pageWidth = width();
    for (int index = 0; index < count(); ++index) {
        // At offset 0.5 and width 800, page 0 sits at x = -400 and page 1 at x = 400.
        const int x = static_cast<int>(std::lround((index - offset) * pageWidth));
        _pages[index]->setGeometry(x, 0, pageWidth, height());
    }
}

void StepPageView::settle()
{
    place(_current);
    for (int index = 0; index < count(); ++index)
        _pages[index]->setVisible(index == _current);
}

void StepPageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // During a slide the animation's own value is used, so a resize does not make the strip jump
    // to its target.
    place(_slide ? _slide->currentValue().toReal() : _current);
}

QSize StepPageView::sizeHint() const
{
    QSize size;
    for (const QWidget *page : _pages)
        size = size.expandedTo(page->sizeHint());
    return size;
}

QSize StepPageView::minimumSizeHint() const { return {0, 0}; }

#include "moc_step_page_view.cpp"
