#pragma once

#include <QFrame>
#include <QMargins>
#include <QString>

#include <functional>

class QLabel;

// The card shown in place of a list that has nothing yet: a 64-pixel icon in the secondary text colour, a title
// (medium title style) and a message (medium body style, secondary tone), all centred, plain text and wrapping.
// The texts are made by their functions now and again after every language switch, the icon's tint after every
// theme switch. The caller names the card (setObjectName).
class ZEmptyStateCard : public QFrame {
    Q_OBJECT
public:
    using Text = std::function<QString()>;

    // The inner space of the card and the space below the icon and below the title.
    struct Spacing {
        QMargins margins;
        int belowIcon = 0;
        int belowTitle = 0;
    };

    ZEmptyStateCard(QString iconName, Text title, Text message, Spacing spacing, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return _title; }

private:
    QLabel *_icon;
    QLabel *_title;
    QLabel *_message;
};
