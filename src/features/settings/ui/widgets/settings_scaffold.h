#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ZRouterEngine;

// The frame of every page of the settings area. From a window width of 960 logical pixels (wide) it has no app
// bar, and a page with a back button starts with a header row (back arrow, bold title); below that width
// (narrow) the branded app bar shows the title and, for such a page, its back arrow, never the restaurant
// switcher. The body scrolls vertically in a column of at most 640 logical pixels at the top start of the page,
// with 28 (wide) or 16 (narrow) pixels above it and 24 below. Back pops the page when the router can, else goes to
// "/settings". The background stays transparent.
//
// Object names: "settingsScaffold", "settingsDesktopHeader", "settingsDesktopBackButton",
// "settingsDesktopTitle", "settingsScroll", "settingsContent"; the app bar's own names (buildBrandedAppBar).
class SettingsScaffold : public QWidget {
    Q_OBJECT
public:
    SettingsScaffold(ZRouterEngine &router, bool showBackButton, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return _title; }
    // Takes `body` as the content below the header.
    void setBody(QWidget *body);
    bool isWide() const { return _wide; }
    bool showsBackButton() const { return _showBackButton; }
    QWidget *appBar() const { return _appBar; }
    QWidget *desktopHeader() const { return _desktopHeader; }
    QScrollArea *scrollArea() const { return _scroll; }

    void goBack();

Q_SIGNALS:
    void wideChanged(bool wide);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _applyLayout();
    void _buildAppBar();

    QPointer<ZRouterEngine> _router;
    bool _showBackButton;
    bool _wide = false;
    bool _laidOut = false;
    QString _title;
    QVBoxLayout *_outer;
    QWidget *_appBar = nullptr;
    QWidget *_desktopHeader;
    QToolButton *_desktopBack;
    QLabel *_desktopTitle;
    QWidget *_headerGap;
    QScrollArea *_scroll;
    QWidget *_scrolled;
    QVBoxLayout *_column;
    QWidget *_body = nullptr;
};
