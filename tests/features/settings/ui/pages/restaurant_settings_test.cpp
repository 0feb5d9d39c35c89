/*
 * Operates the restaurants page of the settings like an owner would, with clicks, keys and
 * dialogs, and follows each action to the places it must reach. These are the tiles in the list,
 * the active restaurant, the switcher in the side bar and the rows in the backend. Each place is
 * updated in its own time, so the tests poll with waitUntil and do not expect a result right after
 * a click. Injected errors and deletions from a second session show what remains when an action
 * fails.
 */
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/settings/ui/widgets/edit_restaurant_name_dialog.h"
#include "features/settings/ui/widgets/restaurant_list_tile.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/design.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/text_field.h"

#include "../../../../ui/widgets/themed_test.h"
#include "features/settings/ui/settings_pages_fixture.h"
#include "support/click.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using test_support::Json;
using test_support::waitUntil;

namespace {

// Adds ways to find tiles, to read the names shown and stored, and to rename through the dialog.
// The start of the app, the page and the dialogs come from the base fixture.
class RestaurantSettingsTest : public test_support::SettingsPagesTest {
protected:
    // Looks the tile up again on each call, by the id in its object name. The result can be null
    // while the list is loading or once the restaurant is gone, so waits test it before they use
    // it.
    RestaurantListTile *tile(const QString &restaurantId)
    {
        return shown<RestaurantListTile>(QStringLiteral("restaurantTile-") + restaurantId);
    }
    // Gives an empty name while the provider is loading, has failed or holds no restaurant, so it
    // can be polled at any time.
    QString activeName()
    {
        const auto active = apps.back()->container().read(restaurantNotifierProvider);
        return active.isData() && active.value() ? active.value()->name() : QString();
    }
    // The name the shell's restaurant switcher (in the wide side bar) shows.
    QString switcherText()
    {
        QStringList texts;
        // Only visible switchers count, and their names are joined with a bar. Tests therefore
        // look for a name within the text and do not compare the whole of it.
        for (QWidget *switcher : window->findChildren<QWidget *>(QStringLiteral("sidebarRestaurantSwitcher"))) {
            if (switcher->isVisible())
                texts << switcher->findChild<QAbstractButton *>(QStringLiteral("restaurantSwitcherPill"))
                             ->accessibleName();
        }
        return texts.join(u'|');
    }
    // Asks the backend and not the app. An empty result means that the row is gone, which the
    // deletion test waits for.
    QString storedName(const QString &id)
    {
        const Json found = rows(QStringLiteral("/rest/v1/restaurants?select=name&id=eq.") + id);
        return found.empty() ? QString() : QString::fromStdString(found[0]["name"].get<std::string>());
    }
    // The colour of the avatar's circle, above its letter.
    static QColor avatarColor(RestaurantListTile *tile)
    {
        auto *avatar = tile->findChild<QLabel *>(QStringLiteral("restaurantTileAvatar"));
        // Grabbing renders the widget, so the pixel has the colour that is really painted, style
        // sheet included.
        return avatar->grab().toImage().pixelColor(avatar->width() / 2, 4);
    }
    // Goes through the edit dialog of the tile. The old name is selected first so that typing
    // replaces it, and Return submits. The helper does not wait for the result; callers wait for
    // the stored name, a notice or the tile.
    void rename(const QString &id, const QString &typed)
    {
        test_support::click(tile(id)->editButton(), Qt::LeftButton);
        auto *edit = dialog<EditRestaurantNameDialog>();
        ASSERT_NE(edit, nullptr);
        QLineEdit *field = edit->nameField()->lineEdit();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

// A restaurant whose settings are a JSON list (a column of another JSON type than the console reads) is left out
// of the list and counted under it; the other restaurants are listed, selected and switched between.
TEST_F(RestaurantSettingsTest, ARestaurantRowOfAnotherShapeIsLeftOutAndCounted)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    // Inserted straight into the table, because the row needs settings of another JSON type: a
    // list.
    const Json odd =
        backend.insertRows(QStringLiteral("restaurants"), Json::array({Json{{"owner_id", owner.toStdString()},
                                                                            {"name", "Odd"},
                                                                            {"settings", Json::array({"a", "list"})},
                                                                            {"created_at", "2020-01-01T00:00:00Z"}}}));
    ASSERT_EQ(odd.size(), 1u);
    const QString first = insertRestaurant(owner, QStringLiteral("Bistro"));
    const QString second = insertRestaurant(owner, QStringLiteral("Deli"));
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    // Nothing was clicked yet: Bistro, the first restaurant that can be read, is selected by
    // itself.
    ASSERT_TRUE(waitUntil([&] { return tile(first) && tile(first)->isSelected(); }));
    ASSERT_NE(tile(second), nullptr);
    // Searched by the id that the backend gave the odd row, so its absence does not depend on the
    // name shown.
    EXPECT_EQ(shown<RestaurantListTile>(QStringLiteral("restaurantTile-")
                                        + QString::fromStdString(odd[0]["id"].get<std::string>())),
              nullptr);
    EXPECT_EQ(activeName(), QStringLiteral("Bistro"));
    auto *notice = shown<QLabel>(QStringLiteral("skippedRowsNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Entries that could not be shown: 1"));
    // The switcher is waited for separately, because it may follow the active restaurant a little
    // later.
    ASSERT_TRUE(waitUntil([&] { return switcherText().contains(QStringLiteral("Bistro")); }))
        << switcherText().toStdString();

    test_support::click(tile(second), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return activeName() == QStringLiteral("Deli"); }));
    EXPECT_TRUE(waitUntil([&] { return switcherText().contains(QStringLiteral("Deli")); }))
        << switcherText().toStdString();
}

