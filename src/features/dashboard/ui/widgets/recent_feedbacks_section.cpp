/*
 * Shows a restaurant's recent feedbacks as clickable rows, or a message card when the read failed.
 * load watches the provider, showFeedbacks copies each finished answer into _feedbacks, _skipped
 * and _error, and showState derives from these fields which of the four slots are shown. The rows
 * are keyed by feedback id and refilled through FeedbackRow::setFeedback, so a new answer or a
 * change of width can reuse them. A click ends in open, whose target depends on _wide.
 */
#include "features/dashboard/ui/widgets/recent_feedbacks_section.h"

#include "features/dashboard/domain/recent_feedbacks_provider.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/feedback/ui/feedback_navigation.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "platform/text/display_text.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/keyed_rows.h"
#include "ui/widgets/part_slot.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "utils/app_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// One feedback's row: a click opens it. Made once per feedback id; a new answer only changes what it shows.
class FeedbackRow : public QFrame {
public:
    FeedbackRow(std::function<void(const QString &)> onClick, QWidget *parent)
        : QFrame(parent), _onClick(std::move(onClick)), _badge(new QLabel(this)),
          _comment(new ZClampedLabel({}, 2, this)), _date(new QLabel(this)), _chevron(new QLabel(this))
    {
        setObjectName(QStringLiteral("recentFeedbackRow"));
        setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(16);
        _badge->setObjectName(QStringLiteral("recentFeedbackRating"));
        _badge->setFixedSize(40, 40);
        _badge->setAlignment(Qt::AlignCenter);
        line->addWidget(_badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        _comment->setObjectName(QStringLiteral("recentFeedbackComment"));
        texts->addWidget(_comment);
        _date->setObjectName(QStringLiteral("recentFeedbackDate"));
        ZStyleVariant::setProperty(_date, ZStyleVariant::textStyleProperty, "bodySmall");
        texts->addWidget(_date);
        line->addLayout(texts, 1);
        line->addWidget(_chevron);
        ZLook::bind(this, [this] { applyLook(); });
    }

    void setFeedback(const FeedbackModel &feedback, bool wide)
    {
        // Stands before the early return because a change of width sends the same feedback again,
        // and then the line limit is all that differs.
        _comment->setMaximumLines(wide ? 1 : 2);
        // An empty optional never equals a value, so the first call always fills the row.
        if (_feedback == feedback)
            return;
        _feedback = feedback;
        // The class is local to this file; the dynamic property makes the row's id readable from
        // outside.
        setProperty("feedbackId", feedback.id());
        _badge->setText(QString::number(feedback.rating()));
        const QColor color = ratingColor(feedback.rating());
        ZStyleVariant::setAccent(_badge, color, ZColors::withOpacity(color, 0.12));
        // The creation date as stored (UTC for the backend's times), not the local date.
        const QDate day = feedback.createdAt().toDateTime().date();
        // Day and month get no leading zeros: the fifth of March starts with 5/3.
        _date->setText(QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year()));
        applyComment();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        // The row opens on release and only while the pointer is still over it, so pressing and
        // then dragging off cancels the click. position() and rect() both use the row's own
        // coordinates.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onClick && _feedback)
            _onClick(_feedback->id());
    }

private:
    void applyLook()
    {
        // The pixmap has its colour drawn in, so it has to be made again whenever the look
        // changes.
        _chevron->setPixmap(ZIcons::pixmap(QStringLiteral("chevron_right"), ZColors::textSecondary(this), 20));
        applyComment();
    }

    void applyComment()
    {
        if (_feedback)
            _comment->setFullText(
                displayText(_feedback->comment().value_or(QString()), ::tr(ZFeedbackStrings::noCommentYet)));
    }

