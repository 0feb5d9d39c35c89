/*
 * Exercises the QR codes page against a local backend by pressing its own buttons, menus and
 * dialogs, then compares what the page shows with what the backend holds. A fixture test first
 * calls openWithTables, which stores the owner, the restaurant and the tables before it signs in
 * and opens the page; helpers that need the page or the restaurant id work from then on. Exports
 * run through one shared fake for the save, folder and print dialogs, while the designer in
 * between is real. Work on the page finishes in later event loop turns, so tests wait for a card,
 * a notice or a stored row before they check further. Two tests at the start need no page and
 * check pure sizing and range functions.
 */
#include "features/qr_codes/domain/qr_code_export_service.h"
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/pages/qr_export_flow.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "features/qr_codes/ui/pages/qr_management_page.h"
#include "features/qr_codes/ui/widgets/bulk_create_tables_dialog.h"
#include "features/qr_codes/ui/widgets/qr_designer_chip.h"
#include "features/qr_codes/ui/widgets/qr_scan_warnings_panel.h"
#include "features/qr_codes/ui/widgets/qr_table_card.h"
#include "features/qr_codes/ui/widgets/qr_table_grid.h"
#include "features/qr_codes/ui/widgets/qr_tables_header.h"
#include "features/qr_codes/ui/widgets/table_label_dialog.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "ui/design/focus_ring.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/text_field.h"
#include "utils/url_launcher.h"

#include "features/qr_codes/domain/fake_qr_export_dialogs.h"
#include "features/settings/ui/settings_pages_fixture.h"
#include "support/click.h"
#include "support/file_size_limit.h"
#include "support/pdf_raster.h"
#include "support/qr_decoder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using test_support::Json;
using test_support::waitUntil;

namespace {

// The QR codes page on the local backend, driven through its own controls.
class QRManagementPageTest : public test_support::SettingsPagesTest {
protected:
    // Runs before the base class takes the page and the backend down, so the launcher handler of a
    // test is gone by the time anything else is dismantled.
    void TearDown() override
    {
        // The handler is static state shared by all tests of the process, and the one set below
        // captures locals of its test body by reference. Those locals no longer exist here, so the
        // handler has to be replaced.
        ZUrlLauncher::setHandler({});
        SettingsPagesTest::TearDown();
    }

