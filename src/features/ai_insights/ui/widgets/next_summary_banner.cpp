#include "features/ai_insights/ui/widgets/next_summary_banner.h"

#include "features/ai_insights/ui/widgets/summary_formats.h"
#include "features/ai_insights/ui/widgets/summary_label.h"
#include "features/ai_insights/ui/widgets/summary_tinted_box.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "features/settings/domain/weekly_summary_schedule.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"

#include <QLabel>
#include <QVBoxLayout>

using enum ZInsightsStrings;

namespace {

QLabel *bannerLabel(const char *objectName, const char *style)
{
    QLabel *label = summaryLabel(QString(), style);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

} // namespace

NextSummaryBanner::NextSummaryBanner(const QString &weekday, int minutes, const QString &timezone, QWidget *parent)
    : QWidget(parent), _title(bannerLabel("nextSummaryTitle", "titleSmall")),
      _hint(bannerLabel("nextSummaryHint", "bodyMedium")), _note(bannerLabel("nextSummaryScheduleNote", "bodySmall"))
{
    setObjectName(QStringLiteral("nextSummaryBanner"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const QString zone = timezone.isEmpty() ? QStringLiteral("Etc/UTC") : timezone;
    const ZZonedDateTime next = nextWeeklySummaryAt(ZInstant::nowUtc(), minutes, zone, weekday);
    const QDateTime at = next.toDateTime();
    if (!at.isValid()) {
        hide();
        return;
    }
    auto *box = new SummaryTintedBox(SummaryTintedBox::primarySoft());
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    // The dates, the time and the weekday are written in the current language.
    ZLocaleState::bindTexts(this, [this, at, minutes, weekday] {
        const QString time = formatWeeklySummaryTime(ZLocaleState::instance().locale().toQLocale(), minutes);
        const QString datetime = ::trArgs(
            nextSummaryAt, {{QStringLiteral("datetime"),
                             formatSummaryDate(at, QStringLiteral("ddd, d MMM yyyy")) + QStringLiteral(" • ") + time}});
        _title->setText(::tr(nextSummaryLabel));
        _hint->setText(::trArgs(noInsightsNextSummaryHint, {{QStringLiteral("datetime"), datetime}}));
        _note->setText(::trArgs(nextSummaryScheduleNote, {{QStringLiteral("weekday"), scheduleNoteWeekday(weekday)},
                                                          {QStringLiteral("time"), time}}));
    });
    ZStyleVariant::setProperty(_note, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_title);
    column->addWidget(_hint);
    column->addWidget(_note);
    outer->addWidget(box);
}

#include "moc_next_summary_banner.cpp"
