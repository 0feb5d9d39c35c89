#include "ui/design/focus_ring.h"

#include "platform/layout/text_input.h"
#include "ui/design/colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace {

constexpr qreal kRingWidth = 2.0;
constexpr qreal kLargestRadius = 20.0;
// A check box's corners, and the room between an indicator and the ring around it.
constexpr qreal kBoxRadius = 3.0;
constexpr qreal kRingOffset = 3.0;

struct RingShape {
    QRectF outer;
    qreal radius;
};

// The ring along the control's own shape: around the box of a check box or the circle of a radio button (not its
// text), a pill around a switch, else along the control's edge with its corners.
RingShape ringShape(const QWidget *target)
{
    const QRectF edge =
        QRectF(target->rect()).adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2);
    const auto *check = qobject_cast<const QCheckBox *>(target);
    const auto *radio = qobject_cast<const QRadioButton *>(target);
    if (!check && !radio)
        return {edge, std::min({edge.width() / 2, edge.height() / 2, kLargestRadius})};
    QStyleOptionButton option;
    option.initFrom(target);
    const QRect indicator = target->style()->subElementRect(
        check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, target);
    // Just outside the indicator (the line's middle half its width inside the offset), as far as the control leaves
    // room.
    const qreal out = kRingOffset - kRingWidth / 2;
    const QRectF outer = QRectF(indicator).adjusted(-out, -out, out, out) & edge;
    const bool round = radio || target->property("variant").toString() == QLatin1String("switch");
    return {outer, round ? std::min(outer.width(), outer.height()) / 2 : kBoxRadius + out};
}

// The ring itself: a child laid over the whole control, above its content, that lets every click through.
class RingFrame : public QWidget {
public:
    explicit RingFrame(QWidget *target) : QWidget(target)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(target->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const RingShape shape = ringShape(parentWidget());
        const QRectF outer = shape.outer;
        const qreal radius = shape.radius;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ZColors::pageBackground(this), kRingWidth));
        const QRectF inner = outer.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth);
        painter.drawRoundedRect(inner, std::max<qreal>(0, radius - kRingWidth),
                                std::max<qreal>(0, radius - kRingWidth));
        painter.setPen(QPen(ZColors::primary(this), kRingWidth));
        painter.drawRoundedRect(outer, radius, radius);
    }
};

// A scroll area around a page's content is no Tab stop of its own (a ring around the whole page would mark
// nothing): Tab goes through its controls, and the keys that scroll reach it from them.
void leaveOutOfTheTabOrder(QWidget *widget)
{
    if (auto *scroll = qobject_cast<QScrollArea *>(widget); scroll && (scroll->focusPolicy() & Qt::TabFocus))
        scroll->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

ZFocusRing *&ZFocusRing::instance()
{
    static ZFocusRing *ring = nullptr;
    return ring;
}

void ZFocusRing::install(QApplication &app)
{
    if (instance())
        return;
    instance() = new ZFocusRing(&app);
    app.installEventFilter(instance());
    // The widgets polished before now; later ones on their polish.
    for (QWidget *widget : QApplication::allWidgets())
        leaveOutOfTheTabOrder(widget);
}

QWidget *ZFocusRing::ringed() { return instance() && instance()->_frame ? instance()->_target.data() : nullptr; }

bool ZFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto *widget = qobject_cast<QWidget *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (widget && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !_pointing
            && !ZTextInput::is(widget))
            ring(widget);
        else if (widget)
            clear();
        break;
    }
    // Qt also hands the focus on as Tab does when the focused control is hidden or goes; after a click that is no
    // keyboard focus to show.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        _pointing = true;
        break;
    case QEvent::KeyPress:
        _pointing = false;
        break;
    case QEvent::Polish:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            leaveOutOfTheTabOrder(widget);
        break;
    case QEvent::FocusOut:
        if (watched == _target)
            clear();
        break;
    case QEvent::Resize:
        if (watched == _target && _frame)
            _frame->setGeometry(_target->rect());
        break;
    case QEvent::ChildAdded:
        // A child added later would cover the ring.
        if (watched == _target && _frame)
            _frame->raise();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ZFocusRing::ring(QWidget *widget)
{
    if (widget == _target && _frame)
        return;
    clear();
    _target = widget;
    _frame = new RingFrame(widget);
}

void ZFocusRing::clear()
{
    if (_frame) {
        _frame->hide();
        _frame->deleteLater();
    }
    _frame = nullptr;
    _target = nullptr;
}

#include "moc_focus_ring.cpp"