// Choosing a restaurant changes the tiles in place: the tile chosen from the keyboard keeps the focus, so the
// owner's place in the list is not lost, and only the tints move.
TEST_F(RestaurantSettingsTest, ChoosingARestaurantFromTheKeyboardKeepsTheTilesAndTheFocus)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("Bistro"));
    const QString second = insertRestaurant(owner, QStringLiteral("Deli"));
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    ASSERT_TRUE(waitUntil([&] { return tile(first) && tile(first)->isSelected() && tile(second); }));
    // A QPointer turns null when its widget is destroyed. If the list were built again, the checks
    // below would find null and not a dangling pointer.
    const QPointer<RestaurantListTile> bistro = tile(first);
    const QPointer<RestaurantListTile> deli = tile(second);
    deli->setFocus(Qt::TabFocusReason);
    // The key goes to the tile only as its owner would press it, so the focus must have arrived
    // before the key is sent.
    ASSERT_TRUE(waitUntil([&] { return deli->hasFocus(); }));

    QTest::keyClick(deli, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return activeName() == QStringLiteral("Deli"); }));
    // A destroyed tile also ends this wait, so the null check on the next line reports it and a
    // null pointer is not followed here.
    ASSERT_TRUE(waitUntil([&] { return !deli || deli->isSelected(); }));
    ASSERT_FALSE(deli.isNull());
    ASSERT_FALSE(bistro.isNull());
    // The ids still lead to the same two objects, so no second tile was built beside the old one.
    EXPECT_EQ(tile(first), bistro.data());
    EXPECT_EQ(tile(second), deli.data());
    EXPECT_FALSE(bistro->isSelected());
    EXPECT_TRUE(deli->hasFocus());
}