    std::function<void(const QString &)> _onClick;
    // Empty from construction until the first setFeedback, which is why the click and applyComment
    // check it: the look binding may call applyComment before there is a feedback.
    std::optional<FeedbackModel> _feedback;
    QLabel *_badge;
    ZClampedLabel *_comment;
    QLabel *_date;
    QLabel *_chevron;
};

} // namespace

QColor ratingColor(qint64 rating)
{
    // The rating is not limited to a range here: 7 would count as good, and 0 or a negative number
    // as poor.
    if (rating >= 4)
        return ZColors::goodTone();
    if (rating == 3)
        return ZColors::middlingTone();
    return ZColors::poorTone();
}

RecentFeedbacksSection::RecentFeedbacksSection(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("recentFeedbacksSection"));
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    // Has to come before the look binding and showState, since both work on the widgets and slots
    // made here.
    buildParts();
    ZLook::bind(this, [this] { applyLook(); });
    showState();
}

// Creates the four slots once, in their order from top to bottom: error, heading, list, notice.
// Afterwards showState only shows or hides them and changes their content.
void RecentFeedbacksSection::buildParts()
{
    // A failed read: its message on a card of its own.
    auto *errorCard = new QFrame;
    ZStyleVariant::set(errorCard, ZStyleVariant::card);
    auto *inner = new QVBoxLayout(errorCard);
    inner->setContentsMargins(16, 16, 16, 16);
    _message = new QLabel(errorCard);
    _message->setObjectName(QStringLiteral("recentFeedbacksMessage"));
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    inner->addWidget(_message);
    _errorSlot = new ZPartSlot(errorCard, {}, {}, this);
    _column->addWidget(_errorSlot);

    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(8);
    _title = new ZClampedLabel({}, 2, heading);
    _title->setObjectName(QStringLiteral("recentFeedbacksTitle"));
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "titleMedium");
    ZStyleVariant::setProperty(_title, ZStyleVariant::emphasisProperty, "bold");
    headingRow->addWidget(_title, 1);
    _viewAll = new QPushButton(heading);
    _viewAll->setObjectName(QStringLiteral("recentFeedbacksViewAll"));
    ZStyleVariant::set(_viewAll, ZStyleVariant::text);
    // With `this` as the context object the connection ends with the section, so the lambda cannot
    // run on a destroyed one.
    connect(_viewAll, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/feedback")); });
    headingRow->addWidget(_viewAll);
    _headingSlot = new ZPartSlot(heading, {0, 0, 0, 12}, {}, this);
    _column->addWidget(_headingSlot);

    auto *list = new QFrame;
    ZStyleVariant::set(list, ZStyleVariant::card);
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(8, 8, 8, 8);
    listColumn->setSpacing(0);
    // The first function gives the key of a row, the second makes a row for a new key, the third
    // refills an existing one. The last two read _wide when they are called, so a change of _wide
    // reaches the rows only through another showState.
    _rows = std::make_unique<ZKeyedRows<FeedbackModel, QWidget>>(
        listColumn, [](const FeedbackModel &feedback) { return feedback.id(); },
        [this, list](const FeedbackModel &feedback) -> QWidget * {
            auto *row = new FeedbackRow([this](const QString &id) { open(id); }, list);
            row->setFeedback(feedback, _wide);
            return row;
        },
        [this](QWidget *row, const FeedbackModel &feedback) {
            // The rows are typed as QWidget because the header cannot name FeedbackRow. The cast
            // holds as long as the function above creates nothing but FeedbackRow.
            static_cast<FeedbackRow *>(row)->setFeedback(feedback, _wide);
        });
    _listSlot = new ZPartSlot(list, {}, {}, this);
    _column->addWidget(_listSlot);

    _notice = new ZSkippedRowsNotice;
    _notice->setContentsMargins(0, 8, 0, 0);
    _noticeSlot = new ZPartSlot(_notice, {}, {}, this);
    _column->addWidget(_noticeSlot);
}