    // An owner with one restaurant holding `labels` (created in that order), signed in on the page.
    void openWithTables(const QStringList &labels, int width = 1280, std::vector<ZOverride> overrides = {})
    {
        // The ids are kept in the fixture because storedLabels, storedDesigns and
        // storeDefaultDesign build their requests from them. The order matters: the rows must
        // exist before the page opens, since the page loads its list on opening.
        owner = createOwner(QStringLiteral("owner@example.test"));
        restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
        Json rows = Json::array();
        // A fixed creation time makes the date on the cards predictable: "Created 5/3/2025" in
        // English and "Erstellt am 05.03.2025" in German.
        const QDateTime createdAt(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC);
        // Each table is one second younger than the one before: the first at 10:00:00, the second
        // at 10:00:01. Sorting by created_at then gives the order of `labels`; with equal times
        // the order of the cards would be left to chance.
        for (int i = 0; i < labels.size(); ++i) {
            rows.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                                {"label", labels[i].toStdString()},
                                {"created_at", createdAt.addSecs(i).toString(Qt::ISODate).toStdString()}});
        }
        // With no labels there is nothing to insert. The count check catches a batch the backend
        // took only in part, which would otherwise show up much later as a missing card.
        if (!labels.isEmpty()) {
            EXPECT_EQ(backend.insertRows(QStringLiteral("restaurant_tables"), rows).size(), size_t(labels.size()));
        }
        // Overrides have to be handed over here, when the app is opened; the fake export dialogs
        // reach the page this way.
        open(QStringLiteral("owner@example.test"), std::move(overrides));
        setWidth(width, 860);
        // The cast is unchecked and relies on the object name "qrManagementPage" belonging to a
        // QRManagementPage.
        page = static_cast<QRManagementPage *>(show(QStringLiteral("/qr-codes"), QStringLiteral("qrManagementPage")));
        ASSERT_NE(page, nullptr);
        // Waits for the first cards, so that tests can use card() at once. An empty list skips the
        // wait, which lets a test look at the page while it is still loading.
        if (!labels.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return page->grid() && !page->grid()->cards().isEmpty(); }));
        }
    }

    // Asks the backend directly instead of the page, oldest table first. Comparing it with
    // shownLabels tells whether the page shows what is really stored.
    QStringList storedLabels() const
    {
        QStringList labels;
        for (const Json &row :
             rows(QStringLiteral("/rest/v1/restaurant_tables?select=label&order=created_at.asc&restaurant_id=eq.")
                  + restaurant))
            labels << QString::fromStdString(row["label"].get<std::string>());
        return labels;
    }
    // Reads the labels from the cards that exist at this moment. The grid makes cards for what is
    // in view, so with a long list this is a part of the tables, not the whole list. Without a
    // page or a grid the result is empty, which makes it usable in a wait.
    QStringList shownLabels() const
    {
        QStringList labels;
        if (page && page->grid()) {
            for (QrTableCard *card : page->grid()->cards())
                labels << card->table().label();
        }
        return labels;
    }
    // Finds a card by its exact stored label, blanks and line breaks included; with duplicates the
    // first one wins. Null means that no such card exists now: the table may be gone, not loaded
    // yet or scrolled out of view. Callers therefore wait for a card before they use it, and look
    // it up again after the list has changed.
    QrTableCard *card(const QString &label) const
    {
        if (!page || !page->grid())
            return nullptr;
        for (QrTableCard *candidate : page->grid()->cards()) {
            if (candidate->table().label() == label)
                return candidate;
        }
        return nullptr;
    }
    // Opens the card's menu and picks one of its entries, as a user would.
    void pickFromMenu(QrTableCard *target, const char *action)
    {
        // A fatal assertion leaves this helper but not the test that called it, and it compiles
        // only in functions that return void.
        ASSERT_NE(target, nullptr);
        // Right after a modal dialog closed, the offscreen platform may drop a click: click until the menu shows.
        ASSERT_TRUE(waitUntil([&] {
            // Looks for the menu before clicking, so that a menu that has opened since the last
            // poll is not clicked away again.
            if (target->menu())
                return true;
            test_support::click(target->menuButton(), Qt::LeftButton);
            return target->menu() != nullptr;
        }));
        QMenu *menu = target->menu();
        // Entries are found by object name and not by their text, which changes with the language:
        // "rename" looks for "qrTableAction-rename".
        auto *entry = menu->findChild<QAction *>(QStringLiteral("qrTableAction-") + QString::fromLatin1(action));
        ASSERT_NE(entry, nullptr);
        // Clicks the middle of the entry's own rectangle instead of triggering the action, so the
        // menu handles a real mouse press and closes as it does for a user.
        test_support::click(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
    // Replaces the whole text of a field and submits it with a key. An empty `text` leaves the
    // field blank and still submits, which the tests use for refused input.
    void typeInto(QLineEdit *field, const QString &text, Qt::Key submitKey = Qt::Key_Return)
    {
        // The dialogs open with a proposed text. Without clearing it first, the typed keys would
        // be inserted into the proposal instead of replacing it.
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, submitKey);
    }

    // The export dialogs answer as the test says; the card designer is the real one.
    std::vector<ZOverride> fakeDialogs()
    {
        // The copy lets the factory keep the fake alive by itself, without holding on to the
        // fixture.
        const std::shared_ptr<FakeQrExportDialogs> fake = dialogs;
        // Every call of the factory hands out the same fake, so answers a test sets in `dialogs`
        // after the page has opened still reach the next export, and what the page asked for can
        // be read there afterwards.
        return {qrExportDialogsFactoryProvider.overrideWithValue(
            QrExportDialogsFactory([fake](QWidget *) -> std::shared_ptr<ZQrExportDialogs> { return fake; }))};
    }
    // Opens the export-all menu and picks one of its entries.
    void pickFromExportAll(const char *action)
    {
        // The same click-until-open loop as in pickFromMenu. The button is disabled while there
        // are no tables, so callers need at least one loaded table.
        ASSERT_TRUE(waitUntil([&] {
            if (page->header()->menu())
                return true;
            test_support::click(page->header()->exportAllButton(), Qt::LeftButton);
            return page->header()->menu() != nullptr;
        }));
        QMenu *menu = page->header()->menu();
        // These entries have a prefix of their own: "saveAllPdf" looks for
        // "qrBulkAction-saveAllPdf".
        QAction *entry = menu->findChild<QAction *>(QStringLiteral("qrBulkAction-") + QString::fromLatin1(action));
        ASSERT_NE(entry, nullptr);
        test_support::click(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
    // Waits for the designer and presses its button.
    void confirmDesigner(const char *button = "qrDesignerActionButton")
    {
        // The default button starts the export; passing "qrDesignerCancelButton" leaves without
        // one. The method returns right after the click while the export still runs, so callers
        // wait for a notice, a file or the management page next.
        QRExportPreviewPage *designer = shown<QRExportPreviewPage>(QStringLiteral("qrExportPreviewPage"));
        ASSERT_NE(designer, nullptr);
        auto *push = shown<QPushButton>(QString::fromLatin1(button), designer);
        ASSERT_NE(push, nullptr);
        test_support::click(push, Qt::LeftButton);
    }
    // A missing or unreadable file gives empty bytes rather than a failure. That allows polling
    // for a file that is still to be written, and a picture loaded from the empty bytes is a null
    // image that the callers' checks catch.
    QByteArray fileBytes(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Counts the designs stored for the restaurant by asking the backend, so it also shows whether
    // a design save has arrived there.
    int storedDesigns() const
    {
        return int(
            rows(QStringLiteral("/rest/v1/restaurant_qr_designs?select=id&restaurant_id=eq.") + restaurant).size());
    }

    // The notices shown so far, in their order.
    QStringList notices() const
    {
        // An entry such as "[UI] info: File saved." gives "File saved."; other log lines do not
        // match and are skipped. The dot also matches line breaks, so a notice of several lines is
        // captured whole. The expression is static because waits call this method again and again.
        static const QRegularExpression notice(QStringLiteral("\\[UI\\] [a-z]+: (.*)"),
                                               QRegularExpression::DotMatchesEverythingOption);
        QStringList texts;
        // Notices come from the log of the app opened last. The log keeps them in order even when
        // one toast has already replaced another, so a test can check a whole sequence and not
        // just the toast on screen.
        for (const QString &entry : apps.back()->logEntries()) {
            const QRegularExpressionMatch match = notice.match(test_support::AppContainer::unframed(entry));
            if (match.hasMatch())
                texts << match.captured(1).trimmed();
        }
        return texts;
    }
    // The notices shown after `count` of them.
    QStringList noticesAfter(qsizetype count) const { return notices().mid(count); }
    // Makes `design` the restaurant's default design, the one the designer opens with.
    void storeDefaultDesign(const ZQrCodeDesign &design)
    {
        // The design goes through text to become a Json value of the row. The restaurant id must
        // be set, so this is called after openWithTables, and before the designer opens and picks
        // up the default.
        const Json row{{"restaurant_id", restaurant.toStdString()},
                       {"name", "House"},
                       {"design", Json::parse(design.toJson(false).dump())},
                       {"is_default", true}};
        ASSERT_EQ(backend.insertRows(QStringLiteral("restaurant_qr_designs"), Json::array({row})).size(), 1u);
    }
    // Three lines of the table's name at the largest size: a long name leaves the code too small to scan.
    static ZQrCodeDesign tableNameLines()
    {
        // Starts from the classicSafe template and replaces nothing but its text blocks. The three
        // blocks need different ids (table0, table1, table2), while each prints the name of the
        // table being exported. With a short name the same design may leave enough room; the test
        // that uses it supplies a name of 150 characters.
        QList<ZQrTextBlock> lines;
        for (int i = 0; i < 3; ++i)
            lines << ZQrTextBlock(QStringLiteral("table%1").arg(i), QStringLiteral("{tableName}"), ZQrTextPosition::top,
                                  true, 28, 700, 0xFF000000);
        return ZQrCodeTemplate::classicSafe().toDesign().copyWith({.textBlocks = lines});
    }
    // Design saves fail; `held`: each waits unanswered until the test releases the injection it returns.
    int failDesignSaves(bool held = false)
    {
        // No number of times is given, so the failure applies to every later save until the
        // injections are cleared: one call covers both exports of a test that runs two. The
        // returned id is what a test passes to release() for a held answer.
        return backend.inject({.path = QStringLiteral("/rest/v1/rpc/upsert_restaurant_qr_design"),
                               .method = QStringLiteral("POST"),
                               .status = 500,
                               .body = R"({"message":"boom"})",
                               .held = held});
    }

    // The owner's id, kept so that a test can give the same owner a second restaurant.
    QString owner;
    // The id of the restaurant whose tables the page shows first. It stays the same when a test
    // switches the app to another restaurant, so storedDesigns keeps counting for this one.
    QString restaurant;
    // Becomes null by itself when the page is destroyed; shownLabels and card() check it before
    // they reach for the grid.
    QPointer<QRManagementPage> page;
    // GoogleTest builds a new fixture for each test, so the answers and the recorded requests
    // start out empty every time.
    std::shared_ptr<FakeQrExportDialogs> dialogs = std::make_shared<FakeQrExportDialogs>();
    // The target folder of the exports. It is removed together with the fixture, with whatever a
    // test has written into it.
    QTemporaryDir files;
};

// Checks the pure sizing functions, so no window is needed. The widths lie on both sides of the
// two column limits: 559 and 560, 1119 and 1120.
TEST(QrTableGridMetrics, ColumnsAndQrSizesFollowTheAvailableWidth)
{
    struct Case {
        double width;
        int columns;
        double qrSize;
    };
    // The values fit a code 68 narrower than its card and held between 120 and 220. One column of
    // 250 gives 182; 180 would give 112 and is raised to 120; 559 would give 491 and is cut to
    // 220. At 560 two cards with a gap of 16 are 272 wide each, which gives 204, so the code
    // shrinks when the second column appears.
    for (const Case &c : {Case{180, 1, 120}, Case{250, 1, 182}, Case{559, 1, 220}, Case{560, 2, 204},
                          Case{1119, 2, 220}, Case{1120, 3, 220}, Case{1240, 3, 220}}) {
        EXPECT_EQ(QrTableGrid::columnsForWidth(c.width), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(QrTableGrid::qrSizeForWidth(c.width), c.qrSize) << c.width;
        // The rest of a card takes a fixed 132 whatever the width: a code of 204 makes a card of
        // 336, one of 220 makes 352.
        EXPECT_DOUBLE_EQ(QrTableGrid::cardHeightForWidth(c.width), c.qrSize + 132) << c.width;
    }
}

// rangeText takes the first free number and the raw text of the field, so it has to give a
// sentence for anything the owner may type, including counts the dialog refuses on submit.
TEST(BulkCreateTablesDialogRange, NamesTheTablesTheBatchWillTake)
{
    struct Case {
        const char *text;
        const char *range;
    };
    // The last number is first + count - 1: " 5 " is trimmed and gives 4 + 5 - 1 = 8. The limit of
    // 100 is not applied here, so 150 gives 153. Text that is no number, zero and an empty field
    // count as one table. The longest case is the largest signed 64-bit number: adding 3 to it
    // would overflow, so the end stays at that number.
    for (const Case &c : {Case{"3", "Creates Table 4 to Table 6."}, Case{" 5 ", "Creates Table 4 to Table 8."},
                          Case{"150", "Creates Table 4 to Table 153."}, Case{"word", "Creates Table 4 to Table 4."},
                          Case{"0", "Creates Table 4 to Table 4."}, Case{"", "Creates Table 4 to Table 4."},
                          Case{"9223372036854775807", "Creates Table 4 to Table 9223372036854775807."}})
        EXPECT_EQ(BulkCreateTablesDialog::rangeText(4, QString::fromLatin1(c.text)), c.range) << c.text;
}

// Takes one page through adding, renaming and deleting. The steps build on each other: the table
// renamed to "Bar" is the one deleted later, and the added table is still there at the end.
TEST_F(QRManagementPageTest, AddsRenamesAndDeletesTablesShowingLabelsAsTheyAre)
{
    openWithTables({QStringLiteral("Table 3"), QStringLiteral(" Table 7 "), QStringLiteral("Tisch 9"),
                    QStringLiteral("Table 10a"), QStringLiteral("table 12")});
    EXPECT_EQ(shownLabels().size(), 5);
    // The stored date is 5 March 2025, so this also fixes the order: the day comes before the
    // month.
    EXPECT_EQ(card(QStringLiteral("Table 3"))->findChild<QLabel *>(QStringLiteral("qrTableCreated"))->text(),
              "Created 5/3/2025");

    // The proposal counts Table 3, Table 7 and Tisch 9; a blank label stays in the dialog with a notice.
    test_support::click(page->header()->addTableButton(), Qt::LeftButton);
    // A QPointer, because the dialog may be destroyed once it has closed and later checks must be
    // able to notice that.
    QPointer<TableLabelDialog> add = dialog<TableLabelDialog>();
    ASSERT_NE(add, nullptr);
    // The highest counted number is 9, so 10 is proposed. "Table 10a" has more than a number after
    // the word and "table 12" starts with a small letter; had they counted, the proposal would be
    // 11 or 13.
    EXPECT_EQ(add->field()->text(), "Table 10");
    // Three blanks are empty after trimming. The toast is looked for on the dialog, since it has
    // to appear where the owner is typing.
    typeInto(add->field()->lineEdit(), QStringLiteral("   "));
    EXPECT_TRUE(waitForToast(QStringLiteral("Enter a table name first."), add));
    EXPECT_TRUE(add->isVisible());
    // A name that looks like HTML must be stored and shown character by character. It is submitted
    // with the keypad's Enter, a different key code from Return, so both keys are covered.
    const QString markup = QStringLiteral("<b>Terrace</b> <img src=x>");
    typeInto(add->field()->lineEdit(), markup, Qt::Key_Enter);
    EXPECT_TRUE(waitForToast(QStringLiteral("Table added.")));
    EXPECT_TRUE(storedLabels().contains(markup));
    // The toast can come before the grid has its new card, so the card is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return card(markup) != nullptr; }));
    QLabel *label = card(markup)->findChild<QLabel *>(QStringLiteral("qrTableLabel"));
    // A QLabel left to detect the format itself would take this text for rich text, show a bold
    // word and try to load the image.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), markup);

    // Renaming to the same label with blanks around it sends nothing; a new label is stored and shown.
    backend.clearRequestLog();
    pickFromMenu(card(QStringLiteral("Table 3")), "rename");
    QPointer<TableLabelDialog> rename = dialog<TableLabelDialog>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->field()->text(), "Table 3");
    // Trimmed, the text equals the present label, so the dialog closes without a request. The log
    // was cleared just before, so the PATCH check below covers this rename alone.
    typeInto(rename->field()->lineEdit(), QStringLiteral("  Table 3 "));
    // Both conditions are needed: a closed dialog may be hidden and still exist, or may be deleted
    // already.
    ASSERT_TRUE(waitUntil([&] { return !rename || !rename->isVisible(); }));
    EXPECT_TRUE(bodiesOf(QStringLiteral("/rest/v1/restaurant_tables"), QStringLiteral("PATCH")).empty());
    pickFromMenu(card(QStringLiteral("Table 3")), "rename");
    rename = dialog<TableLabelDialog>();
    ASSERT_NE(rename, nullptr);
    typeInto(rename->field()->lineEdit(), QStringLiteral(" Bar "));
    EXPECT_TRUE(waitForToast(QStringLiteral("Table renamed.")));
    // The stored label has lost its blanks. The table is still first because renaming leaves
    // created_at, the sort key, untouched.
    EXPECT_EQ(storedLabels().first(), "Bar");
    EXPECT_TRUE(waitUntil([&] { return card(QStringLiteral("Bar")) != nullptr; }));

    // Deleting asks first; cancelling keeps the table.
    test_support::click(card(QStringLiteral("Bar"))->deleteButton(), Qt::LeftButton);
    QPointer<ZConfirmDialog> confirm = dialog<ZConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->findChild<QLabel *>(QStringLiteral("confirmDialogMessage"))->text(),
              "Delete Bar? This cannot be undone.");
    // After cancelling, the dialog has to be gone before the delete button is clicked again, since
    // a modal dialog blocks input to the page below.
    test_support::click(confirm->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !confirm || !confirm->isVisible(); }));
    EXPECT_TRUE(storedLabels().contains(QStringLiteral("Bar")));
    test_support::click(card(QStringLiteral("Bar"))->deleteButton(), Qt::LeftButton);
    // The pointer is taken anew: the second click opens another dialog than the one cancelled
    // above.
    confirm = dialog<ZConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    test_support::click(confirm->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitForToast(QStringLiteral("Table deleted.")));
    EXPECT_FALSE(storedLabels().contains(QStringLiteral("Bar")));
    // Five tables at the start, one added and one deleted leave five.
    EXPECT_TRUE(waitUntil([&] { return card(QStringLiteral("Bar")) == nullptr && shownLabels().size() == 5; }));
}