// Takes one selected restaurant through a blank name, an unchanged name, a real rename, a
// cancelled deletion and a confirmed one. The steps build on each other: the deletion expects the
// name that the rename stored.
TEST_F(RestaurantSettingsTest, RenamingAndDeletingTheSelectedRestaurantIsFollowedByTheSwitcher)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("bistro am markt"));
    const QString second = insertRestaurant(owner, QStringLiteral("Café Süd"));
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    ASSERT_NE(tile(first), nullptr);
    ASSERT_TRUE(waitUntil([&] { return tile(first)->isSelected(); }));
    EXPECT_FALSE(tile(second)->isSelected());
    EXPECT_EQ(tile(first)->findChild<QLabel *>(QStringLiteral("restaurantTileAvatar"))->text(), "B");
    // With two restaurants both can be deleted. The last check of this test shows that the button
    // is missing once only one is left.
    EXPECT_NE(tile(first)->deleteButton(), nullptr);
    EXPECT_NE(tile(second)->deleteButton(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return switcherText().contains(QStringLiteral("bistro am markt")); }))
        << switcherText().toStdString();

    // A blank name stays in the dialog with a notice; the same name with blanks around it writes nothing.
    backend.clearRequestLog();
    rename(first, QStringLiteral("   "));
    auto *edit = dialog<EditRestaurantNameDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(waitForToast(QStringLiteral("Please enter a restaurant name."), edit));
    EXPECT_TRUE(edit->isVisible());
    // The blanks stay in the field as typed; they are not trimmed while the dialog is open.
    EXPECT_EQ(edit->nameField()->text(), "   ");
    edit->nameField()->lineEdit()->selectAll();
    QTest::keyClicks(edit->nameField()->lineEdit(), QStringLiteral("  bistro am markt "));
    test_support::click(edit->findChild<QPushButton *>(QStringLiteral("editRestaurantNameSaveButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !edit || !edit->isVisible(); }));
    // Only reads may have reached the table since the log was cleared, which covers both the blank
    // and the unchanged name.
    for (const Json &entry : backend.requestLog(QStringLiteral("/rest/v1/restaurants")))
        EXPECT_EQ(entry["method"], "GET") << entry.dump();

    // The blanks around the name are removed before it is stored and shown.
    rename(first, QStringLiteral("  Bistro Neu  "));
    // The backend, the tile and the switcher are waited for one by one, so a failure tells which
    // of them did not follow.
    EXPECT_TRUE(waitUntil([&] { return storedName(first) == "Bistro Neu"; }));
    EXPECT_TRUE(waitUntil([&] {
        return tile(first)
               && tile(first)->findChild<QLabel *>(QStringLiteral("restaurantTileName"))->text() == "Bistro Neu";
    }));
    EXPECT_TRUE(waitUntil([&] { return switcherText().contains(QStringLiteral("Bistro Neu")); }))
        << switcherText().toStdString();

    // Cancelling the confirmation keeps the restaurant; confirming deletes it and selects the one that remains.
    test_support::click(tile(first)->deleteButton(), Qt::LeftButton);
    auto *confirm = dialog<ZConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // The message can be spread over several labels. They are joined with blanks and compared as
    // one text.
    QStringList message;
    for (QLabel *label : confirm->findChildren<QLabel *>(QStringLiteral("confirmDialogMessage")))
        message << label->text();
    EXPECT_EQ(message.join(u' '), "All tables, QR codes, feedback and AI analyses for this restaurant will be removed. "
                                  "This cannot be undone.");
    test_support::click(confirm->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !confirm || !confirm->isVisible(); }));
    // The row still has its name after the dialog has closed.
    EXPECT_EQ(storedName(first), "Bistro Neu");

    test_support::click(tile(first)->deleteButton(), Qt::LeftButton);
    // The second click opens another dialog, so it is looked up again and the pointer to the
    // cancelled one is not used.
    confirm = dialog<ZConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    test_support::click(confirm->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return storedName(first).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return tile(second) && tile(second)->isSelected(); }));
    EXPECT_TRUE(waitUntil([&] { return activeName() == "Café Süd"; }));
    EXPECT_TRUE(waitUntil([&] { return switcherText().contains(QStringLiteral("Café Süd")); }))
        << switcherText().toStdString();
    // The new selection must also be stored in the owner's settings row, so that a later session
    // starts with the remaining restaurant.
    EXPECT_TRUE(waitUntil([&] {
        return rows(QStringLiteral("/rest/v1/user_settings?select=selected_restaurant_id&user_id=eq.")
                    + owner)[0]["selected_restaurant_id"]
               == second.toStdString();
    }));
    // One restaurant left: it cannot be deleted.
    EXPECT_EQ(tile(second)->deleteButton(), nullptr);
}

// Only deleting the selected restaurant may move the selection. Here the second one is selected
// and the third is deleted, so both the tile and the active restaurant must stay as they are.
TEST_F(RestaurantSettingsTest, TappingARestaurantSelectsItAndDeletingAnotherLeavesTheSelection)
{
    // The avatars' colours are those of their variant in the application style sheet.
    widget_test::ScopedTheme theme(ZBrightness::light);
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("Erste"));
    const QString second = insertRestaurant(owner, QStringLiteral("Zweite"));
    const QString third = insertRestaurant(owner, QStringLiteral("😀 Dritte"));
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    ASSERT_TRUE(waitUntil([&] { return tile(first) && tile(first)->isSelected(); }));
    // Every avatar sits on primary-soft, the selected restaurant's as well.
    for (const QString &id : {first, second})
        EXPECT_EQ(avatarColor(tile(id)).name(), ZColors::primarySoft(tile(id)).name()) << id.toStdString();
    // The avatar keeps a whole emoji.
    EXPECT_EQ(tile(third)->findChild<QLabel *>(QStringLiteral("restaurantTileAvatar"))->text(), "😀");

    test_support::click(tile(second), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_TRUE(waitUntil([&] { return tile(second) && tile(second)->isSelected(); }));
    EXPECT_TRUE(waitUntil([&] { return activeName() == "Zweite"; }));

    test_support::click(tile(third)->deleteButton(), Qt::LeftButton);
    auto *confirm = dialog<ZConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    test_support::click(confirm->confirmButton(), Qt::LeftButton);
    // findChild also finds hidden widgets, so this wait ends only when the tile has left the
    // window and not when it is merely hidden.
    EXPECT_TRUE(waitUntil(
        [&] { return window->findChild<RestaurantListTile *>(QStringLiteral("restaurantTile-") + third) == nullptr; }));
    EXPECT_TRUE(tile(second)->isSelected());
    EXPECT_EQ(activeName(), "Zweite");
}

