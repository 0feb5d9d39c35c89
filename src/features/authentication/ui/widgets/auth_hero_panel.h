#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// The hero panel of the account pages: the logo and the product name at the top, then the heading, the paragraph
// and two selling points, centred in the remaining height, all white on a blue diagonal gradient.
class AuthHeroPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 32;

    explicit AuthHeroPanel(QWidget *parent = nullptr);

    // None uses the default heading or paragraph of the current locale.
    void setTitle(const std::optional<QString> &title);
    void setDescription(const std::optional<QString> &description);
    QString titleText() const;
    QString descriptionText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTexts();

    std::optional<QString> _title;
    std::optional<QString> _description;
    QLabel *_titleLabel;
    QLabel *_descriptionLabel;
};