// Deleting a table near the end of a long list keeps the list where it was: the cards that stay do not move.
TEST_F(QRManagementPageTest, DeletingATableNearTheBottomKeepsTheScrollPosition)
{
    // 42 cards in rows of two: one fewer leaves as many rows.
    QStringList labels;
    // 42 tables fill 21 rows; the 41 that remain need 20 full rows and one with a single card, so
    // the height of the content should not change and the scroll bar has no reason to move.
    for (int i = 1; i <= 42; ++i)
        labels << QStringLiteral("Table %1").arg(i);
    openWithTables(labels);
    // The row count above and the choice of tables below hold for two columns only, so another
    // layout stops the test here instead of failing later for an unclear reason.
    ASSERT_EQ(page->grid()->columns(), 2);
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    // Close to the end on purpose. If the content became shorter even for a moment, the scroll bar
    // would cut its value to the new maximum and would not return by itself.
    const int bottom = bar->maximum() - 10;
    bar->setValue(bottom);
    // The cards down here are made after scrolling, so they have to be waited for before their
    // buttons or positions can be used.
    ASSERT_TRUE(waitUntil([&] { return card(QStringLiteral("Table 38")) != nullptr; }));
    // Measures the top of a card within the visible area, so a jump of the list shows even if the
    // card keeps its place in the content. The card must exist when this is called.
    const auto topOf = [&](const QString &label) {
        return card(label)->mapTo(page->scrollArea()->viewport(), QPoint(0, 0)).y();
    };
    // Tables 1 to 36 fill 18 rows, so 37 and 38 share the next one. Deleting 38 leaves 37 where it
    // is, while the tables after it move up by one place.
    const int before = topOf(QStringLiteral("Table 37"));

    test_support::click(card(QStringLiteral("Table 38"))->deleteButton(), Qt::LeftButton);
    QPointer<ZConfirmDialog> confirm = dialog<ZConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    test_support::click(confirm->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitForToast(QStringLiteral("Table deleted.")));
    ASSERT_TRUE(
        waitUntil([&] { return card(QStringLiteral("Table 38")) == nullptr && card(QStringLiteral("Table 37")); }));
    // Settled: two more turns change nothing.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Compared exactly, and together with the card's position below: the bar could keep its value
    // while the content moved under it.
    EXPECT_EQ(bar->value(), bottom);
    ASSERT_NE(card(QStringLiteral("Table 37")), nullptr);
    EXPECT_EQ(topOf(QStringLiteral("Table 37")), before);
}

