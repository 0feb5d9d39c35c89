/*
 * Builds one page and one dialog out of common Qt widgets, shows them under the light and then the
 * dark theme, saves a picture of each and compares one background pixel with the theme's colour.
 * The small helpers create a widget and tag it through ZStyleVariant; the application-wide style
 * applied by ZDesign gives the tags their look. The design therefore has to be initialized and
 * applied before the page is built and grabbed. Style sheet and palette belong to the shared
 * application object, so the test puts them back at the end.
 */
#include "support/pictures_dir.h"
#include "support/run_task.h"
#include "ui/design/colors.h"
#include "ui/design/design.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// Renders representative widgets in both themes to build/pictures/design/ for a look by eye, and checks that
// each rendering carries the theme's colours where they must be.
namespace {

// Returns a label without a parent; the layout it is added to hands it to the widget that owns
// that layout. A null tone leaves the tone property unset, so the label keeps the colour of its
// text style.
QLabel *label(const QString &text, const char *style, const char *tone = nullptr)
{
    auto *l = new QLabel(text);
    // Keeps Qt from guessing at rich text, so characters such as "<" would be shown as written.
    l->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(l, ZStyleVariant::textStyleProperty, style);
    if (tone)
        ZStyleVariant::setProperty(l, ZStyleVariant::toneProperty, tone);
    return l;
}

// A null variant leaves the button untagged, with the look of a plain QPushButton.
QPushButton *button(const QString &text, const char *variant, bool enabled = true)
{
    auto *b = new QPushButton(text);
    if (variant)
        ZStyleVariant::set(b, variant);
    b->setEnabled(enabled);
    return b;
}

// The frame takes ownership of the layout, and the widgets already in it become the frame's
// children. The caller still has to put the frame itself into a layout.
QFrame *card(QLayout *content)
{
    auto *frame = new QFrame;
    ZStyleVariant::set(frame, ZStyleVariant::card);
    frame->setLayout(content);
    content->setContentsMargins(20, 20, 20, 20);
    return frame;
}

// The returned page owns everything in it, because each widget and layout made here ends up below
// the root layout. The brightness is needed just for the icon colours and the chosen theme
// segment; the other colours come from the style in force on the application.
std::unique_ptr<QWidget> buildGallery(ZBrightness brightness)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(QStringLiteral("gallery"));
    // These two settings ask Qt to paint the page's own background. The test reads a pixel from
    // the margin, where no child widget covers it.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setAutoFillBackground(true);
    auto *root = new QVBoxLayout(page.get());
    root->setContentsMargins(32, 28, 32, 32);
    root->setSpacing(18);

