#include "ui/widgets/content_constraint.h"

#include <QEvent>
#include <QStyle>

ZContentConstraint::ZContentConstraint(QWidget *content, int maxWidth, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), _content(content), _maxWidth(maxWidth), _alignment(alignment)
{
    if (_content)
        _content->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(_content && _content->hasHeightForWidth());
    setSizePolicy(policy);
}

QSize ZContentConstraint::sizeHint() const
{
    if (!_content)
        return {2 * kSideMargin, 0};
    const QSize hint = _content->sizeHint();
    return {qMin(hint.width(), _maxWidth) + 2 * kSideMargin, hint.height()};
}

QSize ZContentConstraint::minimumSizeHint() const
{
    if (!_content)
        return {2 * kSideMargin, 0};
    const QSize hint = _content->minimumSizeHint().expandedTo(_content->minimumSize());
    return {qMin(hint.width(), _maxWidth) + 2 * kSideMargin, hint.height()};
}

bool ZContentConstraint::hasHeightForWidth() const { return _content && _content->hasHeightForWidth(); }

int ZContentConstraint::heightForWidth(int width) const
{
    if (!_content)
        return 0;
    return _content->heightForWidth(qMin(_maxWidth, qMax(0, width - 2 * kSideMargin)));
}

void ZContentConstraint::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

bool ZContentConstraint::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::LayoutDirectionChange) {
        updateGeometry();
        placeContent();
    }
    return QWidget::event(event);
}

void ZContentConstraint::placeContent()
{
    if (!_content)
        return;
    const QRect available = rect().adjusted(kSideMargin, 0, -kSideMargin, 0);
    const int width = qMax(0, qMin(_maxWidth, available.width()));
    int height = available.height();
    if (!(_content->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag)) {
        const int preferred =
            _content->hasHeightForWidth() ? _content->heightForWidth(width) : _content->sizeHint().height();
        height = qMin(available.height(), preferred);
    }
    const QRect placed = QStyle::alignedRect(layoutDirection(), _alignment, QSize(width, height), available);
    _content->setGeometry(placed);
}

#include "moc_content_constraint.cpp"
