#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>

// A pill-shaped label of the AI insights pages: an optional 16-pixel icon, 6 pixels of space and one line of plain
// text on a rounded background. The colours are read when it paints, so they follow the theme.
class SummaryPill : public QWidget {
    Q_OBJECT
public:
    using Color = std::function<QColor(const QWidget *context)>;

    struct Look {
        Color foreground;
        Color background;
        QMargins padding{12, 8, 12, 8};
        int weight = 600;
    };

    // The preview and meta chips: primary on primary-soft.
    static Look primaryLook(QMargins padding = {12, 8, 12, 8});

    SummaryPill(const QString &text, const QString &iconName, Look look, QWidget *parent = nullptr);
    // The same with its text made by `text` now and again after every language switch.
    SummaryPill(std::function<QString()> text, const QString &iconName, Look look, QWidget *parent = nullptr);

    QString text() const { return _text; }
    QString iconName() const { return _iconName; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;

    QString _text;
    QString _iconName;
    Look _look;
};
