#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

// A section of a settings detail page: a full-width box on the panel surface with the title in bold large-title
// text, the optional subtitle beneath it in small secondary text, 16 pixels of space, then the content.
// Object names: "settingsSectionTitle", "settingsSectionSubtitle".
class SettingsSectionCard : public QFrame {
    Q_OBJECT
public:
    explicit SettingsSectionCard(QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle = {});
    // Replaces the content (the previous one is deleted).
    void setContent(QWidget *content);
    QWidget *content() const { return _content; }

private:
    QLabel *_title;
    QLabel *_subtitle;
    QVBoxLayout *_layout;
    QWidget *_content = nullptr;
};
