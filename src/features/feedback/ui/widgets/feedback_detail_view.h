#pragma once

#include "features/feedback/domain/feedback_model.h"
#include "features/qr_codes/domain/table_model.h"
#include "platform/state/async_value.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class FeedbackDelayedLoadingIndicator;
class QVBoxLayout;
class ZErrorState;
class ZProviderContainer;
class ZWatch;
class ZRouterEngine;
class ZStateViews;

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
    void _watchFeedback();
    void _buildViews();
    void _render();
    QWidget *_buildFeedback(const FeedbackModel &feedback);
    QWidget *_buildAnalysis(const FeedbackModel &feedback, QWidget *parent);

    ZProviderContainer &_container;
    QPointer<ZRouterEngine> _router;
    QString _feedbackId;
    Mode _mode;
    ZAsyncValue<std::optional<FeedbackModel>> _state;
    QList<TableModel> _tables;
    std::optional<FeedbackModel> _feedback;
    QVBoxLayout *_layout;
    ZWatch *_watch = nullptr;
    // The views of the feedback's states, built once, one of them shown; the feedback view holds the content of
    // the feedback shown and is filled again only for another one.
    QWidget *_loadingView = nullptr;
    FeedbackDelayedLoadingIndicator *_loadingIndicator = nullptr;
    ZErrorState *_errorView = nullptr;
    QWidget *_missingView = nullptr;
    QWidget *_feedbackView = nullptr;
    // Where those views stand.
    ZStateViews *_views = nullptr;
    QWidget *_content = nullptr;
    // What _content was built for: the feedback, and whether its table had a label.
    std::optional<FeedbackModel> _contentFeedback;
    bool _contentHasTable = false;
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
};
