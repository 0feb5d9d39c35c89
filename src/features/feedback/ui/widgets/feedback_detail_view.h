#pragma once

#include "features/feedback/domain/feedback_model.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/qr_codes/domain/table_model.h"
#include "platform/state/async_value.h"
#include "ui/widgets/keyed_rows.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class FeedbackDelayedLoadingIndicator;
class FeedbackDetailPill;
class FeedbackSignalTile;
class FeedbackStarRating;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class ZFlowLayout;
class ZErrorState;
class ZProviderContainer;
class ZWatch;
class ZRouterEngine;
class ZStateViews;
class ZWrapAnywhereLabel;

// One feedback in full, loaded by its id: the rating, the comment, the table, the guest's choices and the AI
// analysis with one signal per mentioned category, and a delete button. `pane` is the wide layout's detail beside
// the feed (a delayed spinner while loading, the placeholder for an unknown id, the table and AI sections always
// shown); `page` is the narrow detail page's body (a spinner at once, "Feedback not found", only the sections that
// have content). Errors offer "Try Again", which loads the feedback again. Guest and AI text is plain.
class FeedbackDetailView : public QWidget {
    Q_OBJECT
public:
    enum class Mode {
        pane,
        page
    };

    FeedbackDetailView(ZProviderContainer &container, ZRouterEngine &router, QString feedbackId, Mode mode,
                       QWidget *parent = nullptr);

    const QString &feedbackId() const { return _feedbackId; }
    // Shows another feedback in this view.
    void showFeedback(const QString &feedbackId);
    // Whether a feedback is shown (the page's delete action exists only then).
    bool hasFeedback() const { return _feedback.has_value(); }
    // Asks to delete the shown feedback (the delete button does the same).
    void requestDelete();

signals:
    void feedbackChanged();

private:
    // A titled section of the content and the space that sets it off; shown only where the feedback has content
    // for it.
    struct Section {
        QWidget *frame = nullptr;
        QSpacerItem *gap = nullptr;
        int gapSize = 0;

        void setShown(bool shown) const;
    };
    // A category the AI analysis mentions, with its verdict.
    struct Signal {
        FeedbackCategory category;
        FeedbackCategoryAnalysis analysis;
    };

    void _watchFeedback();
    void _buildViews();
    void _render();
    // The content is built for the first feedback shown and then only told each next one.
    void _buildContent();
    Section _addSection(const QString &name, std::function<QString()> title, QWidget *content, int after = 16);
    QWidget *_buildAnalysis(QWidget *parent);
    void _fillContent(const FeedbackModel &feedback);
    // `label` shows `text` of the feedback shown, made again for each feedback and after a language switch.
    void _bindFeedbackText(ZWrapAnywhereLabel *label, std::function<QString(const FeedbackModel &)> text);
    // The texts made from the feedback shown.
    void _showFeedbackTexts();

    ZProviderContainer &_container;
    QPointer<ZRouterEngine> _router;
    QString _feedbackId;
    Mode _mode;
    ZAsyncValue<std::optional<FeedbackModel>> _state;
    QList<TableModel> _tables;
    std::optional<FeedbackModel> _feedback;
    QVBoxLayout *_layout;
    ZWatch *_watch = nullptr;
    // The views of the feedback's states, built once, one of them shown.
    QWidget *_loadingView = nullptr;
    FeedbackDelayedLoadingIndicator *_loadingIndicator = nullptr;
    ZErrorState *_errorView = nullptr;
    QWidget *_missingView = nullptr;
    QWidget *_feedbackView = nullptr;
    // Where those views stand.
    ZStateViews *_views = nullptr;
    // What the content shows, and how its table pill is told a new label.
    struct Shown {
        bool loaded = false;
        std::exception_ptr error;
        std::optional<FeedbackModel> feedback;
        std::optional<QString> tableLabel;

        friend bool operator==(const Shown &, const Shown &) = default;
    };
    std::optional<Shown> _shown;
    std::function<void()> _showTableLabel;
    // The content of the feedback view and the feedback it was last filled with (kept while another state shows,
    // for its texts to follow a language switch).
    QWidget *_content = nullptr;
    std::optional<FeedbackModel> _contentFeedback;
    QList<std::function<void()>> _feedbackTexts;
    QScrollArea *_scroll = nullptr;
    ZWrapAnywhereLabel *_date = nullptr;
    FeedbackStarRating *_stars = nullptr;
    ZWrapAnywhereLabel *_ratingText = nullptr;
    Section _commentSection;
    ZWrapAnywhereLabel *_commentText = nullptr;
    Section _tableSection;
    Section _badgeSection;
    std::optional<ZKeyedRows<FeedbackCategoryBadge, FeedbackDetailPill, ZFlowLayout>> _badges;
    QList<FeedbackCategoryBadge> _shownBadges;
    Section _analysisSection;
    QWidget *_noAnalysis = nullptr;
    QWidget *_summaryGroup = nullptr;
    ZWrapAnywhereLabel *_summary = nullptr;
    QWidget *_noSignals = nullptr;
    QWidget *_signalsGroup = nullptr;
    std::optional<ZKeyedRows<Signal, FeedbackSignalTile, QVBoxLayout>> _signals;
};
