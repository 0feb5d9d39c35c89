#pragma once

#include <QFrame>

class QLabel;

// When the next scheduled weekly summary is due: the next instant of the schedule in its zone (UTC for an empty
// zone), with the configured time of day as stored and the weekday's name. Shows nothing and takes no space when
// that instant cannot be computed. Object names: "nextSummaryBanner", "nextSummaryTitle", "nextSummaryHint",
// "nextSummaryScheduleNote".
class NextSummaryBanner : public QWidget {
    Q_OBJECT
public:
    NextSummaryBanner(const QString &weekday, int minutes, const QString &timezone, QWidget *parent = nullptr);

private:
    QLabel *_title;
    QLabel *_hint;
    QLabel *_note;
};
