/*
 * Keeps how many entries of a list are revealed and tells the list through the _show callback.
 * setTotal and showMore both end in showFirst, the one place that changes _shown, so the callback,
 * the count text and the foot's visibility stay in step. With a step of 20 and 45 entries it shows
 * 20, then 40, then 45, and hides.
 */
#include "features/ai_insights/ui/widgets/summary_list_in_part.h"

#include "features/insights/ui/locale/insights_strings.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

// A step below 1 is raised to 1, so that each "Show more" reveals something.
SummaryListInPart::SummaryListInPart(int step, Show show, const char *objectName, QWidget *parent)
    : QWidget(parent), _step(std::max(1, step)), _show(std::move(show)), _count(new QLabel),
      _more(new ZButton(QString(), ZButton::Variant::text))
{
    const QString name = QString::fromLatin1(objectName);
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _count->setObjectName(name + QStringLiteral("Count"));
    _count->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_count, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_count, ZStyleVariant::toneProperty, "secondary");
    row->addWidget(_count, 1);
    _more->setObjectName(name + QStringLiteral("ShowMore"));
    row->addWidget(_more);
    ZLocaleState::bindTexts(this, [this] {
        _more->setText(::tr(ZInsightsStrings::showMore));
        refreshCount();
    });
    connect(_more, &ZButton::clicked, this, &SummaryListInPart::showMore);
    setVisible(false);
}

void SummaryListInPart::setTotal(int total, bool keepShown)
{
    _total = std::max(0, total);
    // If 40 entries showed and the new total is 30, 40 is asked for and showFirst cuts it to 30.
    showFirst(keepShown ? std::max(_shown, _step) : _step);
}

void SummaryListInPart::showMore()
{
    if (_shown < _total)
        showFirst(_shown + _step);
}

void SummaryListInPart::showFirst(int count)
{
    _shown = std::min(_total, count);
    // Called even when the count is unchanged, since the entries behind it may be new.
    _show(_shown);
    refreshCount();
    setVisible(_shown < _total);
}

void SummaryListInPart::refreshCount()
{
    _count->setText(::trArgs(ZInsightsStrings::listShownCount, {{QStringLiteral("shown"), QString::number(_shown)},
                                                                {QStringLiteral("total"), QString::number(_total)}}));
}

#include "moc_summary_list_in_part.cpp"
