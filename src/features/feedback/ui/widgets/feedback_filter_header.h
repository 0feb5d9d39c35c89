#pragma once

#include "features/feedback/domain/feedback_filter_preset.h"
#include "features/feedback/domain/feedback_filters_state.h"
#include "features/qr_codes/domain/table_model.h"
#include "platform/state/async_value.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class FeedbackFilterChip;
class QLabel;
class QVBoxLayout;
class ZButton;
class ZFlowLayout;
class ZSkippedRowsNotice;
class ZStateViews;

// The top of every view of the feed: in the wide layout the headline "Feedback Feed" and a Refresh button, then
// the filter panel. The panel opens and closes with its "Filters" button ("Filters (n)" with n active filters);
// open, it offers "Save current filter", the saved filters (apply by a click, delete by the chip's close button)
// and the period, stars, table, category and sentiment chips. The header only shows: every change goes out
// through the callbacks, and the owner shows the new state with present(). Its controls are made once (those of the
// open panel when it first opens, the saved filters' and the tables' chips once per preset or table) and present()
// changes their texts and states, so that a control keeps its focus and a press under way through every state.
class FeedbackFilterHeader : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> refresh;
        std::function<void()> toggle;
        std::function<void(FeedbackPeriodScope)> period;
        std::function<void(FeedbackRatingScope)> rating;
        std::function<void(std::optional<QString>)> table;
        std::function<void(FeedbackFilter)> category;
        std::function<void(FeedbackPolarityScope)> polarity;
        std::function<void()> save;
        std::function<void(FeedbackFilterPreset)> applySaved;
        std::function<void(FeedbackFilterPreset)> deleteSaved;
    };
    struct State {
        bool wide = false;
        FeedbackFiltersState filters;
        bool expanded = false;
        ZAsyncValue<QList<FeedbackFilterPreset>> savedFilters;
        // Saved filters that could not be read, left out of savedFilters.
        int skippedSavedFilters = 0;
        QList<TableModel> tables;

        friend bool operator==(const State &, const State &) = default;
    };

    explicit FeedbackFilterHeader(Callbacks callbacks, QWidget *parent = nullptr);

    // Shows `state`; the state already shown leaves every control in place (a click under way lands where it began).
    void present(const State &state);

    static QString periodLabel(FeedbackPeriodScope period);
    static QString ratingLabel(FeedbackRatingScope rating);
    static QString categoryLabel(FeedbackFilter category);
    static QString polarityLabel(FeedbackPolarityScope polarity);

private:
    // A row of chips, one per value, the current one selected.
    struct ChipRow {
        QList<FeedbackFilterChip *> chips;
        std::function<void(const FeedbackFiltersState &)> select;
    };

    QWidget *_section(std::function<QString()> title, QWidget *content);
    template <typename E>
    QWidget *_chipRow(const QList<E> &values, E (FeedbackFiltersState::*current)() const, QString (*label)(E),
                      std::function<void(E)> FeedbackFilterHeader::Callbacks::*choose);
    // The open panel: saving, the saved filters and the chips.
    void _buildExpanded();
    void _showToggle();
    void _showSavedFilters(const State &state);
    void _showTables(const State &state);

    Callbacks _callbacks;
    QVBoxLayout *_layout;
    QWidget *_content = nullptr;
    QVBoxLayout *_column = nullptr;
    QWidget *_top = nullptr;
    ZButton *_toggle = nullptr;
    QVBoxLayout *_panelColumn = nullptr;
    // None until the panel first opens.
    QWidget *_expanded = nullptr;
    // The saved filters: one of the spinner, the error, the "none" text and the chips, and the notice below.
    QWidget *_savedSpinner = nullptr;
    QLabel *_savedError = nullptr;
    QLabel *_savedNone = nullptr;
    QWidget *_savedChips = nullptr;
    ZStateViews *_savedViews = nullptr;
    ZFlowLayout *_savedFlow = nullptr;
    ZSkippedRowsNotice *_savedNotice = nullptr;
    QList<QWidget *> _savedChipOrder;
    QHash<QString, FeedbackFilterPreset> _savedById;
    QWidget *_tables = nullptr;
    ZFlowLayout *_tableFlow = nullptr;
    FeedbackFilterChip *_allTables = nullptr;
    QList<FeedbackFilterChip *> _tableChips;
    QList<ChipRow> _rows;
    std::optional<State> _presented;
};
