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
#include "ui/design/style_sheet.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/layout_clearing.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "utils/app_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A row that reacts to a click.
class ClickableRow : public QFrame {
public:
    ClickableRow(std::function<void()> onClick, QWidget *parent) : QFrame(parent), _onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onClick)
            _onClick();
    }

private:
    std::function<void()> _onClick;
};

} // namespace

QColor ratingColor(qint64 rating)
{
    if (rating >= 4)
        return QColor(0x22, 0xC5, 0x5E);
    if (rating == 3)
        return QColor(0xEA, 0xB3, 0x08);
    return QColor(0xEF, 0x44, 0x44);
}

RecentFeedbacksSection::RecentFeedbacksSection(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _column(new QVBoxLayout(this)), _looks(this)
{
    setObjectName(QStringLiteral("recentFeedbacksSection"));
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
}

void RecentFeedbacksSection::setWide(bool wide)
{
    if (wide == _wide)
        return;
    _wide = wide;
    rebuild();
}

void RecentFeedbacksSection::load(const QString &restaurantId)
{
    const auto &provider = recentFeedbacksProvider(restaurantId);
    if (restaurantId == _restaurantId && _watch) {
        // The same restaurant read anew: what is shown stays until it answers.
        _container.invalidate(provider);
        return;
    }
    // Another restaurant's feedback never stands in for this one's.
    delete _watch;
    _restaurantId = restaurantId;
    _answered = false;
    _error = nullptr;
    _feedbacks.clear();
    _skipped = 0;
    rebuild();
    // An entry still held from before reads anew as well.
    if (_container.exists(provider))
        _container.invalidate(provider);
    _watch = zWatch(this, _container, provider,
                    [this](const ZAsyncValue<ZRowList<FeedbackModel>> &state) { showFeedbacks(state); });
}

void RecentFeedbacksSection::showFeedbacks(const ZAsyncValue<ZRowList<FeedbackModel>> &state)
{
    // While a read runs, what is shown stays.
    if (state.isLoading())
        return;
    _answered = true;
    _error = state.hasError() ? state.error() : nullptr;
    _feedbacks = _error ? QList<FeedbackModel>() : state.value().rows;
    _skipped = _error ? 0 : state.value().skipped;
    rebuild();
}

void RecentFeedbacksSection::rebuild()
{
    _looks.clear();
    zClearLayout(_column, ZLayoutWidgets::remove);
    if (_error) {
        auto *card = new QFrame(this);
        ZStyleVariant::set(card, ZStyleVariant::card);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(16, 16, 16, 16);
        auto *message = new QLabel(card);
        _looks.add([message, error = _error] {
            message->setText(ZAppError::loadMessage(error, ::tr(ZDashboardStrings::recentFeedbackUnavailable)));
        });
        message->setObjectName(QStringLiteral("recentFeedbacksMessage"));
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        inner->addWidget(message);
        _column->addWidget(card);
        return;
    }
    if (!_answered)
        return;
    if (_feedbacks.isEmpty()) {
        addSkippedNotice();
        return;
    }
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *title = new ZClampedLabel({}, 2, this);
    title->setObjectName(QStringLiteral("recentFeedbacksTitle"));
    ZStyleVariant::setProperty(title, ZStyleVariant::textStyleProperty, "titleMedium");
    ZStyleVariant::setProperty(title, ZStyleVariant::emphasisProperty, "bold");
    heading->addWidget(title, 1);
    auto *viewAll = new QPushButton(this);
    _looks.add([title, viewAll] {
        title->setFullText(::tr(ZDashboardStrings::recentFeedbackSnippets));
        viewAll->setText(::tr(ZDashboardStrings::viewAllFeedback));
    });
    viewAll->setObjectName(QStringLiteral("recentFeedbacksViewAll"));
    ZStyleVariant::set(viewAll, ZStyleVariant::text);
    connect(viewAll, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/feedback")); });
    heading->addWidget(viewAll);
    _column->addLayout(heading);
    _column->addSpacing(12);

    auto *card = new QFrame(this);
    ZStyleVariant::set(card, ZStyleVariant::card);
    auto *list = new QVBoxLayout(card);
    list->setContentsMargins(8, 8, 8, 8);
    list->setSpacing(0);
    for (const FeedbackModel &feedback : _feedbacks) {
        const QString id = feedback.id();
        auto *row = new ClickableRow([this, id] { open(id); }, card);
        row->setObjectName(QStringLiteral("recentFeedbackRow"));
        row->setProperty("feedbackId", id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(16);
        const QColor color = ratingColor(feedback.rating());
        auto *badge = new QLabel(QString::number(feedback.rating()), row);
        badge->setObjectName(QStringLiteral("recentFeedbackRating"));
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(
            QStringLiteral("background-color: %1; color: %2; border-radius: 20px; font-weight: 700;")
                .arg(ZStyleSheet::colorText(ZColors::withOpacity(color, 0.12)), ZStyleSheet::colorText(color)));
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *commentLabel = new ZClampedLabel({}, _wide ? 1 : 2, row);
        _looks.add([commentLabel, comment = feedback.comment()] {
            commentLabel->setFullText(displayText(comment.value_or(QString()), ::tr(ZFeedbackStrings::noCommentYet)));
        });
        commentLabel->setObjectName(QStringLiteral("recentFeedbackComment"));
        texts->addWidget(commentLabel);
        // The creation date as stored (UTC for the backend's times), not the local date.
        const QDate day = feedback.createdAt().toDateTime().date();
        auto *date = new QLabel(QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year()), row);
        date->setObjectName(QStringLiteral("recentFeedbackDate"));
        ZStyleVariant::setProperty(date, ZStyleVariant::textStyleProperty, "bodySmall");
        texts->addWidget(date);
        line->addLayout(texts, 1);
        auto *chevron = new QLabel(row);
        _looks.add([this, chevron] {
            chevron->setPixmap(ZIcons::pixmap(QStringLiteral("chevron_right"), ZColors::textSecondary(this), 20));
        });
        line->addWidget(chevron);
        list->addWidget(row);
    }
    _column->addWidget(card);
    addSkippedNotice();
}

void RecentFeedbacksSection::addSkippedNotice()
{
    if (_skipped == 0)
        return;
    auto *notice = new ZSkippedRowsNotice(this);
    notice->setContentsMargins(0, 8, 0, 0);
    notice->setCount(_skipped);
    _column->addWidget(notice);
}

void RecentFeedbacksSection::open(const QString &feedbackId)
{
    if (_wide) {
        FeedbackFeedLocationArgs args;
        args.selectedFeedbackId = feedbackId;
        _router.go(feedbackFeedLocation(args));
    } else {
        _router.go(QStringLiteral("/feedback/") + QString::fromUtf8(QUrl::toPercentEncoding(feedbackId)));
    }
}

#include "moc_recent_feedbacks_section.cpp"
