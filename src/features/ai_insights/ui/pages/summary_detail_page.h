#pragma once

#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;
class SummaryDetailView;
class ZErrorState;
class ZProviderContainer;
class ZRouterEngine;
class ZStateViews;

// One AI summary on a page of its own (the narrow layout of /insights/:id): the app bar with the way back (to
// "/insights" when there is nothing to go back to) and, while the summary is shown, its delete button; below it
// the summary, a spinner, the error view with a retry, or the not-found card, all on the page background. Object
// names: "summaryDetailPage", "deleteSummaryButton", "summaryNotFoundCard".
class SummaryDetailPage : public QWidget {
    Q_OBJECT
public:
    SummaryDetailPage(ZProviderContainer &container, ZRouterEngine &router, QString summaryId,
                      QWidget *parent = nullptr);

    const QString &summaryId() const { return _summaryId; }

protected:
    // The page stands on the theme's page background.
    void paintEvent(QPaintEvent *event) override;

private:
    void _buildParts();
    // Shows the lookup's state on the views made once.
    void _showState();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    QString _summaryId;
    QVBoxLayout *_layout;
    QToolButton *_delete = nullptr;
    ZStateViews *_states = nullptr;
    QWidget *_spinner = nullptr;
    ZErrorState *_error = nullptr;
    QWidget *_notFound = nullptr;
    QWidget *_viewBox = nullptr;
    SummaryDetailView *_view = nullptr;
};