// Tables added, renamed and deleted while the owner has the keyboard on a card: the grid changes in place, so the
// focus stays on that card's button, the cards of the other tables stay as they were and a renamed table keeps its
// card with the new label. The changes come through the state holder, as those of another window would.
TEST_F(QRManagementPageTest, AChangedListKeepsTheFocusAndTheCardsOfTheTablesThatStay)
{
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Table 2"), QStringLiteral("Table 3")});
    // Calling the notifier leaves out the dialogs, which would take the keyboard focus themselves
    // and hide what the changed list does to it.
    const auto notifier = apps.back()->container().readNotifier(qrCodeNotifierProvider);
    // These pointers turn null when their card is destroyed. That is how the test tells a card
    // that was kept from a new one with the same label.
    QPointer<QrTableCard> first = card(QStringLiteral("Table 1"));
    QPointer<QrTableCard> second = card(QStringLiteral("Table 2"));
    QPointer<QrTableCard> third = card(QStringLiteral("Table 3"));
    QPointer<QrTablesHeader> header = page->header();
    // The window has to be active before focusWidget() reports a widget in it, hence the wait
    // after the focus is set.
    page->activateWindow();
    first->menuButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == first->menuButton(); }));

    struct Case {
        const char *name;
        // The change is wrapped in a function so that its coroutine starts when its case is
        // reached and not while the table of cases is built.
        std::function<QCoro::Task<void>()> change;
        QStringList shown;
    };
    // The id is read before the changes, because the rename case changes the label by which the
    // card could be found.
    const QString secondId = second->table().id();
    // The cases run in order on one list, and each expected list includes the changes before it.
    // The deletion looks up "Terrace" inside its function, since that table does not exist until
    // the first case has run.
    const Case cases[] = {
        {"added",
         [&] { return notifier->addTable(QStringLiteral("Terrace")); },
         {"Table 1", "Table 2", "Table 3", "Terrace"}},
        {"renamed",
         [&] { return notifier->renameTable(secondId, QStringLiteral("Bar")); },
         {"Table 1", "Bar", "Table 3", "Terrace"}},
        {"deleted",
         [&] { return notifier->removeTable(card(QStringLiteral("Terrace"))->table().id()); },
         {"Table 1", "Bar", "Table 3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test_support::runTask(c.change());
        ASSERT_TRUE(waitUntil([&] { return shownLabels() == c.shown; })) << shownLabels().join(u',').toStdString();
        // Widgets given to deleteLater() survive until this event is delivered. Without it a
        // replaced card would still exist here, and the pointer checks below would pass although
        // the grid had been built anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(first && second && third);
        // Same address as before, so the header was kept too and not replaced by an equal one.
        EXPECT_EQ(page->header(), header.data());
        EXPECT_EQ(card(QStringLiteral("Table 1")), first.data());
        EXPECT_EQ(card(QStringLiteral("Table 3")), third.data());
        EXPECT_EQ(QApplication::focusWidget(), first->menuButton());
    }
    // The card is found under its new label but is the object that showed "Table 2": a rename
    // changes the text of the card in place.
    EXPECT_EQ(card(QStringLiteral("Bar")), second.data());
    EXPECT_EQ(second->findChild<QLabel *>(QStringLiteral("qrTableLabel"))->text(), "Bar");
}

// One dialog goes through refused numbers, a failed request and a successful second try, so the
// test also shows that it remains usable after each failure.
TEST_F(QRManagementPageTest, CreatesANumberedBatchAndKeepsTheDialogOpenWhenThatFails)
{
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Table 2"), QStringLiteral("Table 3")});
    test_support::click(page->header()->addMultipleButton(), Qt::LeftButton);
    QPointer<BulkCreateTablesDialog> bulk = dialog<BulkCreateTablesDialog>();
    ASSERT_NE(bulk, nullptr);
    // Ten tables are proposed. With Table 3 as the highest number the batch would start at 4 and
    // end at 4 + 10 - 1 = 13.
    EXPECT_EQ(bulk->field()->text(), "10");
    EXPECT_EQ(bulk->rangeLabel()->text(), "Creates Table 4 to Table 13.");

    // Refused counts change nothing and reach no server.
    backend.clearRequestLog();
    // 0 and 101 lie just outside the accepted range of 1 to 100; the others are a negative number,
    // a word and an empty field. The dialog must not enter its submitting state for any of them.
    for (const QString &refused :
         {QStringLiteral("0"), QStringLiteral("101"), QStringLiteral("-3"), QStringLiteral("ten"), QString()}) {
        typeInto(bulk->field()->lineEdit(), refused);
        EXPECT_TRUE(waitForToast(QStringLiteral("Enter a number between 1 and 100."), bulk)) << refused.toStdString();
        EXPECT_TRUE(bulk->isVisible());
        EXPECT_FALSE(bulk->isSubmitting());
    }
    // The whole loop is checked at once: the log was cleared before it, so an empty result means
    // that none of the five inputs sent a request.
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk")).empty());

    // A refused creation (nothing was made) keeps the owner's number for another try.
    backend.inject({.path = QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 300,
                    .status = 400,
                    .body = R"({"message":"boom"})",
                    .times = 1});
    // Status 400 is a definite refusal, so trying again cannot create the tables twice. The answer
    // is delayed by 300 ms to make the busy state visible, and it applies once, so the second try
    // below reaches the real handler.
    typeInto(bulk->field()->lineEdit(), QStringLiteral(" 3 "));
    EXPECT_EQ(bulk->rangeLabel()->text(), "Creates Table 4 to Table 6.");
    // These checks must follow the key press directly, while the delayed answer is still out.
    // Cancel is disabled meanwhile, so the dialog cannot be closed with the outcome unknown.
    EXPECT_TRUE(bulk->isSubmitting());
    EXPECT_TRUE(bulk->createButton()->isBusy());
    EXPECT_FALSE(bulk->cancelButton()->isEnabled());
    EXPECT_TRUE(waitForToast(QStringLiteral("We could not save your changes right now. Please try again."), bulk))
        << toastText().toStdString();
    EXPECT_TRUE(bulk->isVisible());
    EXPECT_FALSE(bulk->isSubmitting());
    EXPECT_TRUE(bulk->cancelButton()->isEnabled());
    // The text is kept as typed, blanks included, and not replaced by the number read from it.
    EXPECT_EQ(bulk->field()->text(), " 3 ");

    // Nothing is typed again: the button submits the " 3 " that the failed try left in the field.
    test_support::click(bulk->createButton(), Qt::LeftButton);
    EXPECT_TRUE(waitForToast(QStringLiteral("Created 3 tables.")));
    EXPECT_TRUE(waitUntil([&] { return !bulk; }));
    // The three new tables continue after Table 3, in order and without gaps, and the failed try
    // has left nothing behind.
    EXPECT_EQ(storedLabels(), (QStringList{"Table 1", "Table 2", "Table 3", "Table 4", "Table 5", "Table 6"}));
    EXPECT_TRUE(waitUntil([&] { return shownLabels().size() == 6; }));
}

// A change whose answer was lost after the backend applied it: the list is read again and shows what is stored, and
// the notice says the change may have been saved (adding it again would make a second table).
TEST_F(QRManagementPageTest, AChangeWhoseAnswerWasLostIsReadAgainAndSaysItMayHaveBeenSaved)
{
    // A case names the request whose answer gets lost; `name` also chooses the controls that send
    // it.
    struct Case {
        const char *name;
        const char *path;
        const char *method;
    };
    // The cases share one list and run in this order, so the list at the end is the result of all
    // three.
    const Case cases[] = {
        {"add", "/rest/v1/restaurant_tables", "POST"},
        {"delete", "/rest/v1/restaurant_tables", "DELETE"},
        {"bulk", "/rest/v1/rpc/create_restaurant_tables_bulk", "POST"},
    };
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Table 2")});
    const QString uncertain = QStringLiteral("The change may have been saved. The tables were loaded again.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The stored labels before the change. They are compared later to make sure that the
        // backend really applied it.
        const QStringList before = storedLabels();
        // All cases end with the same notice, so only those after this count may be looked at;
        // otherwise the second case would be satisfied by the notice of the first.
        const qsizetype noticesBefore = notices().size();
        // With afterHandler the backend carries out the request and then answers 502 in place of
        // the real result. From that answer the page cannot tell whether the change was made.
        backend.inject({.path = QString::fromLatin1(c.path),
                        .method = QString::fromLatin1(c.method),
                        .status = 502,
                        .afterHandler = true,
                        .body = R"({"message":"bad gateway"})",
                        .times = 1});
        // Turned into a std::string because comparing two char pointers with == would compare
        // addresses and not the text.
        const std::string name = c.name;
        if (name == "add") {
            test_support::click(page->header()->addTableButton(), Qt::LeftButton);
            QPointer<TableLabelDialog> add = dialog<TableLabelDialog>();
            ASSERT_NE(add, nullptr);
            typeInto(add->field()->lineEdit(), QStringLiteral("T5"));
        } else if (name == "delete") {
            test_support::click(card(QStringLiteral("Table 1"))->deleteButton(), Qt::LeftButton);
            QPointer<ZConfirmDialog> confirm = dialog<ZConfirmDialog>();
            ASSERT_NE(confirm, nullptr);
            test_support::click(confirm->confirmButton(), Qt::LeftButton);
        } else {
            test_support::click(page->header()->addMultipleButton(), Qt::LeftButton);
            QPointer<BulkCreateTablesDialog> bulk = dialog<BulkCreateTablesDialog>();
            ASSERT_NE(bulk, nullptr);
            typeInto(bulk->field()->lineEdit(), QStringLiteral("2"));
            // Nothing to try again in the dialog: the list behind it shows what was stored.
            EXPECT_TRUE(waitUntil([&] { return !bulk || !bulk->isVisible(); }));
        }
        EXPECT_TRUE(waitUntil([&] { return noticesAfter(noticesBefore).contains(uncertain); }))
            << noticesAfter(noticesBefore).join(u'|').toStdString();
        // Confirms the situation the test is about: if the backend had not applied the change, an
        // unchanged list on the page would prove nothing.
        ASSERT_NE(storedLabels(), before);
        // Both sides are read again on each try, until the page has loaded the list that is stored
        // now.
        EXPECT_TRUE(waitUntil([&] { return shownLabels() == storedLabels(); }))
            << shownLabels().join(u',').toStdString() << " / " << storedLabels().join(u',').toStdString();
    }
    // "T5" is added, then Table 1 is deleted, then two tables are created. "T5" does not count as
    // number 5, so the highest is 2 and the batch takes 3 and 4.
    EXPECT_EQ(storedLabels(), (QStringList{"Table 2", "T5", "Table 3", "Table 4"}));
}

// Another console of the owner deleted a table this one still shows: renaming it says so, the tables are read again
// and its card goes.
TEST_F(QRManagementPageTest, RenamingATableAnotherConsoleDeletedReadsTheTablesAgainAndSaysSo)
{
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Terrace 4")});
    // The id is taken from the card while the table still exists; the other session needs it to
    // address the row.
    const QString gone = card(QStringLiteral("Terrace 4"))->table().id();
    // A second session of the same owner, with its own access token, deletes the row directly. No
    // control of the page is involved, so the card stays up with a table that is gone.
    const auto other = backend.signIn(QStringLiteral("owner@example.test"), password);
    ASSERT_LT(
        backend.rest("DELETE", QStringLiteral("/rest/v1/restaurant_tables?id=eq.") + gone, nullptr, other.accessToken)
            .status,
        300);
    // Drops the requests made so far, so that the log starts with the rename.
    backend.clearRequestLog();

    pickFromMenu(card(QStringLiteral("Terrace 4")), "rename");
    QPointer<TableLabelDialog> rename = dialog<TableLabelDialog>();
    ASSERT_NE(rename, nullptr);
    typeInto(rename->field()->lineEdit(), QStringLiteral("Garden 2"));
    // A definite message rather than the uncertain one used for lost answers: the table is known
    // to be gone, and saying the change may have been saved would mislead.
    EXPECT_TRUE(waitForToast(QStringLiteral("This table no longer exists. The tables were loaded again.")))
        << toastText().toStdString();
    // The list changes after the notice, so it is waited for. Only the card of the deleted table
    // may leave.
    EXPECT_TRUE(waitUntil([&] { return shownLabels() == QStringList{"Table 1"}; }))
        << shownLabels().join(u'|').toStdString();
    EXPECT_EQ(storedLabels(), QStringList{"Table 1"});
    bool readAgain = false;
    for (const Json &entry : backend.requestLog(QStringLiteral("/rest/v1/restaurant_tables")))
        readAgain = readAgain || entry["method"] == "GET";
    EXPECT_TRUE(readAgain);
}

// A saved design that another console of the owner deleted leaves the designer when it is opened again.
TEST_F(QRManagementPageTest, ADesignAnotherConsoleDeletedIsGoneWhenTheDesignerOpensAgain)
{
    openWithTables({QStringLiteral("Table 1")}, 1280, fakeDialogs());
    // Two saved designs with the same content and different names, neither of them the default.
    // One will be deleted; the other shows that the list as such is still there.
    Json designs = Json::array();
    for (const char *name : {"Terrace", "Garden"})
        designs.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                               {"name", name},
                               {"design", Json::parse(ZQrCodeTemplate::classicSafe().toDesign().toJson(false).dump())},
                               {"is_default", false}});
    const Json stored = backend.insertRows(QStringLiteral("restaurant_qr_designs"), designs);
    ASSERT_EQ(stored.size(), 2u);
    // Finds the chip of a saved design by its text. It gives null both when the designer is not
    // open and when it has no such chip, so waits can use it for a chip appearing as well as for
    // one leaving.
    const auto savedChip = [&](const QString &name) -> QWidget * {
        QRExportPreviewPage *designer = shown<QRExportPreviewPage>(QStringLiteral("qrExportPreviewPage"));
        if (!designer)
            return nullptr;
        for (ZQrDesignerChip *chip :
             designer->findChildren<ZQrDesignerChip *>(QStringLiteral("qrDesignerSavedDesignChip")))
            if (chip->text() == name)
                return chip;
        return nullptr;
    };
    pickFromMenu(card(QStringLiteral("Table 1")), "saveImage");
    // Both chips have to be seen once. Otherwise a designer that never listed "Terrace" would pass
    // the check for its absence further down.
    ASSERT_TRUE(waitUntil([&] { return savedChip(QStringLiteral("Terrace")) && savedChip(QStringLiteral("Garden")); }));
    // Cancelling leaves through the normal way back, and the management page must be up again
    // before its card menu can be used.
    confirmDesigner("qrDesignerCancelButton");
    ASSERT_TRUE(waitUntil([&] { return shown<QRManagementPage>(QStringLiteral("qrManagementPage")) != nullptr; }));

    // The inserted rows are told apart by name instead of relying on the order in which they come
    // back.
    const Json terrace = stored[0]["name"] == "Terrace" ? stored[0] : stored[1];
    const auto other = backend.signIn(QStringLiteral("owner@example.test"), password);
    // The other session calls the delete function on the backend, so this console gets no answer
    // that would tell it about the change.
    const auto deleted = backend.rest(
        "POST", QStringLiteral("/rest/v1/rpc/delete_restaurant_qr_design"),
        Json{{"p_restaurant_id", restaurant.toStdString()}, {"p_design_id", terrace["id"].get<std::string>()}},
        other.accessToken);
    ASSERT_LT(deleted.status, 300) << deleted.body.toStdString();

    pickFromMenu(card(QStringLiteral("Table 1")), "saveImage");
    ASSERT_TRUE(waitUntil([&] { return savedChip(QStringLiteral("Garden")) != nullptr; }));
    // Waited for, because a chip for "Garden" alone does not show that the list is the new one: it
    // was in the old list as well.
    EXPECT_TRUE(waitUntil([&] { return savedChip(QStringLiteral("Terrace")) == nullptr; }));
    // Checked after "Terrace" has gone: one design was removed, and the list was not simply
    // emptied.
    EXPECT_NE(savedChip(QStringLiteral("Garden")), nullptr);
    confirmDesigner("qrDesignerCancelButton");
}

TEST_F(QRManagementPageTest, OpensTheGuestPageOfATableAndSaysWhenTheBrowserDeclines)
{
    openWithTables({QStringLiteral("Table 1")});
    QList<QUrl> opened;
    bool accept = true;
    // Takes the place of the real browser: it records the address and answers with `accept`.
    // Locals are captured by reference, so the test can change the answer later without setting a
    // new handler; TearDown removes it.
    ZUrlLauncher::setHandler([&](const QUrl &url, ZUrlLauncher::Mode mode) {
        // The page must ask for an external application, since the guest page is meant for the
        // browser and not for a view inside the console.
        EXPECT_EQ(mode, ZUrlLauncher::Mode::externalApplication);
        opened << url;
        return accept;
    });
    QrTableCard *target = card(QStringLiteral("Table 1"));
    pickFromMenu(target, "showFeedbackPage");
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    // The menu opens the same link that the table's code holds, so the owner sees what a guest
    // sees after scanning.
    EXPECT_EQ(opened[0].toString(), target->table().qrUrl());
    EXPECT_TRUE(opened[0].path().startsWith(QStringLiteral("/feedback/")));

    // From now on the handler answers false, which stands for a device that does not open the
    // address.
    accept = false;
    pickFromMenu(target, "showFeedbackPage");
    EXPECT_TRUE(waitForToast(QStringLiteral("We could not open the next step on this device.")));
}