void RecentFeedbacksSection::setWide(bool wide)
{
    if (wide == _wide)
        return;
    _wide = wide;
    // Passes the feedbacks already held through the rows again, which gives them the new line
    // limit without a new read.
    showState();
}

void RecentFeedbacksSection::load(const QString &restaurantId)
{
    const auto &provider = recentFeedbacksProvider(restaurantId);
    // Before the first load _watch is null, so that call goes on to make a watch whatever the id
    // is.
    if (restaurantId == _restaurantId && _watch) {
        // The same restaurant read anew: what is shown stays until it answers.
        _container.invalidate(provider);
        return;
    }
    // Another restaurant's feedback never stands in for this one's.
    delete _watch;
    _restaurantId = restaurantId;
    // With _answered false and _error null, showState hides all four slots. All fields of the old
    // answer are reset before it runs, so feedbacks() and hasAnswer() do not report the previous
    // restaurant either.
    _answered = false;
    _error = nullptr;
    _feedbacks.clear();
    _skipped = 0;
    showState();
    // An entry still held from before reads anew as well.
    if (_container.exists(provider))
        _container.invalidate(provider);
    // Made after the reset above, which would otherwise wipe a state delivered during zWatch.
    _watch = zWatch(this, _container, provider,
                    [this](const ZAsyncValue<ZRowList<FeedbackModel>> &state) { showFeedbacks(state); });
}

void RecentFeedbacksSection::showFeedbacks(const ZAsyncValue<ZRowList<FeedbackModel>> &state)
{
    // While a read runs, what is shown stays.
    if (state.isLoading())
        return;
    // Set for a failed read too: hasAnswer() tells that a read has ended, not that it succeeded.
    _answered = true;
    _error = state.hasError() ? state.error() : nullptr;
    // A failure drops the rows shown so far, also when the same restaurant was read again. value()
    // is touched only when there is no error.
    _feedbacks = _error ? QList<FeedbackModel>() : state.value().rows;
    _skipped = _error ? 0 : state.value().skipped;
    showState();
}

void RecentFeedbacksSection::showState()
{
    _errorSlot->setShown(bool(_error));
    // Heading and list need a successful answer with at least one row. An answer with no readable
    // rows and 2 skipped ones hides both but still shows the notice, whose condition does not look
    // at the rows.
    const bool listed = !_error && _answered && !_feedbacks.isEmpty();
    _headingSlot->setShown(listed);
    _listSlot->setShown(listed);
    _rows->show(listed ? _feedbacks : QList<FeedbackModel>());
    // The count of rows that could not be read, below the list, when there are any.
    _noticeSlot->setShown(!_error && _answered && _skipped > 0);
    _notice->setCount(_skipped);
    // The message text comes from _error, so it has to be set again after each change of state and
    // not only when the look changes.
    applyLook();
}

void RecentFeedbacksSection::applyLook()
{
    _title->setFullText(::tr(ZDashboardStrings::recentFeedbackSnippets));
    _viewAll->setText(::tr(ZDashboardStrings::viewAllFeedback));
    // Without an error the message keeps its old text, which is not seen because showState hides
    // its slot.
    if (_error)
        _message->setText(ZAppError::loadMessage(_error, ::tr(ZDashboardStrings::recentFeedbackUnavailable)));
}

void RecentFeedbacksSection::open(const QString &feedbackId)
{
    // The wide layout opens the feed with this feedback selected; the narrow one goes to a
    // location with the id in its path.
    if (_wide) {
        FeedbackFeedLocationArgs args;
        args.selectedFeedbackId = feedbackId;
        _router.go(feedbackFeedLocation(args));
    } else {
        // Encoding keeps the id a single path segment: an id "a/b" becomes "a%2Fb" instead of
        // adding a level to the path.
        _router.go(QStringLiteral("/feedback/") + QString::fromUtf8(QUrl::toPercentEncoding(feedbackId)));
    }
}

#include "moc_recent_feedbacks_section.cpp"
