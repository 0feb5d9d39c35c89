#pragma once

#include "features/settings/domain/weekly_summary_schedule.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class NextSummaryBanner;
class ZButton;
class ZPartSlot;
class ZSpinner;

// The head of the AI insights page: the page heading (wide layout only) and the next-summary banner, and beside
// them, or below when the two do not fit side by side, the button that analyses the current week with the
// analysis period under it. The button shows while a generation runs or the status is computed, and when the
// current week has no summary or a stale one. Made once for a page; new inputs change its parts in place. Object names:
// "insightsHeading", "insightsActionBlock", "generateSummaryButton", "currentAnalysisPeriod".
class InsightsHeader : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        bool wide = false;
        bool hasRestaurant = false;
        bool generating = false;
        // The schedule, once the settings are loaded.
        std::optional<QString> weekday;
        std::optional<int> minutes;
        std::optional<QString> timezone;
        std::optional<WeeklySummaryPeriod> period;
        bool isStale = false;
        bool hasCurrentSummary = false;
        bool statusComputing = false;
        std::function<void()> onGenerate;
    };

    static constexpr int kHeadingMaxWidth = 720;
    static constexpr int kActionMaxWidth = 430;
    static constexpr int kGap = 16;

    explicit InsightsHeader(bool wide, QWidget *parent = nullptr);

    // Shows the header for these inputs (`wide` is the header's own).
    void setInputs(Inputs inputs);
    // The page's layout changed: the heading shows in the wide one only.
    void setWide(bool wide);

    // Whether the button is wanted for these inputs.
    static bool wantsButton(const Inputs &inputs);
    ZButton *button() const { return _button; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);
    void applyLook();
    void placeSpinner();

    Inputs _inputs;
    QWidget *_heading;
    QLabel *_title;
    NextSummaryBanner *_banner;
    QWidget *_action;
    ZPartSlot *_actionSlot;
    ZButton *_button;
    ZSpinner *_spinner;
    QLabel *_period;
    ZPartSlot *_periodSlot;
    QBoxLayout *_layout;
};
