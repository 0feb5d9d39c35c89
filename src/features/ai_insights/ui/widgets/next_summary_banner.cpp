/*
 * Computes when the next weekly summary is due and writes it as a title, a hint and a note in a
 * tinted box. setSchedule stores the schedule and its next instant, and applyTexts formats them,
 * both then and after a language switch. The validity of `_at` is the shared switch: while it is
 * invalid the banner is hidden and applyTexts leaves the labels alone.
 */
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

NextSummaryBanner::NextSummaryBanner(QWidget *parent)
    : QWidget(parent), _title(bannerLabel("nextSummaryTitle", "titleSmall")),
      _hint(bannerLabel("nextSummaryHint", "bodyMedium")), _note(bannerLabel("nextSummaryScheduleNote", "bodySmall"))
{
    setObjectName(QStringLiteral("nextSummaryBanner"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new SummaryTintedBox(SummaryTintedBox::primarySoft());
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    ZStyleVariant::setProperty(_note, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_title);
    column->addWidget(_hint);
    column->addWidget(_note);
    outer->addWidget(box);
    // There is no schedule yet, so the banner stays hidden until setSchedule finds a valid
    // instant.
    hide();
    // The dates, the time and the weekday are written in the current language.
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
}

NextSummaryBanner::NextSummaryBanner(const QString &weekday, int minutes, const QString &timezone, QWidget *parent)
    : NextSummaryBanner(parent)
{
    setSchedule(weekday, minutes, timezone);
}

void NextSummaryBanner::setSchedule(const QString &weekday, int minutes, const QString &timezone)
{
    const QString zone = timezone.isEmpty() ? QStringLiteral("Etc/UTC") : timezone;
    _weekday = weekday;
    _minutes = minutes;
    // The instant is worked out from the clock at the time of this call. A language switch formats
    // the stored one again and doesn't move it on, so a later due date needs another setSchedule.
    _at = nextWeeklySummaryAt(ZInstant::nowUtc(), minutes, zone, weekday).toDateTime();
    setVisible(_at.isValid());
    applyTexts();
}

void NextSummaryBanner::clearSchedule()
{
    // Resetting the instant as well as hiding keeps a later language switch from writing texts for
    // the old schedule. The weekday and the minutes stay behind but aren't read while `_at` is
    // invalid.
    _at = QDateTime();
    hide();
}

void NextSummaryBanner::applyTexts()
{
    if (!_at.isValid())
        return;
    // The time of day comes from the configured minutes and not from `_at`, which supplies the
    // date alone. The same text goes into the hint and the note, so the two agree.
    const QString time = formatWeeklySummaryTime(ZLocaleState::instance().locale().toQLocale(), _minutes);
    const QString datetime =
        ::trArgs(nextSummaryAt, {{QStringLiteral("datetime"), formatSummaryDate(_at, QStringLiteral("ddd, d MMM yyyy"))
                                                                  + QStringLiteral(" • ") + time}});
    _title->setText(::tr(nextSummaryLabel));
    _hint->setText(::trArgs(noInsightsNextSummaryHint, {{QStringLiteral("datetime"), datetime}}));
    _note->setText(::trArgs(nextSummaryScheduleNote, {{QStringLiteral("weekday"), scheduleNoteWeekday(_weekday)},
                                                      {QStringLiteral("time"), time}}));
}

#include "moc_next_summary_banner.cpp"
