#pragma once

#include "features/dashboard/domain/dashboard_stats.h"
#include "features/dashboard/domain/issue_theme.h"
#include "features/dashboard/domain/issue_theme_request.h"
#include "features/feedback/ui/feedback_navigation.h"
#include "platform/state/async_value.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QVBoxLayout;
class ZButton;
class ZPartSlot;
class ZProviderContainer;
class ZRouterEngine;
class ZSpinner;
class ZWatch;

// The feed's period filter for a statistics period: daily the last 24 hours, weekly the last 7 days, monthly the
// last 30 days, allTime everything.
FeedbackPeriodScope periodScopeFromStatsPeriod(DashboardPeriod period);

// The dashboard's card about the period's weakest category: the category, the theme the backend names for its
// complaints (asked only from three negative signals on, and watched only while the card shows that request), up
// to three guest quotes and a button to the feed filtered to that category's issues in the period. Without a
// weakest category the card shows nothing but keeps its place. Failures never show an error view: the fallback
// headline stays, with a notice unless the backend found too little evidence. Child object names:
// "biggestIssueCard", "biggestIssueBadge", "biggestIssueHeadline", "biggestIssueDescription", "biggestIssueSpinner",
// "biggestIssueGenerating", "biggestIssueNotice", "biggestIssueQuotesLabel", "biggestIssueQuote",
// "biggestIssueCta".
class BiggestIssueCard : public QWidget {
    Q_OBJECT
public:
    BiggestIssueCard(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    void setData(const QString &restaurantId, const DashboardStats &stats);
    // The card leaves the screen (its page shows a spinner or an error view instead): it shows nothing and lets its
    // theme request go, which cancels the request if it still runs.
    void clear();

    // The theme request the card watches now, if any.
    const std::optional<IssueThemeRequest> &watchedRequest() const { return _request; }
    bool isShowingIssue() const;

private:
    void watchTheme(const std::optional<IssueThemeRequest> &request);
    void showThemeState(const ZAsyncValue<IssueTheme> &state);
    void buildParts();
    ZPartSlot *addSlot(QWidget *part, QMargins margins, Qt::Alignment alignment = {});
    // Shows the parts of the current state, with their texts.
    void showState();
    // The texts and tints, made again after a theme or language switch.
    void applyLook();
    // The texts made from the state's data and the catalogue.
    void applyStateTexts();
    void openFeed();

    // One quote tile with its parts.
    struct Quote {
        ZPartSlot *slot = nullptr;
        QFrame *tile = nullptr;
        QLabel *text = nullptr;
        QLabel *star = nullptr;
        QLabel *rating = nullptr;
    };

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    std::optional<ExpandedCategoryStat> _stat;
    DashboardPeriod _period = DashboardPeriod::weekly;
    std::optional<IssueThemeRequest> _request;
    QPointer<ZWatch> _watch;
    std::optional<IssueTheme> _theme;
    bool _generating = false;
    bool _failed = false;
    QFrame *_card;
    QVBoxLayout *_column;
    // Every part of every state, made once; the parts the state does not show wait aside.
    QLabel *_symbol = nullptr;
    QLabel *_badge = nullptr;
    ZPartSlot *_generatingSlot = nullptr;
    ZSpinner *_spinner = nullptr;
    QLabel *_generatingLabel = nullptr;
    QLabel *_generatingHelper = nullptr;
    ZPartSlot *_headlineSlot = nullptr;
    QLabel *_headline = nullptr;
    ZPartSlot *_descriptionSlot = nullptr;
    QLabel *_description = nullptr;
    ZPartSlot *_noticeSlot = nullptr;
    QLabel *_notice = nullptr;
    ZPartSlot *_quotesLabelSlot = nullptr;
    QLabel *_quotesLabel = nullptr;
    QList<Quote> _quotes;
    ZPartSlot *_ctaSlot = nullptr;
    ZButton *_cta = nullptr;
};