TEST_F(QRManagementPageTest, ShowsTheEmptyCardLoadingAndFailedListsWithOnlyTheAddControlsWorking)
{
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                    .method = QStringLiteral("GET"),
                    .delayMs = 400,
                    .times = 1});
    // The delay was set up before the page opens, so it hits the first load of the list. It gives
    // no status and no body, so the real answer arrives, just 400 ms late. With no labels
    // openWithTables returns without waiting for cards, and 800 is below the wide layout's limit
    // of 960.
    openWithTables({}, 800);
    // While the list loads: the spinner, and of the header only "Add Table"; narrow, the app bar's add-multiple too.
    ASSERT_NE(shown<QWidget>(QStringLiteral("qrTablesSpinner")), nullptr);
    // These checks belong to the loading state and have to run before the delayed answer arrives.
    // Creating several tables needs the highest number in use, which is unknown until the list is
    // there.
    EXPECT_TRUE(page->header()->addTableButton()->isEnabled());
    EXPECT_FALSE(page->header()->addMultipleButton()->isEnabled());
    EXPECT_FALSE(page->header()->exportAllButton()->isEnabled());
    auto *appBarBulk = page->findChild<QToolButton *>(QStringLiteral("qrAppBarAddMultipleButton"));
    ASSERT_NE(appBarBulk, nullptr);
    EXPECT_FALSE(appBarBulk->isEnabled());
    ASSERT_NE(page->findChild<QToolButton *>(QStringLiteral("qrAddTableFab")), nullptr);

    // The list has arrived and is empty. A batch can now be numbered, but there is still nothing
    // to export, so that button stays disabled.
    ASSERT_NE(shown<QWidget>(QStringLiteral("qrTablesEmptyCard")), nullptr);
    EXPECT_TRUE(page->header()->addMultipleButton()->isEnabled());
    EXPECT_FALSE(page->header()->exportAllButton()->isEnabled());
    EXPECT_TRUE(appBarBulk->isEnabled());

    // The floating button adds a table as well.
    test_support::click(page->findChild<QToolButton *>(QStringLiteral("qrAddTableFab")), Qt::LeftButton);
    QPointer<TableLabelDialog> add = dialog<TableLabelDialog>();
    ASSERT_NE(add, nullptr);
    // Without any numbered table the proposal starts at 1.
    EXPECT_EQ(add->field()->text(), "Table 1");
    // Confirms with the button this time; other tests submit this dialog with a key.
    test_support::click(add->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitForToast(QStringLiteral("Table added.")));
    // The first table makes exporting possible, and the button has to notice that without the page
    // being opened again.
    EXPECT_TRUE(waitUntil([&] { return page->header()->exportAllButton()->isEnabled(); }));

    // A list the page cannot read is not retried: the error view, and "Try Again" loads it anew.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                    .method = QStringLiteral("GET"),
                    .status = 200,
                    .body = R"({"id":1})",
                    .times = 1});
    // Discards the loaded list, so the next load meets the injected answer: status 200, but an
    // object where a list is expected. That answer applies once, so "Try Again" gets the real
    // list.
    apps.back()->container().invalidate(qrCodeNotifierProvider);
    auto *error = shown<ZErrorState>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->findChild<QLabel *>(QStringLiteral("errorStateTitle"))->text(), "Could not load QR codes");
    // With the list unknown the batch button is disabled again, as it is while loading.
    EXPECT_FALSE(page->header()->addMultipleButton()->isEnabled());
    test_support::click(error->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return shownLabels() == QStringList{"Table 1"}; }));
}

// A language switch while the page is open gives every text of it in the new language and keeps what is shown:
// the same cards, the same header, the same scroll position.
TEST_F(QRManagementPageTest, ALanguageSwitchRetextsThePageWithoutBuildingItAnew)
{
    // The language is state shared by the whole process, and other tests compare English texts.
    // Restoring it in a destructor also works when a failed assertion leaves the test early.
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    // At 420 px the cards stack up high enough for three of them to need scrolling.
    openWithTables({QStringLiteral("Terrace 1"), QStringLiteral("Terrace 2"), QStringLiteral("Terrace 3")}, 420);
    QPointer<QrTableCard> first = card(QStringLiteral("Terrace 1"));
    QPointer<QrTablesHeader> header = page->header();
    ASSERT_TRUE(first);
    auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("qrManagementScroll"));
    // The range must go beyond 100, or the value set next would be cut and the comparison after
    // the switch would use another number.
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 100; }));
    scroll->verticalScrollBar()->setValue(100);
    // A plain pointer to a label inside the card. It is used again after the switch, but only once
    // the check on `first` has shown that the card, and so its label, was not rebuilt.
    auto *created = first->findChild<QLabel *>(QStringLiteral("qrTableCreated"));
    EXPECT_EQ(created->text(), QStringLiteral("Created 5/3/2025"));

    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    QCoreApplication::processEvents();
    // Delivers pending deletions, so a card or header that was replaced would be gone by now and
    // its pointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first);
    ASSERT_TRUE(header);
    EXPECT_EQ(page->header(), header.data());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 100);
    // The date changes its form with the language, not just the word before it: 5/3/2025 becomes
    // 05.03.2025. A label that kept its finished English text could not do that.
    EXPECT_EQ(created->text(), QStringLiteral("Erstellt am 05.03.2025"));
    EXPECT_EQ(header->findChild<QLabel *>(QStringLiteral("qrTablesTitle"))->text(), QStringLiteral("Ihre Tische"));
    EXPECT_EQ(header->addTableButton()->text(), QStringLiteral("Tisch hinzufügen"));
    EXPECT_EQ(page->findChild<QToolButton *>(QStringLiteral("qrAddTableFab"))->toolTip(),
              QStringLiteral("Tisch hinzufügen"));
    // Tool buttons without text carry their name in the tooltip, so those have to be translated
    // too.
    EXPECT_EQ(page->findChild<QToolButton *>(QStringLiteral("qrAppBarAddMultipleButton"))->toolTip(),
              QStringLiteral("Mehrere Tische erstellen"));
}

// A label with line breaks takes two lines on its card, the second cut with an ellipsis where more follows; a short
// one stays as it is.
TEST_F(QRManagementPageTest, ALabelWithLineBreaksTakesTwoLinesWithAnEllipsis)
{
    const QString broken = QStringLiteral("Window\nseat\nby the door");
    // Three kinds of label: more lines than fit, exactly two lines with a Windows line break, and
    // a single line.
    openWithTables({broken, QStringLiteral("Bar\r\nleft"), QStringLiteral("Terrace")}, 1280);
    // Finds the card by its stored label and returns the text on its label widget, since the
    // shortening concerns what is shown and not what is stored. Without a card the result is an
    // empty string, which fails the comparison instead of crashing.
    const auto shownText = [&](const QString &label) {
        QrTableCard *shownCard = card(label);
        return shownCard ? shownCard->findChild<QLabel *>(QStringLiteral("qrTableLabel"))->text() : QString();
    };
    // The third line is dropped and the ellipsis goes directly after the second, so the owner can
    // see that the name continues.
    EXPECT_EQ(shownText(broken), QStringLiteral("Window\nseat…"));
    // "\r\n" counts as one break. Counted as two it would add an empty line, and "left" would be
    // cut off.
    EXPECT_EQ(shownText(QStringLiteral("Bar\r\nleft")), QStringLiteral("Bar\nleft"));
    EXPECT_EQ(shownText(QStringLiteral("Terrace")), QStringLiteral("Terrace"));
}

