#pragma once

#include <QWidget>

class QLabel;

// One selling point of the hero panel: a check mark in a translucent white circle, then a bold title over a
// subtitle.
class AuthHeroPoint : public QWidget {
    Q_OBJECT
public:
    explicit AuthHeroPoint(QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    QLabel *titleLabel() const { return _title; }

private:
    QLabel *_title;
    QLabel *_subtitle;
};
