/*
 * Shows short notices at the bottom of a top-level window, at most one at a time. The showing
 * calls find the window of the context widget and hand over to present, which retires the notice
 * already there, builds a new frame and starts its closing timer. No pointer to the notice is
 * kept: it is found again by its object name among the window's direct children. The frame watches
 * its window's events to place itself again.
 */
#include "ui/widgets/message_toast.h"

#include "providers/data_providers.h"
#include "ui/design/style_variant.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
const ZProvider<std::shared_ptr<ZMessageToast>> messageToastProvider{
    QStringLiteral("messageToastProvider"),
    [](ZRef &ref) { return std::make_shared<ZMessageToast>(*ref.watch(loggerProvider)); }};

namespace {

constexpr int kBottomMargin = 24;
constexpr int kSideMargin = 16;
constexpr int kMaxWidth = 560;
// The property that marks a bar notices keep clear of, and the space they keep above it.
constexpr const char *kKeepClearProperty = "messageToastKeepsClear";
constexpr int kBarGap = 12;

// Where the bottom of a notice goes on `window`: above its bottom edge, and above every bar it keeps clear of.
int noticeBottom(const QWidget *window)
{
    // In a window 800 high the bottom starts at 776; a visible marked bar whose top is at 740
    // lowers it to 728. The smallest value wins, so the order of the bars does not matter.
    int bottom = window->height() - kBottomMargin;
    for (const QWidget *bar : window->findChildren<QWidget *>()) {
        if (bar->property(kKeepClearProperty).toBool() && bar->isVisible())
            bottom = std::min(bottom, bar->mapTo(window, QPoint(0, 0)).y() - kBarGap);
    }
    return bottom;
}

// The notice itself: a child of the top-level window that follows its size and ignores the mouse.
class ToastFrame final : public QFrame {
public:
    // The label must be in the layout before the first place, which takes the height from it.
    ToastFrame(QWidget *window, ZMessageToast::Kind kind, const QString &text) : QFrame(window)
    {
        setObjectName(QString::fromLatin1(ZMessageToast::kObjectName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_StyledBackground);
        ZStyleVariant::set(this, ZStyleVariant::toast);
        ZStyleVariant::setProperty(this, ZStyleVariant::toastProperty,
                                   ZMessageToast::label(kind).toLatin1().constData());
        setProperty("toastKind", ZMessageToast::label(kind));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        _label = new QLabel(text, this);
        _label->setObjectName(QStringLiteral("messageToastText"));
        // Markup in the text shows as typed instead of being rendered.
        _label->setTextFormat(Qt::PlainText);
        // Wrapping makes the height depend on the width, which place asks the layout for.
        _label->setWordWrap(true);
        layout->addWidget(_label);
        window->installEventFilter(this);
        place();
    }

    // Works out the width first, since the height of the wrapped text follows from it, then sets
    // the frame centred with its lower edge at noticeBottom.
    void place()
    {
        QWidget *window = parentWidget();
        if (!window)
            return;
        // A window 1000 wide gives 560, one 400 wide gives 368, and one narrower than both margins
        // gives 0 rather than a negative width.
        const int width = qMax(0, qMin(kMaxWidth, window->width() - 2 * kSideMargin));
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
        setGeometry((window->width() - width) / 2, noticeBottom(window) - height, width, height);
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A child added to the window later would lie on top of the notice. The event arrives
        // while that child is still being added, so raising waits for the next turn of the event
        // loop; with the frame as the timer's context, nothing runs once the frame is gone.
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            place();
        else if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, this, [this] { raise(); });
        // The event is passed on, so the window still handles it itself.
        return QFrame::eventFilter(watched, event);
    }

private:
    QLabel *_label = nullptr;
};

} // namespace

ZMessageToast::ZMessageToast(QuenlarLogger logger) : _logger(std::move(logger)) {}

void ZMessageToast::showError(QWidget *context, const QString &text) const { show(Kind::error, context, text); }
void ZMessageToast::showInfo(QWidget *context, const QString &text) const { show(Kind::info, context, text); }
void ZMessageToast::showSuccess(QWidget *context, const QString &text) const { show(Kind::success, context, text); }

QString ZMessageToast::label(Kind kind)
{
    switch (kind) {
    case Kind::error:
        return QStringLiteral("error");
    case Kind::info:
        return QStringLiteral("info");
    case Kind::success:
        return QStringLiteral("success");
    }
    // Reached only by a value outside the enumerators; leaving out a default lets the compiler
    // warn about a kind not handled above.
    return {};
}

QWidget *ZMessageToast::current(const QWidget *context)
{
    if (!context)
        return nullptr;
    const auto toasts =
        context->window()->findChildren<QWidget *>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    for (QWidget *toast : toasts) {
        // Tests for an explicit hide rather than visibility, so a notice on a window that is
        // itself hidden still counts.
        if (!toast->isHidden())
            return toast;
    }
    return nullptr;
}

void ZMessageToast::show(Kind kind, QWidget *context, const QString &text) const
{
    QWidget *window = context ? context->window() : nullptr;
    // Without a window the text still reaches the log, as a warning.
    if (!window) {
        _logger.w(QStringLiteral("[UI] Notice skipped, no window to show it on: ") + text);
        return;
    }
    const QString line = QStringLiteral("[UI] ") + label(kind) + QStringLiteral(": ") + text;
    if (kind == Kind::error)
        _logger.e(line);
    else
        _logger.i(line);

    present(kind, window, text, _displayTime);
}

void ZMessageToast::showPlain(QWidget *context, const QString &text, Kind kind, std::chrono::milliseconds displayTime)
{
    if (QWidget *window = context ? context->window() : nullptr)
        present(kind, window, text, displayTime);
}

// Only sets a mark that noticeBottom reads at each placing; a notice already showing moves at its
// next placing.
void ZMessageToast::keepClearOf(QWidget *bar) { bar->setProperty(kKeepClearProperty, true); }

void ZMessageToast::present(Kind kind, QWidget *window, const QString &text, std::chrono::milliseconds displayTime)
{
    // A new notice replaces the one showing instead of waiting behind its display time.
    const auto previous = window->findChildren<QWidget *>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    for (QWidget *toast : previous) {
        // Deletion waits for the event loop, so the old notice is hidden now to keep the two from
        // overlapping.
        toast->hide();
        // Without its name, the old notice is no longer found by current or by another present
        // before it is deleted.
        toast->setObjectName(QString());
        toast->deleteLater();
    }

    auto *toast = new ToastFrame(window, kind, text);
    toast->show();
    // Showing applies the style sheet, which can change the font and so the height; the frame is
    // measured again afterwards.
    toast->place();
    QPointer<QWidget> guard(toast);
    // The timer belongs to this notice: when a newer one replaces it, its timer goes with it and
    // cannot close the newer one early.
    QTimer::singleShot(displayTime, toast, [guard] {
        if (guard) {
            guard->hide();
            guard->deleteLater();
        }
    });
}