// The window crosses 960 px both ways while the page is open: the same page changes its layout in place and keeps its
// cards and the focus on them. Narrow, the floating button is the one add control, and the last card scrolls clear of
// it; wide, the header's buttons add, and there is no floating button.
TEST_F(QRManagementPageTest, CrossingTheWideLineKeepsThePageWithOneAddControlWhenNarrow)
{
    QStringList labels;
    for (int i = 1; i <= 9; ++i)
        labels << QStringLiteral("Table %1").arg(i);
    openWithTables(labels, 1280);
    // Turns null if the page is destroyed, so the waits below also prove that no new page took its
    // place when the layout changed.
    QPointer<QRManagementPage> kept = page;
    QPointer<QrTableCard> first = card(QStringLiteral("Table 1"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(page->isWide());
    // Lists the visible add controls among the three known names. Comparing the whole list catches
    // a missing control as well as a second one shown beside it.
    const auto addControls = [&] {
        QStringList names;
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            const QString name = button->objectName();
            if (button->isVisible()
                && (name == "qrAddTableButton" || name == "qrAddTableFab" || name == "qrAppBarAddButton"))
                names << name;
        }
        return names;
    };
    EXPECT_EQ(addControls(), QStringList{"qrAddTableButton"});
    // The keyboard focus on a card stays there (no other control takes it, nor its ring).
    QApplication::setActiveWindow(window.get());
    // Focus is given to a widget of the active window, so activation has to be complete before
    // setFocus is called and checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    first->menuButton()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first->menuButton());

    setWidth(420, 860);
    ASSERT_TRUE(waitUntil([&] { return kept && !kept->isWide(); }));
    ASSERT_TRUE(first);
    EXPECT_EQ(QApplication::focusWidget(), first->menuButton());
    // There may be no ring at all, and that is accepted; if one is drawn, it has to be around the
    // focused button.
    if (QWidget *ringed = ZFocusRing::ringed()) {
        EXPECT_EQ(ringed, first->menuButton());
    }
    EXPECT_EQ(addControls(), QStringList{"qrAddTableFab"});
    auto *fab = shown<QToolButton>(QStringLiteral("qrAddTableFab"));
    ASSERT_NE(fab, nullptr);
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    // Nine stacked cards must need clearly more room than the window has, or the check at the end
    // of the list would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 300; }));
    QrTableCard *last = nullptr;
    // Goes to the end on every try and not just once: making cards and settling the layout can
    // change the maximum, and the former end would then lie short of the real one.
    ASSERT_TRUE(waitUntil([&] {
        // The grid makes the cards that scroll into view.
        bar->setValue(bar->maximum());
        test_support::settleLayouts();
        last = card(QStringLiteral("Table 9"));
        return last && last->isVisible();
    }));
    // The card lives inside the scrolled content, so its rectangle is mapped into the page before
    // it is compared with the floating button.
    const QRect lastOnPage(last->mapTo(page, QPoint()), last->size());
    EXPECT_LE(lastOnPage.bottom(), fab->geometry().top()) << lastOnPage.bottom() << " " << fab->geometry().top();

    setWidth(1280, 860);
    ASSERT_TRUE(waitUntil([&] { return kept && kept->isWide(); }));
    // Going back to wide has to undo the change completely: the header's button returns and the
    // floating one leaves.
    EXPECT_EQ(addControls(), QStringList{"qrAddTableButton"});
    // The button still exists and is merely not shown, so the pointer taken in the narrow layout
    // can be used here.
    EXPECT_FALSE(fab->isVisible());
}

TEST_F(QRManagementPageTest, MakesOnlyTheCardsInViewOfFiveHundredTablesAndPaintsEachCodeOnce)
{
    // Far more tables than fit in the window, so making a card for each of them would be noticed
    // at once.
    QStringList labels;
    for (int i = 1; i <= 500; ++i)
        labels << QStringLiteral("Table %1").arg(i);
    openWithTables(labels);
    QrTableGrid *grid = page->grid();
    EXPECT_GE(grid->columns(), 2);
    // Bounds instead of exact counts, because the number of cards depends on the window and on how
    // far beyond its edge the grid prepares them. 40 is far below 500 and leaves room for that.
    EXPECT_LT(grid->cards().size(), 40);
    const int painted = page->qrImages().paintedCount();
    EXPECT_LT(painted, 40);

    // Down to the end and back: the cards follow, and the codes seen before come from the cache (grab() paints
    // what is in view).
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    // Moves the list, waits for a card that belongs there and then paints the window, since codes
    // are counted when they are painted. The card limit is checked after each jump, so cards left
    // behind by scrolling would add up and show.
    const auto scrollTo = [&](int value, const QString &label) {
        bar->setValue(value);
        EXPECT_TRUE(waitUntil([&] { return card(label) != nullptr; })) << label.toStdString();
        (void)window->grab();
        EXPECT_LT(grid->cards().size(), 40);
    };
    scrollTo(bar->maximum(), QStringLiteral("Table 500"));
    scrollTo(0, QStringLiteral("Table 1"));
    // The first trip may paint codes that are new at the bottom. The count is taken after it, so
    // the second trip over the same places must not raise it.
    const int afterRoundTrip = page->qrImages().paintedCount();
    scrollTo(bar->maximum(), QStringLiteral("Table 500"));
    scrollTo(0, QStringLiteral("Table 1"));
    EXPECT_EQ(page->qrImages().paintedCount(), afterRoundTrip);

    // The code on a card reads back as the table's guest link.
    QrTableCard *last = card(QStringLiteral("Table 1"));
    ASSERT_NE(last, nullptr);
    // Grabs the code as it appears on the card, at its size on screen, and decodes that picture.
    // This covers the cached image and not just the text it was made from.
    const QImage image = last->preview()->grab().toImage();
    EXPECT_EQ(test_support::decodeQr(image), last->table().qrUrl());
}

// A restaurant of 5,000 tables, five times the rows one answer of the backend holds: the page shows every table,
// and the designer of all cards names them all.
TEST_F(QRManagementPageTest, ShowsEveryTableOfAThousandsAndTheDesignerCountsThemAll)
{
    // The labels are created a second apart, so the 5000 rows have a definite order that loading
    // them in several parts has to preserve.
    QStringList labels;
    for (int i = 1; i <= 5000; ++i)
        labels << QStringLiteral("Table %1").arg(i);
    openWithTables(labels, 1280, fakeDialogs());
    // Read from the provider, because the grid makes cards only for what is in view and cannot
    // show that all rows were loaded.
    const ZAsyncValue<ZRowList<TableModel>> tables = apps.back()->container().read(qrCodeNotifierProvider);
    ASSERT_TRUE(tables.isData());
    EXPECT_EQ(tables.value().rows.size(), 5000);
    // The last row being Table 5000 shows, together with the count, that the parts were joined in
    // the right order.
    EXPECT_EQ(tables.value().rows.back().label(), QStringLiteral("Table 5000"));
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    EXPECT_TRUE(waitUntil([&] { return card(QStringLiteral("Table 5000")) != nullptr; }));
    // No row may count as unreadable; a part that was lost or misread must not be passed off as
    // skipped entries.
    EXPECT_EQ(shown<ZSkippedRowsNotice>(QStringLiteral("skippedRowsNotice")), nullptr);

    pickFromExportAll("saveAllPdf");
    QRExportPreviewPage *designer = shown<QRExportPreviewPage>(QStringLiteral("qrExportPreviewPage"));
    ASSERT_NE(designer, nullptr);
    auto *note = shown<QLabel>(QStringLiteral("qrDesignerBulkNote"), designer);
    ASSERT_NE(note, nullptr);
    // The designer takes its number from the tables and not from the few cards that exist.
    EXPECT_EQ(note->text(), QStringLiteral("These settings will be applied to all 5000 QR codes."));
    confirmDesigner("qrDesignerCancelButton");
    ASSERT_TRUE(waitUntil([&] { return shown<QRManagementPage>(QStringLiteral("qrManagementPage")) != nullptr; }));
    // The designer was cancelled, so no save dialog may have been asked for.
    EXPECT_TRUE(dialogs->saveSuggestions.isEmpty());
}

// A table row the console cannot read is left out and counted under the list; the other tables work.
TEST_F(QRManagementPageTest, ATableRowOfAnotherShapeIsLeftOutAndCounted)
{
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Table 2"), QStringLiteral("Table 3")});
    // Starts from the real rows and spoils one of them, so the other two are exactly what the page
    // gets otherwise.
    Json answer =
        rows(QStringLiteral("/rest/v1/restaurant_tables?select=*&order=created_at.asc,id.asc&restaurant_id=eq.")
             + restaurant);
    ASSERT_EQ(answer.size(), 3u);
    // The label of the middle row becomes an array where a string is expected. Being in the
    // middle, it also shows that reading goes on after a bad row.
    answer[1]["label"] = Json::array({"Table", 2});
    // The Content-Range header says rows 0 to 2 of 3, so the answer is complete and no further
    // part is due: the missing card comes from the row itself. The answer applies once, and later
    // reads get the real rows.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                    .method = QStringLiteral("GET"),
                    .status = 200,
                    .body = QByteArray::fromStdString(answer.dump()),
                    .headers = {{QStringLiteral("Content-Range"), QStringLiteral("0-2/3")}},
                    .times = 1});
    // Makes the page load its list again and so meet the prepared answer.
    apps.back()->container().invalidate(qrCodeNotifierProvider);
    ASSERT_TRUE(waitUntil([&] {
        return shownLabels() == (QStringList{"Table 1", "Table 3"});
    })) << shownLabels().join(u',').toStdString();
    auto *notice = shown<ZSkippedRowsNotice>(QStringLiteral("skippedRowsNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Entries that could not be shown: 1"));
    // Works on the table after the bad row, to show that a card belongs to its own row even though
    // one before it was left out.
    pickFromMenu(card(QStringLiteral("Table 3")), "rename");
    QPointer<TableLabelDialog> rename = dialog<TableLabelDialog>();
    ASSERT_NE(rename, nullptr);
    typeInto(rename->field()->lineEdit(), QStringLiteral("Terrace"));
    // The backend still has the middle table with its real label: leaving a row out concerns the
    // display and changes nothing stored.
    EXPECT_TRUE(waitUntil([&] { return storedLabels() == (QStringList{"Table 1", "Table 2", "Terrace"}); }));
}

TEST_F(QRManagementPageTest, ExportsOneCardThroughTheDesignerAndSavesItsDesignAsTheDefault)
{
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Terrace 4")}, 1280, fakeDialogs());
    QrTableCard *terrace = card(QStringLiteral("Terrace 4"));
    // Copied now, since the card may not outlive the way through the designer; it is looked up
    // again for the second export for the same reason.
    const QString link = terrace->table().qrUrl();

    // Cancelling the designer exports, remembers and saves nothing.
    pickFromMenu(terrace, "saveImage");
    confirmDesigner("qrDesignerCancelButton");
    ASSERT_TRUE(waitUntil([&] { return shown<QRManagementPage>(QStringLiteral("qrManagementPage")) != nullptr; }));
    // No file name was suggested, so the save dialog was not reached.
    EXPECT_TRUE(dialogs->saveSuggestions.isEmpty());
    EXPECT_EQ(storedDesigns(), 0);

    // The path the fake dialog will answer with. The name the page suggests is recorded
    // separately, so the two can differ.
    dialogs->saveAnswer = files.filePath(QStringLiteral("terrace.png"));
    pickFromMenu(card(QStringLiteral("Terrace 4")), "saveImage");
    confirmDesigner();
    EXPECT_TRUE(waitForToast(QStringLiteral("File saved."))) << toastText().toStdString();
    // The suggestion comes from the label: "Terrace 4" in small letters, with an underscore for
    // the blank and the ending "_qr.png".
    EXPECT_EQ(dialogs->saveSuggestions, QStringList{"terrace_4_qr.png"});
    const QImage image = QImage::fromData(fileBytes(*dialogs->saveAnswer), "PNG");
    ASSERT_FALSE(image.isNull());
    // The file is checked by reading its code, which would reveal a picture made for the other
    // table.
    EXPECT_EQ(test_support::decodeQr(image), link);
    // The design is the restaurant's default now and the remembered options hold the stored design.
    EXPECT_TRUE(waitUntil([&] { return storedDesigns() == 1; }));
    EXPECT_EQ(page->exportFlow().exportOptionsRestaurantId(), restaurant);
    EXPECT_FALSE(page->exportFlow().hasUnsavedExportDesign());
    ASSERT_TRUE(page->exportFlow().exportOptions().design().has_value());
    // The id is given when the design is stored. Without it in the remembered options, the next
    // export could not refer to the stored design.
    EXPECT_TRUE(page->exportFlow().exportOptions().design()->id().has_value());
}