TEST_F(RestaurantSettingsTest, AFailedDeletionIsReportedToldAndKeepsTheRestaurant)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("Erste"));
    // A second restaurant is needed, because the only one of an owner has no delete button.
    insertRestaurant(owner, QStringLiteral("Zweite"));
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    ASSERT_NE(tile(first), nullptr);
    // Deleting is a call of a backend function and not a DELETE on the table, so the failure is
    // injected on the path of those functions.
    backend.inject({.path = QStringLiteral("/rest/v1/rpc/*"),
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = R"({"message":"boom"})"});
    // The list may still be drawn again by its first reads: click the tile that stands.
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return tile(first) && tile(first)->deleteButton()->isVisible() && tile(first)->deleteButton()->isEnabled();
    }));
    test_support::click(tile(first)->deleteButton(), Qt::LeftButton);
    auto *confirm = dialog<ZConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    test_support::click(confirm->confirmButton(), Qt::LeftButton);
    // A backend failure has a message of its own; the section's fallback is for errors without one.
    EXPECT_TRUE(waitForToast(QStringLiteral("We could not save your changes right now. Please try again.")))
        << toastText().toStdString();
    // The row must still be there, since the failed call deleted nothing.
    EXPECT_EQ(storedName(first), "Erste");
    // The failure is also written to the log, beside the message shown to the owner.
    EXPECT_TRUE(apps.back()->logged(QStringLiteral("settings: delete restaurant failed")));
}

TEST_F(RestaurantSettingsTest, AFailedRenameIsToldAndKeepsTheName)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("Erste"));
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    ASSERT_NE(tile(first), nullptr);
    // Only PATCH fails. Reads of the same table still work, so the list can be loaded again
    // afterwards.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurants"),
                    .method = QStringLiteral("PATCH"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})"});
    rename(first, QStringLiteral("Neu"));
    EXPECT_TRUE(waitForToast(QStringLiteral("We could not save your changes right now. Please try again.")))
        << toastText().toStdString();
    EXPECT_FALSE(backend.requestLog(QStringLiteral("/rest/v1/restaurants")).empty());
    EXPECT_EQ(storedName(first), "Erste");
    // The tile keeps the stored name and does not show the typed one ahead of a successful write.
    EXPECT_EQ(tile(first)->findChild<QLabel *>(QStringLiteral("restaurantTileName"))->text(), "Erste");
    // The failed write may have been applied: the restaurant is read again, and it still has its name.
    EXPECT_TRUE(waitUntil([&] { return activeName() == "Erste"; })) << activeName().toStdString();
}