    root->addWidget(label(QStringLiteral("Good evening, Trattoria Lume"), "displaySmall"));
    root->addWidget(label(QStringLiteral("Here is what your guests said this week."), "bodyLarge", "secondary"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(button(QStringLiteral("Save changes"), ZStyleVariant::filled));
    buttons->addWidget(button(QStringLiteral("Disabled"), ZStyleVariant::filled, false));
    buttons->addWidget(button(QStringLiteral("Sign in"), ZStyleVariant::elevated));
    buttons->addWidget(button(QStringLiteral("Tonal"), ZStyleVariant::tonal));
    buttons->addWidget(button(QStringLiteral("Outlined"), ZStyleVariant::outlined));
    buttons->addWidget(button(QStringLiteral("Text"), ZStyleVariant::text));
    buttons->addWidget(button(QStringLiteral("Delete"), ZStyleVariant::danger));
    buttons->addStretch();
    root->addLayout(buttons);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(20);

    // A form card.
    auto *form = new QVBoxLayout;
    form->setSpacing(10);
    form->addWidget(label(QStringLiteral("Restaurant details"), "titleLarge"));
    form->addWidget(label(QStringLiteral("Name"), "labelLarge"));
    auto *name = new QLineEdit(QStringLiteral("Trattoria Lume"));
    // The test looks the field up by this name to give it the focus, so the picture shows a
    // focused field beside unfocused ones.
    name->setObjectName(QStringLiteral("focusedField"));
    form->addWidget(name);
    form->addWidget(label(QStringLiteral("E-mail"), "labelLarge"));
    auto *mail = new QLineEdit;
    mail->setPlaceholderText(QStringLiteral("owner@example.com"));
    form->addWidget(mail);
    auto *wrong = new QLineEdit(QStringLiteral("not an address"));
    // The error look is a property of its own next to the variant, and is set by hand here: no
    // validation runs on the text.
    ZStyleVariant::setProperty(wrong, ZStyleVariant::stateProperty, "error");
    form->addWidget(wrong);
    form->addWidget(label(QStringLiteral("Enter a valid e-mail address."), "bodySmall", "error"));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Europe/Berlin"), QStringLiteral("Europe/Prague")});
    form->addWidget(combo);
    form->addStretch();
    // Both cards get stretch 1 and share the spare width equally; the navigation column is added
    // without a stretch and keeps the fixed width of its sidebar.
    columns->addWidget(card(form), 1);

    // A content card with chips, badge and controls.
    auto *content = new QVBoxLayout;
    content->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(label(QStringLiteral("Latest feedback"), "titleLarge"));
    auto *badge = new QLabel(QStringLiteral("New"));
    ZStyleVariant::set(badge, ZStyleVariant::badge);
    head->addWidget(badge);
    head->addStretch();
    content->addLayout(head);
    content->addWidget(label(QStringLiteral("“The pasta was excellent, the service a little slow.”"), "bodyMedium"));
    content->addWidget(label(QStringLiteral("Table 4 · 2 hours ago"), "labelMedium"));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The four chips cover the plain, the checked and the disabled look.
    for (const auto &[text, checked, enabled] :
         {std::tuple{"All", false, true}, std::tuple{"Positive", true, true}, std::tuple{"Negative", false, true},
          std::tuple{"Unavailable", false, false}}) {
        auto *chip = button(QString::fromUtf8(text), ZStyleVariant::chip, enabled);
        chip->setCheckable(true);
        chip->setChecked(checked);
        chips->addWidget(chip);
    }
    chips->addStretch();
    content->addLayout(chips);
    auto *toggles = new QGridLayout;
    auto *check = new QCheckBox(QStringLiteral("Weekly summary"));
    check->setChecked(true);
    toggles->addWidget(check, 0, 0);
    toggles->addWidget(new QCheckBox(QStringLiteral("Newsletter")), 0, 1);
    // Both radio buttons become children of the same card frame, where Qt makes them exclusive, so
    // checking one is enough to show both states.
    auto *radio = new QRadioButton(QStringLiteral("Monday"));
    radio->setChecked(true);
    toggles->addWidget(radio, 1, 0);
    toggles->addWidget(new QRadioButton(QStringLiteral("Sunday")), 1, 1);
    auto *on = new QCheckBox(QStringLiteral("Critical alerts"));
    ZStyleVariant::set(on, ZStyleVariant::switchToggle);
    on->setChecked(true);
    toggles->addWidget(on, 2, 0);
    auto *off = new QCheckBox(QStringLiteral("Sound"));
    ZStyleVariant::set(off, ZStyleVariant::switchToggle);
    toggles->addWidget(off, 2, 1);
    content->addLayout(toggles);
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setRange(1, 5);
    // In a range of 1 to 5 the value 3 puts the handle exactly in the middle, with a filled and an
    // empty half.
    slider->setValue(3);
    content->addWidget(slider);
    auto *progress = new QProgressBar;
    // The bar keeps Qt's default range of 0 to 100, so 60 fills 60 percent.
    progress->setValue(60);
    progress->setTextVisible(false);
    content->addWidget(progress);
    content->addStretch();
    columns->addWidget(card(content), 1);

    // Navigation pieces.
    auto *nav = new QVBoxLayout;
    nav->setSpacing(8);
    auto *sidebar = new QFrame;
    ZStyleVariant::set(sidebar, ZStyleVariant::sidebar);
    auto *sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(18, 18, 18, 18);
    sidebarLayout->setSpacing(8);
    // Icons are drawn in a colour passed in as a value, not through the style sheet. An icon made
    // for one theme would keep that theme's colour, which is why the page is built anew for each
    // brightness.
    const QColor secondary = ZColors::textSecondary(brightness);
    const QColor primary = ZColors::primary(brightness);
    int index = 0;
    for (const auto &[icon, text] :
         {std::pair{"dashboard", "Dashboard"}, std::pair{"feedback", "Feedback"}, std::pair{"qr_code_2", "QR codes"},
          std::pair{"auto_awesome", "AI insights"}, std::pair{"settings", "Settings"}}) {
        auto *item = button(QString::fromUtf8(text), ZStyleVariant::sidebarItem);
        item->setCheckable(true);
        // The comparison uses the index before it is raised, so the second entry, "Feedback", is
        // the checked one and the other four stay unchecked.
        item->setChecked(index++ == 1);
        // The first colour is for the unchecked state and the second for the checked one, so the
        // "Feedback" icon appears in the primary colour.
        item->setIcon(ZIcons::icon(QString::fromUtf8(icon), secondary, primary));
        item->setIconSize(QSize(20, 20));
        sidebarLayout->addWidget(item);
    }
    auto *tile = new QFrame;
    ZStyleVariant::set(tile, ZStyleVariant::tile);
    auto *tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(14, 14, 14, 14);
    tileLayout->addWidget(label(QStringLiteral("Your restaurant"), "titleSmall"));
    tileLayout->addWidget(label(QStringLiteral("Owner dashboard"), "bodySmall"));
    // The stretch takes the free height and pushes the tile down to the bottom edge of the
    // sidebar.
    sidebarLayout->addStretch();
    sidebarLayout->addWidget(tile);
    sidebar->setFixedWidth(260);
    nav->addWidget(sidebar, 1);
    columns->addLayout(nav);
    root->addLayout(columns, 1);

    auto *bottom = new QHBoxLayout;
    auto *tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Overview"));
    tabs->addTab(QStringLiteral("Tables"));
    tabs->addTab(QStringLiteral("Cards"));
    tabs->setCurrentIndex(0);
    tabs->setDrawBase(false);
    bottom->addWidget(tabs);
    auto *list = new QListWidget;
    for (const char *item : {"Table 1", "Table 2", "Terrace 1"})
        list->addItem(
            new QListWidgetItem(ZIcons::icon(QStringLiteral("table_restaurant"), secondary), QString::fromUtf8(item)));
    // Rows count from 0, so this selects "Table 2" and leaves an unselected row above and below
    // it.
    list->setCurrentRow(1);
    list->setFixedHeight(130);
    bottom->addWidget(list, 1);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    int position = 0;
    for (const char *text : {"System", "Light", "Dark"}) {
        auto *segment = button(QString::fromUtf8(text), ZStyleVariant::segment);
        segment->setCheckable(true);
        // Checks the segment of the theme being drawn and never "System". In the light theme
        // position 1 gives false == false, so "Light" is checked, while position 2 gives false ==
        // true. In the dark theme position 2 gives true == true, so "Dark" is checked. Position 0
        // would match in the light theme as well, and the last condition rules it out.
        segment->setChecked((brightness == ZBrightness::dark) == (position == 2) && position != 0);
        // Position 0 is "first", 1 "middle" and 2 "last". The counter is raised after both uses,
        // so the check state and this property speak of the same segment.
        segment->setProperty("segmentPosition", position == 0 ? "first" : (position == 2 ? "last" : "middle"));
        ++position;
        segments->addWidget(segment);
    }
    bottom->addLayout(segments);
    auto *iconButton = new QToolButton;
    ZStyleVariant::set(iconButton, ZStyleVariant::icon);
    iconButton->setIcon(ZIcons::icon(QStringLiteral("refresh"), secondary));
    iconButton->setIconSize(QSize(24, 24));
    bottom->addWidget(iconButton);
    root->addLayout(bottom);

    auto *toast = new QFrame;
    ZStyleVariant::set(toast, ZStyleVariant::toast);
    // The variant makes the frame a toast, and this second property picks which kind of toast it
    // is.
    ZStyleVariant::setProperty(toast, ZStyleVariant::toastProperty, "success");
    auto *toastLayout = new QHBoxLayout(toast);
    toastLayout->setContentsMargins(16, 12, 16, 12);
    toastLayout->addWidget(new QLabel(QStringLiteral("Settings saved.")));
    root->addWidget(toast);
    return page;
}

// Takes no brightness because the dialog has no icons of its own: its colours come from the
// application's style when it is shown. The caller owns the dialog and, through it, its children.
std::unique_ptr<QDialog> buildDialog()
{
    auto dialog = std::make_unique<QDialog>();
    auto *layout = new QVBoxLayout(dialog.get());
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(label(QStringLiteral("Rename table"), "headlineSmall"));
    layout->addWidget(label(QStringLiteral("Guests see this name on the card."), "bodyMedium", "secondary"));
    auto *field = new QLineEdit(QStringLiteral("Terrace 2"));
    layout->addWidget(field);
    auto *box = new QDialogButtonBox;
    // The roles decide where the buttons stand: the box orders them by the platform's convention
    // and not by the order of these calls.
    box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto *save = box->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    ZStyleVariant::set(save, ZStyleVariant::filled);
    layout->addWidget(box);
    dialog->resize(420, 230);
    return dialog;
}

} // namespace

TEST(DesignGallery, RendersBothThemesToPictures)
{
    ZDesign design;
    // The initialization task is run here, ahead of the first apply in the loop.
    test_support::runTask(design.initialize({}));
    for (ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
        const QString mode = brightness == ZBrightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Comes before the page is built, so the new widgets meet the style and palette of this
        // round. The page and dialog of the previous round are already destroyed by then.
        design.apply(*qApp, brightness);
        auto page = buildGallery(brightness);
        page->resize(1180, 760);
        page->show();
        auto *focused = page->findChild<QLineEdit *>(QStringLiteral("focusedField"));
        // A widget gets the keyboard focus only in the active window, so the window is activated
        // first. The events are then processed before the grab, or the picture could miss the
        // focus and the final layout.
        page->activateWindow();
        focused->setFocus();
        QApplication::processEvents();
        const QImage pageImage = page->grab().toImage();
        ASSERT_TRUE(pageImage.save(test_support::picturesDir(QStringLiteral("design"))
                                   + QStringLiteral("/gallery_%1.png").arg(mode)));
        // The page's margins are 32 on the left and 28 at the top, so the point (4, 4) shows bare
        // background. A wrong colour here means that the theme did not reach the page.
        EXPECT_EQ(pageImage.pixelColor(4, 4), ZColors::pageBackground(brightness));

        auto dialog = buildDialog();
        dialog->show();
        QApplication::processEvents();
        const QImage dialogImage = dialog->grab().toImage();
        ASSERT_TRUE(dialogImage.save(test_support::picturesDir(QStringLiteral("design"))
                                     + QStringLiteral("/dialog_%1.png").arg(mode)));
        // The same point lies within the dialog's margin of 24. The dialog is expected in the
        // panel colour, not in that of the page.
        EXPECT_EQ(dialogImage.pixelColor(4, 4), ZColors::panelSurface(brightness));
    }
    // The application object is shared by the tests of this process; without these two lines the
    // dark look of the last round would carry over into later ones. Where no platform palette is
    // available, a default one is used.
    qApp->setStyleSheet(QString());
    QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
}