TEST_F(QRManagementPageTest, SavesAllCardsAsOnePdfAndTellsWhenTheDesignCouldNotBeSaved)
{
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Table 2"), QStringLiteral("Bar")}, 1280, fakeDialogs());
    // The links are taken in the order of the cards, the order in which the codes are expected on
    // the printed page.
    QStringList links;
    for (QrTableCard *shownCard : page->grid()->cards())
        links << shownCard->table().qrUrl();
    backend.inject({.path = QStringLiteral("/rest/v1/rpc/upsert_restaurant_qr_design"),
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = R"({"message":"boom"})"});
    dialogs->saveAnswer = files.filePath(QStringLiteral("all.pdf"));

    pickFromExportAll("saveAllPdf");
    confirmDesigner();
    // The file is made although the design save fails, so the notice must report both: one thing
    // succeeded and the other did not.
    EXPECT_TRUE(
        waitForToast(QStringLiteral("The file was created, but your QR design could not be saved. Please try again.")))
        << toastText().toStdString();
    EXPECT_EQ(dialogs->saveSuggestions, QStringList{"quenlar_qr_codes.pdf"});
    // The design stays marked as unsaved, which keeps the failed save from being forgotten.
    EXPECT_TRUE(page->exportFlow().hasUnsavedExportDesign());

    const QList<QImage> pages = test_support::rasterizePdf(fileBytes(*dialogs->saveAnswer), 150);
    // Three cards fit on a single page, so all codes can be compared in one list.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(test_support::decodeAllQr(pages[0]), links);
}

TEST_F(QRManagementPageTest, SavesAllCardsIntoAFolderUnderNamesMadeUniqueAndPrintsThem)
{
    // Three labels that lead to the same file name: letter case and the blank at the end
    // disappear. Without a suffix the later files would replace the earlier ones.
    openWithTables({QStringLiteral("Bar"), QStringLiteral("bar"), QStringLiteral("Bar ")}, 1280, fakeDialogs());
    QStringList links;
    for (QrTableCard *shownCard : page->grid()->cards())
        links << shownCard->table().qrUrl();
    dialogs->folderAnswer = files.path();
    pickFromExportAll("saveAllImages");
    confirmDesigner();
    EXPECT_TRUE(waitForToast(QStringLiteral("File saved."))) << toastText().toStdString();
    const QStringList names = {QStringLiteral("bar_qr.png"), QStringLiteral("bar_qr-2.png"),
                               QStringLiteral("bar_qr-3.png")};
    // The link of each file is checked too: the first card keeps "bar_qr.png" and the next ones
    // get -2 and -3 in the order of the cards.
    for (int i = 0; i < names.size(); ++i) {
        const QImage image = QImage::fromData(fileBytes(files.filePath(names[i])), "PNG");
        ASSERT_FALSE(image.isNull()) << names[i].toStdString();
        EXPECT_EQ(test_support::decodeQr(image), links[i]) << names[i].toStdString();
    }

    // Printing all names the job "QR codes".
    dialogs->printToFile = files.filePath(QStringLiteral("printed.pdf"));
    // The folder answer is still set but does not matter here; printing uses printToFile.
    pickFromExportAll("printAll");
    confirmDesigner();
    // The printer has finished once the file ends.
    ASSERT_TRUE(waitUntil([&] { return fileBytes(*dialogs->printToFile).trimmed().endsWith("%%EOF"); }));
    // One job for all cards, not one for each.
    EXPECT_EQ(dialogs->printedDocuments, QStringList{"QR codes"});
    const QList<QImage> pages = test_support::rasterizePdf(fileBytes(*dialogs->printToFile), 150);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(test_support::decodeAllQr(pages[0]), links);
}

// An export writes all of its files or none: a card whose name is taken by a folder (which no file replaces, not even
// for root) leaves the folder as it was, without temporary files, and the notice names what could not be written.
TEST_F(QRManagementPageTest, AnExportWritesAllOfItsFilesOrNoneAndNamesWhatCouldNotBeWritten)
{
    openWithTables({QStringLiteral("Table 1"), QStringLiteral("Table 2"), QStringLiteral("Table 3")}, 1280,
                   fakeDialogs());
    const QDir folder(files.path());
    // The names come from the service itself, so the test blocks exactly the file the export will
    // want to write.
    const QString first = ZQrCodeExportService::pngFileName(QStringLiteral("Table 1"));
    const QString blocked = ZQrCodeExportService::pngFileName(QStringLiteral("Table 3"));
    {
        // An older file where the first card will go. It shows whether the export replaces
        // anything before it knows that all files can be written. The braces close the file, so
        // its text is on disk before the export starts.
        QFile old(folder.filePath(first));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the card of last year");
    }
    // The third card is the blocked one, so the two before it have been dealt with by the time the
    // failure appears.
    ASSERT_TRUE(folder.mkdir(blocked));
    // Hidden entries are included, because a temporary file left behind could well have a hidden
    // name.
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    dialogs->folderAnswer = files.path();
    qsizetype shown = notices().size();
    pickFromExportAll("saveAllImages");
    confirmDesigner();
    const QString unwritten =
        blocked + QStringLiteral(" could not be written, so nothing was saved. Choose another name or place.");
    EXPECT_TRUE(waitUntil([&] { return noticesAfter(shown).contains(unwritten); }))
        << noticesAfter(shown).join(u'|').toStdString();
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The listing compares names only; the old text shows that the file was not written over
    // either.
    EXPECT_EQ(fileBytes(folder.filePath(first)), "the card of last year");

    // The same for one PDF file of all cards.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("all.pdf")));
    // Listed again, because the folder just made under the name of the PDF belongs to the expected
    // state now.
    const QStringList withPdf = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    dialogs->saveAnswer = folder.filePath(QStringLiteral("all.pdf"));
    // Counts anew, so that the wait below cannot be satisfied by a notice of the first export.
    shown = notices().size();
    pickFromExportAll("saveAllPdf");
    confirmDesigner();
    const QString pdfUnwritten =
        QStringLiteral("all.pdf could not be written, so nothing was saved. Choose another name or place.");
    EXPECT_TRUE(waitUntil([&] { return noticesAfter(shown).contains(pdfUnwritten); }))
        << noticesAfter(shown).join(u'|').toStdString();
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), withPdf);

    // A folder that is gone takes no file: the notice names it.
    dialogs->folderAnswer = folder.filePath(QStringLiteral("gone"));
    // The path was never created. The export must fail at the folder itself, so this notice names
    // the folder and not one of the files.
    shown = notices().size();
    pickFromExportAll("saveAllImages");
    confirmDesigner();
    // The notice shows the path as the platform writes it, with its own separators, so the
    // expected text has to be converted as well.
    const QString noFolder = QStringLiteral("Nothing can be written into ")
                             + QDir::toNativeSeparators(folder.filePath(QStringLiteral("gone")))
                             + QStringLiteral(", so nothing was saved. Choose another folder.");
    EXPECT_TRUE(waitUntil([&] { return noticesAfter(shown).contains(noFolder); }))
        << noticesAfter(shown).join(u'|').toStdString();
}

// Every export goes into a folder named in any language, under names in any language, and leaves nothing else there.
TEST_F(QRManagementPageTest, ExportsIntoFoldersNamedInAnyLanguage)
{
    openWithTables({QStringLiteral("Tisch 🍕"), QStringLiteral("Table ü ✓")}, 1280, fakeDialogs());
    // The links are stored first, in the order of creation, since they stay the same for all
    // folders below.
    const QStringList links = {card(QStringLiteral("Tisch 🍕"))->table().qrUrl(),
                               card(QStringLiteral("Table ü ✓"))->table().qrUrl()};
    // Between them the names hold blanks, an emoji, accents, Cyrillic and Greek letters, which a
    // path converted to a narrower character set would lose.
    for (const QString &name : {QStringLiteral("Ex port 🍕 ü ✓"), QStringLiteral("Téléchargements"),
                                QStringLiteral("Загрузки"), QStringLiteral("Λήψεις")}) {
        SCOPED_TRACE(name.toStdString());
        // Each round starts from the temporary folder and enters a new one of its own, so the
        // listing at the end shows the files of this round alone.
        QDir folder(files.path());
        ASSERT_TRUE(folder.mkdir(name));
        ASSERT_TRUE(folder.cd(name));

        // One card as a PNG image.
        dialogs->saveAnswer = folder.filePath(QStringLiteral("Karte für Tisch 🍕.png"));
        // "File saved." comes several times in a round, so each export counts from its own start.
        qsizetype shown = notices().size();
        pickFromMenu(card(QStringLiteral("Tisch 🍕")), "saveImage");
        confirmDesigner();
        ASSERT_TRUE(waitUntil([&] { return noticesAfter(shown).contains(QStringLiteral("File saved.")); }))
            << noticesAfter(shown).join(u'|').toStdString();
        EXPECT_EQ(test_support::decodeQr(QImage::fromData(fileBytes(*dialogs->saveAnswer), "PNG")), links[0]);

        // All cards as one PDF file.
        dialogs->saveAnswer = folder.filePath(QStringLiteral("Karten für Tisch 🍕.pdf"));
        // Set again before the next export, or the notice of the PNG would end the wait while the
        // PDF is still being written.
        shown = notices().size();
        pickFromExportAll("saveAllPdf");
        confirmDesigner();
        ASSERT_TRUE(waitUntil([&] { return noticesAfter(shown).contains(QStringLiteral("File saved.")); }))
            << noticesAfter(shown).join(u'|').toStdString();
        const QList<QImage> pages = test_support::rasterizePdf(fileBytes(*dialogs->saveAnswer), 150);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(test_support::decodeAllQr(pages[0]), links);

        // Every card as an image of its own.
        dialogs->folderAnswer = folder.path();
        shown = notices().size();
        pickFromExportAll("saveAllImages");
        confirmDesigner();
        ASSERT_TRUE(waitUntil([&] { return noticesAfter(shown).contains(QStringLiteral("File saved.")); }))
            << noticesAfter(shown).join(u'|').toStdString();
        for (int i = 0; i < 2; ++i) {
            const QString table = i == 0 ? QStringLiteral("Tisch 🍕") : QStringLiteral("Table ü ✓");
            // Asking the service for the name keeps the test independent of how emoji and special
            // letters are turned into file names.
            EXPECT_EQ(test_support::decodeQr(QImage::fromData(
                          fileBytes(folder.filePath(ZQrCodeExportService::pngFileName(table))), "PNG")),
                      links[i]);
        }
        // One single image, one PDF and two images from the folder export: four files, and nothing
        // besides them.
        const QStringList written = {QStringLiteral("Karte für Tisch 🍕.png"), QStringLiteral("Karten für Tisch 🍕.pdf"),
                                     ZQrCodeExportService::pngFileName(QStringLiteral("Tisch 🍕")),
                                     ZQrCodeExportService::pngFileName(QStringLiteral("Table ü ✓"))};
        QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QStringList expected = written;
        // Both lists are sorted the same way, because the folder listing has an order of its own
        // that says nothing about the export.
        entries.sort();
        expected.sort();
        EXPECT_EQ(entries, expected);
    }
}

