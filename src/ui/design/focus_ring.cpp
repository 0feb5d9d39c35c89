#include "ui/design/focus_ring.h"

#include "ui/design/colors.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

constexpr qreal kRingWidth = 2.0;
constexpr qreal kLargestRadius = 20.0;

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
        const QRectF outer = QRectF(rect()).adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2);
        const qreal radius = std::min({outer.width() / 2, outer.height() / 2, kLargestRadius});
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

bool showsItsOwnFocus(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(widget);
    return combo && combo->isEditable();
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
            && !showsItsOwnFocus(widget))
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
