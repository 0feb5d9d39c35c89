#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// The software components the application is built from and their licences: one entry per component with its
// name, its licence, its copyright and the licence's terms (the full text of the short licences, the standard
// notice and the licence's address for the long ones). A plain page with its own back arrow (backRequested).
// Object names: "settingsLicensesPage", "settingsLicensesBackButton", "settingsLicensesTitle", "settingsLicense".
class SettingsLicensesPage : public QWidget {
    Q_OBJECT
public:
    struct Component {
        QString name;
        QString licence;
        QString copyright;
        QString terms;
    };

    explicit SettingsLicensesPage(QWidget *parent = nullptr);

    static QList<Component> components();
    QToolButton *backButton() const { return _back; }

Q_SIGNALS:
    void backRequested();

private:
    QToolButton *_back;
    QLabel *_title;
};