// A disk that fills up under a write: the notice names the folder and nothing is left there, whichever the export.
TEST_F(QRManagementPageTest, AWriteThatRunsOutOfRoomLeavesNothingBehind)
{
    openWithTables({QStringLiteral("Tisch 🍕"), QStringLiteral("Bar")}, 1280, fakeDialogs());
    QDir folder(files.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("Téléchargements")));
    ASSERT_TRUE(folder.cd(QStringLiteral("Téléchargements")));
    const QString noRoom = QStringLiteral("Nothing can be written into ") + QDir::toNativeSeparators(folder.path())
                           + QStringLiteral(", so nothing was saved. Choose another folder.");
    // `start` sets the answer of the dialog and opens the designer. The export itself begins with
    // confirmDesigner, which the loop calls once the limit is in force.
    struct Case {
        const char *what;
        std::function<void()> start;
    };
    const std::vector<Case> cases = {{"one card",
                                      [&] {
                                          dialogs->saveAnswer =
                                              folder.filePath(QStringLiteral("Karte für Tisch 🍕.png"));
                                          pickFromMenu(card(QStringLiteral("Tisch 🍕")), "saveImage");
                                      }},
                                     {"one PDF file",
                                      [&] {
                                          dialogs->saveAnswer =
                                              folder.filePath(QStringLiteral("Karten für Tisch 🍕.pdf"));
                                          pickFromExportAll("saveAllPdf");
                                      }},
                                     {"every card", [&] {
                                          dialogs->folderAnswer = folder.path();
                                          pickFromExportAll("saveAllImages");
                                      }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype shown = notices().size();
        // Runs before the limit, so opening the designer is not affected by it.
        c.start();
        {
            // Past its first KiB no file of this process grows: the disk is full.
            const test_support::FileSizeLimit full(1024);
            // Starting the export and waiting for its notice both belong inside the braces: the
            // files are written in between, and the limit has to last until the export has given
            // up.
            confirmDesigner();
            ASSERT_TRUE(waitUntil([&] { return noticesAfter(shown).contains(noRoom); }))
                << noticesAfter(shown).join(u'|').toStdString();
        }
        // Empty after every case, so the next one starts without leftovers and a failure points to
        // the right export.
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST_F(QRManagementPageTest, AnExportThatCannotBeMadeSaysWhyAndAFailedPrintSendsNothingToThePrinter)
{
    // 50 characters three times make a name of 150, which the design below prints in each of its
    // three text lines.
    const QString longName = QStringLiteral("The long table by the window of the winter garden ").repeated(3);
    openWithTables({QStringLiteral("Table 1"), longName}, 1280, fakeDialogs());
    // Must come before the designer opens, since it starts with the restaurant's default design.
    storeDefaultDesign(tableNameLines());
    failDesignSaves();
    dialogs->printToFile = files.filePath(QStringLiteral("printed.pdf"));

    pickFromExportAll("printAll");
    // The designer warns before the export: the long name leaves its card's code too small.
    QRExportPreviewPage *designer = shown<QRExportPreviewPage>(QStringLiteral("qrExportPreviewPage"));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        // The panel is looked up on each try and must be visible, because the warning appears only
        // after the designer has worked out the cards.
        auto *warnings = designer->findChild<ZQrScanWarningsPanel *>(QStringLiteral("qrDesignerScanWarnings"));
        return warnings && warnings->isVisible()
               && warnings->lines().contains(
                   QStringLiteral("The texts leave the QR code less than 20 mm, too small to scan."));
    }));
    // Counted after the designer has opened and before it is confirmed, so the list holds the
    // notices of the export alone.
    const qsizetype before = notices().size();
    confirmDesigner();
    // The cause, then the design save that failed alongside; no printer was asked and nothing was printed.
    ASSERT_TRUE(waitForToast(QStringLiteral("QR design could not be saved."))) << toastText().toStdString();
    // The whole list in its order: the cause comes before the failed design save, and no "File
    // saved." stands between them. The second text does not say that a file was created, because
    // there is none.
    EXPECT_EQ(noticesAfter(before),
              (QStringList{QStringLiteral("Preparing export..."),
                           QStringLiteral("The card's texts leave its QR code less than 20 mm, too small to scan. "
                                          "Shorten the texts or make the card larger."),
                           QStringLiteral("QR design could not be saved.")}));
    EXPECT_TRUE(dialogs->printedDocuments.isEmpty());
    // The file was not even begun; an empty or partial print file would show here.
    EXPECT_FALSE(QFile::exists(*dialogs->printToFile));

    // A PDF file of the same cards fails the same way and writes nothing.
    dialogs->saveAnswer = files.filePath(QStringLiteral("all.pdf"));
    const qsizetype second = notices().size();
    pickFromExportAll("saveAllPdf");
    confirmDesigner();
    // Waits for the number of notices and not for a text, because the last one is the same as in
    // the print export before.
    ASSERT_TRUE(waitUntil([&] { return noticesAfter(second).size() == 3; })) << toastText().toStdString();
    EXPECT_EQ(noticesAfter(second).at(1),
              QStringLiteral("The card's texts leave its QR code less than 20 mm, too small to scan. Shorten the texts "
                             "or make the card larger."));
    EXPECT_EQ(noticesAfter(second).at(2), QStringLiteral("QR design could not be saved."));
    // The export failed before the save dialog, so the owner is not asked for a place for a file
    // that cannot be made.
    EXPECT_TRUE(dialogs->saveSuggestions.isEmpty());
}

TEST_F(QRManagementPageTest, TellsADesignSaveThatFailsAfterTheWaitAndOneThatFailsAlongsideAPrint)
{
    openWithTables({QStringLiteral("Table 1")}, 1280, fakeDialogs());
    // Still running when the wait after the file step is over, then failing.
    const int heldSave = failDesignSaves(true);
    dialogs->saveAnswer = files.filePath(QStringLiteral("table.png"));
    qsizetype before = notices().size();
    pickFromMenu(card(QStringLiteral("Table 1")), "saveImage");
    confirmDesigner();
    ASSERT_TRUE(waitForToast(QStringLiteral("File saved."))) << toastText().toStdString();
    // The held request is now answered with its status 500, well after the file has been reported
    // as saved.
    backend.release(heldSave);
    ASSERT_TRUE(
        waitForToast(QStringLiteral("The file was created, but your QR design could not be saved. Please try again.")))
        << toastText().toStdString();
    // The late failure is added as a notice of its own; the earlier "File saved." stays true and
    // is not taken back.
    EXPECT_EQ(noticesAfter(before),
              (QStringList{QStringLiteral("Preparing export..."), QStringLiteral("File saved."),
                           QStringLiteral("The file was created, but your QR design could not be saved. Please try "
                                          "again.")}));
    // The failed design save has not damaged the file written before it.
    EXPECT_FALSE(QImage::fromData(fileBytes(*dialogs->saveAnswer), "PNG").isNull());

    // A print job whose design save fails.
    backend.clearInjections();
    // Set up again after clearing, this time answered at once, so no held answer of the first part
    // can delay the second.
    failDesignSaves();
    dialogs->printToFile = files.filePath(QStringLiteral("printed.pdf"));
    before = notices().size();
    pickFromMenu(card(QStringLiteral("Table 1")), "print");
    confirmDesigner();
    ASSERT_TRUE(waitForToast(
        QStringLiteral("Your QR design could not be saved. This does not affect printing. Please try again.")))
        << toastText().toStdString();
    // Exactly one other notice besides the one just awaited, so the failed save is reported once.
    EXPECT_EQ(noticesAfter(before).size(), 2);
    ASSERT_TRUE(waitUntil([&] { return fileBytes(*dialogs->printToFile).trimmed().endsWith("%%EOF"); }));
    // A single card gives the print job the name of its table, where printing all uses "QR codes".
    EXPECT_EQ(dialogs->printedDocuments, QStringList{"Table 1"});
}

TEST_F(QRManagementPageTest, ACancelledSaveDialogShowsNothingAndARestaurantSwitchDropsTheExport)
{
    openWithTables({QStringLiteral("Table 1")}, 1280, fakeDialogs());
    const qsizetype before = notices().size();
    pickFromMenu(card(QStringLiteral("Table 1")), "saveImage");
    // No saveAnswer has been set, so the fake answers the save dialog as a cancelling owner would.
    confirmDesigner();
    // The owner cancels the save dialog; the design is saved meanwhile.
    ASSERT_TRUE(waitUntil([&] { return dialogs->saveSuggestions.size() == 1 && storedDesigns() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !page->exportFlow().hasUnsavedExportDesign(); }));
    // A notice that must not appear cannot be waited for, so a number of event loop turns give a
    // late one the chance to show up before the check.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(noticesAfter(before), QStringList{QStringLiteral("Preparing export...")});

    // Another restaurant becomes active while the designer is open: the card that started the export is gone, so
    // confirming exports, remembers and saves nothing.
    const QString other = insertRestaurant(owner, QStringLiteral("Cafe"));
    dialogs->saveAnswer = files.filePath(QStringLiteral("dropped.png"));
    // The first half has left a suggestion and a notice, so the second half is measured against
    // these counts.
    const qsizetype asked = dialogs->saveSuggestions.size();
    const qsizetype shownBefore = notices().size();
    pickFromMenu(card(QStringLiteral("Table 1")), "saveImage");
    // The designer must be open before the switch: the export has been started by then, but not
    // confirmed.
    ASSERT_NE(shown<QRExportPreviewPage>(QStringLiteral("qrExportPreviewPage")), nullptr);
    test_support::runTask(apps.back()->container().readNotifier(selectedRestaurantIdProvider)->select(other));
    // Confirming waits until the old card is gone; otherwise the export could still find it and go
    // ahead.
    ASSERT_TRUE(waitUntil([&] { return card(QStringLiteral("Table 1")) == nullptr; }));
    confirmDesigner();
    ASSERT_TRUE(waitUntil([&] { return shown<QRManagementPage>(QStringLiteral("qrManagementPage")) != nullptr; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->saveSuggestions.size(), asked);
    EXPECT_TRUE(noticesAfter(shownBefore).isEmpty()) << noticesAfter(shownBefore).join(QLatin1Char('|')).toStdString();
    // The one design is from the first half. Confirming after the switch has added none for the
    // first restaurant.
    EXPECT_EQ(storedDesigns(), 1);
    EXPECT_FALSE(QFile::exists(*dialogs->saveAnswer));
}

} // namespace
