#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AuthFormPanel;
class AuthHeroPanel;
class QHBoxLayout;
class QScrollArea;

// The frame of every account page (sign-in, registration, password reset, e-mail verification, e-mail change,
// account deletion). From a window width of 960 logical pixels a blue hero panel stands beside the 460-pixel form
// panel; below that only the form panel is shown. The width is that of the whole window, not of the frame. The
// content scrolls vertically with 32 pixels above and below and is limited to 1240 pixels, centred at the top.
//
// The page sets the heading, the subtitle, the optional badge, back arrow and hero texts, and its own content
// (which the frame stretches to the form panel's width). Everything shown is plain text.
class AuthFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFormPanelWidth = 460;
    static constexpr int kPanelGap = 24;
    static constexpr int kMaxContentWidth = 1240;
    static constexpr int kVerticalSpace = 32;
    // How far the form panel's shadow reaches below it (offset plus half the blur).
    static constexpr int kShadowReach = 34;

    explicit AuthFrame(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    // None shows no pill.
    void setBadge(const std::optional<QString> &badge);
    std::optional<QString> badge() const;
    void setShowBackButton(bool show);
    bool showsBackButton() const;
    // What the back arrow runs.
    void setOnBack(std::function<void()> onBack);
    // None shows the default hero heading and paragraph in the current locale.
    void setHeroTitle(const std::optional<QString> &heroTitle);
    void setHeroDescription(const std::optional<QString> &heroDescription);

    // The page's own content, owned by the frame from now on; a previous content is deleted.
    void setContent(QWidget *content);
    QWidget *content() const;

    // Whether the hero panel is shown (the window is wide, see ZWidthWatcher).
    bool isWide() const { return _wide; }

    AuthHeroPanel *heroPanel() const { return _heroPanel; }
    AuthFormPanel *formPanel() const { return _formPanel; }

Q_SIGNALS:
    void wideChanged(bool wide);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateLayoutMode();

    QScrollArea *_scrollArea;
    QWidget *_row;
    QHBoxLayout *_rowLayout;
    AuthHeroPanel *_heroPanel;
    AuthFormPanel *_formPanel;
    bool _wide = false;
};
