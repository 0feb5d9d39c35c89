#include "ui/widgets/content_constraint.h"

#include <QChildEvent>
#include <QEvent>
#include <QStyle>

ZContentConstraint::ZContentConstraint(QWidget *content, int maxWidth, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), _content(content), _maxWidth(maxWidth), _alignment(alignment)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A content that is already polished says so at once (ChildPolished); any other says so when it is polished.
    if (_content)
        _content->setParent(this);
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
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::LayoutDirectionChange:
        updateGeometry();
        placeContent();
        break;
    case QEvent::ChildPolished:
        if (static_cast<QChildEvent *>(event)->child() == _content)
            updateHeightForWidthPolicy();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Layouts ask hasHeightForWidth(); a scroll area whose widget this is reads the size policy instead. The policy
// follows the content once the content is polished: asked before, the content's layout would be computed with
// fonts and sizes that its style sheet is about to change, and thrown away.
void ZContentConstraint::updateHeightForWidthPolicy()
{
    const bool heightForWidth = _content && _content->hasHeightForWidth();
    QSizePolicy policy = sizePolicy();
    if (policy.hasHeightForWidth() == heightForWidth)
        return;
    policy.setHeightForWidth(heightForWidth);
    setSizePolicy(policy);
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
