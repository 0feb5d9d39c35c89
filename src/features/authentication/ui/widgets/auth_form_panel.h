#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class ZSoftShadow;

// The form panel of the account pages: an optional back arrow, an optional badge, the logo, heading and subtitle
// centred, then the page's content stretched to the panel's width. A panel-surface box with a border and 28-pixel
// corners; it casts a soft shadow in the light theme only.
class AuthFormPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 28;

    explicit AuthFormPanel(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    void setBadge(const std::optional<QString> &badge);
    std::optional<QString> badge() const { return _badge; }
    void setShowBackButton(bool show);
    bool showsBackButton() const { return _showBackButton; }
    void setOnBack(std::function<void()> onBack) { _onBack = std::move(onBack); }
    void setContent(QWidget *content);
    QWidget *content() const { return _content; }

    bool hasShadow() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    QVBoxLayout *_layout;
    QToolButton *_backButton;
    QLabel *_badgeLabel;
    QLabel *_titleLabel;
    QLabel *_subtitleLabel;
    QVBoxLayout *_contentSlot;
    QPointer<QWidget> _content;
    QPointer<ZSoftShadow> _shadow;
    std::optional<QString> _badge;
    bool _showBackButton = false;
    std::function<void()> _onBack;
};