// Another console of the owner deleted restaurants this one still lists: choosing or renaming one says so, the
// restaurants are read again and its tile goes; the restaurant chosen before stays active.
TEST_F(RestaurantSettingsTest, ARestaurantAnotherConsoleDeletedIsReadAgainWhenChosenOrRenamed)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("Erste"));
    const QString second = insertRestaurant(owner, QStringLiteral("Zweite"));
    const QString third = insertRestaurant(owner, QStringLiteral("Dritte"));
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    ASSERT_TRUE(waitUntil([&] { return tile(first) && tile(first)->isSelected() && tile(third); }));
    // A second session of the same owner, with its own access token. Its deletions do not pass
    // through the app being tested.
    const auto other = backend.signIn(QStringLiteral("owner@example.test"), password);
    // Deletes a restaurant in the backend while its tile is still in the list, so the next click
    // meets a restaurant that no longer exists.
    const auto deleteElsewhere = [&](const QString &id) {
        const auto deleted =
            backend.rest("POST", QStringLiteral("/rest/v1/rpc/delete_restaurant_with_billing_reconcile"),
                         Json{{"p_restaurant_id", id.toStdString()}}, other.accessToken);
        ASSERT_LT(deleted.status, 300) << deleted.body.toStdString();
    };
    const QString gone = QStringLiteral("This restaurant no longer exists. The restaurants were loaded again.");
    // How often the notice was shown so far.
    const auto told = [&] {
        // The same notice is expected twice. Counting log entries tells the second one from the
        // first, which a look at the toast on screen could not do.
        qsizetype count = 0;
        for (const QString &entry : apps.back()->logEntries())
            count += test_support::AppContainer::unframed(entry).contains(QStringLiteral("[UI] error: ") + gone);
        return count;
    };
    // Looks for the tile in the whole window, hidden ones included, so false means that it is
    // really gone.
    const auto tileShown = [&](const QString &id) {
        return window->findChild<RestaurantListTile *>(QStringLiteral("restaurantTile-") + id) != nullptr;
    };

    deleteElsewhere(second);
    test_support::click(tile(second), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_TRUE(waitUntil([&] { return told() == 1; })) << toastText().toStdString();
    // The restaurant that could not be chosen must not become active: Erste stays so while the
    // list is read again.
    EXPECT_TRUE(waitUntil([&] { return !tileShown(second) && activeName() == "Erste"; })) << activeName().toStdString();
    // The list has just been loaded again, so the next step waits until the tiles it needs stand.
    ASSERT_TRUE(waitUntil([&] { return tile(first) && tile(first)->isSelected() && tile(third); }));

    deleteElsewhere(third);
    rename(third, QStringLiteral("Neu"));
    // Renaming a deleted restaurant leads to the same notice as choosing one, which brings the
    // count to 2.
    EXPECT_TRUE(waitUntil([&] { return told() == 2; })) << toastText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !tileShown(third); }));
    EXPECT_EQ(activeName(), "Erste");
}

} // namespace

// A theme switch while the list is open tints the tiles as a list built in the new theme: the selected tile's
// background and every avatar take the new theme's colours, on the same tiles.
TEST_F(RestaurantSettingsTest, TilesFollowAThemeSwitchWhileOpen)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("Erste"));
    const QString second = insertRestaurant(owner, QStringLiteral("Zweite"));
    test_support::AppContainer &app = open(QStringLiteral("owner@example.test"));
    const auto design = app.container().read(designProvider);
    // The style sheet and the palette belong to the whole application and would carry over into
    // later tests. The destructor puts them back at the end of the scope, also when an ASSERT
    // leaves the test early.
    struct PlainAgain {
        ~PlainAgain()
        {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
        }
    } plainAgain;
    // Applied before the page opens, so the tiles are first built in the light theme and the later
    // switch has something to change.
    design->apply(*qApp, ZBrightness::light);
    show(QStringLiteral("/settings/restaurants"), QStringLiteral("settingsRestaurantsPage"));
    ASSERT_TRUE(waitUntil([&] { return tile(first) && tile(first)->isSelected() && tile(second); }));
    QPointer<RestaurantListTile> selected = tile(first);
    QPointer<RestaurantListTile> other = tile(second);
    // Samples a pixel near the top edge in the middle of the tile, as rendered.
    const auto background = [](RestaurantListTile *t) { return t->grab().toImage().pixelColor(t->width() / 2, 4); };
    EXPECT_EQ(background(selected).name(), ZColors::primarySoft(ZBrightness::light).name());

    design->apply(*qApp, ZBrightness::dark);
    // Lets the events caused by the switch be handled before the tiles are grabbed.
    QApplication::processEvents();
    // Both pointers would be null if the switch had built the list again, so the colours below are
    // read from the original tiles.
    ASSERT_TRUE(selected);
    ASSERT_TRUE(other);
    EXPECT_EQ(background(selected).name(), ZColors::primarySoft(ZBrightness::dark).name());
    // The tile that is not selected is checked too: its avatar has the same soft tint although its
    // background is not that of a selected tile.
    for (RestaurantListTile *t : {selected.data(), other.data()})
        EXPECT_EQ(avatarColor(t).name(), ZColors::primarySoft(ZBrightness::dark).name())
            << t->objectName().toStdString();
}
