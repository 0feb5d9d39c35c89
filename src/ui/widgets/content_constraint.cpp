#include "ui/widgets/content_constraint.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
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
        // The content's layout may have come to depend on the width only now (items added after it was polished).
        if (_content && _content->testAttribute(Qt::WA_WState_Polished))
            updateHeightForWidthPolicy();
        updateGeometry();
        placeContent();
        askScrollArea();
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

// A scroll area that holds this as its widget hears nothing of a new height for its width: the layout request that
// updateGeometry posts goes to its viewport, which hands it on to no one, and the content would keep the height of
// its old layout (squeezed when it grew). The scroll area itself is asked to lay its widget out again.
void ZContentConstraint::askScrollArea()
{
    QWidget *viewport = parentWidget();
    auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
    if (area && area->widget() == this)
        QCoreApplication::postEvent(area, new QEvent(QEvent::LayoutRequest));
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
