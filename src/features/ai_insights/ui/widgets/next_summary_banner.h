#pragma once

#include <QDateTime>
#include <QFrame>

class QLabel;

// When the next scheduled weekly summary is due: the next instant of the schedule in its zone (UTC for an empty
// zone), with the configured time of day as stored and the weekday's name. Shows nothing and takes no space without
// a schedule or when that instant cannot be computed; a new schedule changes the texts in place. Object names:
// "nextSummaryBanner", "nextSummaryTitle", "nextSummaryHint", "nextSummaryScheduleNote".
class NextSummaryBanner : public QWidget {
    Q_OBJECT
public:
    explicit NextSummaryBanner(QWidget *parent = nullptr);
    NextSummaryBanner(const QString &weekday, int minutes, const QString &timezone, QWidget *parent = nullptr);

    void setSchedule(const QString &weekday, int minutes, const QString &timezone);
    void clearSchedule();

private:
    void applyTexts();

    QString _weekday;
    int _minutes = 0;
    QDateTime _at;
    QLabel *_title;
    QLabel *_hint;
    QLabel *_note;
};
