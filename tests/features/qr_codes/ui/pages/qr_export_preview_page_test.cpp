/*
 * Opens the card designer through a router in a shown window, works its controls by object name,
 * and checks the preview, the rows stored in the test backend and the options handed back on
 * closing. A coroutine held by the fixture passes the built page out and fills an Outcome once the
 * page closes. Saved designs and their actions reach the page through its arguments, so a
 * subscription to the designs provider pushes fresh arguments into the open page. A restaurant has
 * to be signed in for and selected before those arguments can carry any actions.
 */
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"

#include "features/qr_codes/domain/qr_code_design_notifier.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/widgets/qr_design_name_dialog.h"
#include "features/qr_codes/ui/widgets/qr_designer_chip.h"
#include "features/qr_codes/ui/widgets/qr_designer_panel.h"
#include "features/qr_codes/ui/widgets/qr_designer_section.h"
#include "features/qr_codes/ui/widgets/qr_scan_warnings_panel.h"
#include "features/qr_codes/ui/widgets/qr_slider_with_label.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/router/router_view.h"
#include "platform/state/subscription.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include "support/app/owner_fixture.h"
#include "support/click.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using test_support::AppContainer;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// One path serves both to delay a save and to read the saves back from the request log.
const QString kUpsertDesign = QStringLiteral("/rest/v1/rpc/upsert_restaurant_qr_design");

// What the caller of the designer saw once it closed.
struct Outcome {
    // Tells a designer that is still open from one closed without a result, since options is empty
    // in both cases.
    bool done = false;
    std::optional<ZQrCodeExportOptions> options;
};

// The arguments, the outcome and the callback are taken by value because the coroutine outlives
// the call that starts it; the router is only referred to and must live until the page closes. The
// callback hands out the page while the coroutine is still waiting for its result.
QCoro::Task<void> openAndWait(ZRouterEngine &router, QRExportPreviewPage::Arguments arguments,
                              std::shared_ptr<Outcome> outcome, std::function<void(QRExportPreviewPage *)> shown)
{
    std::optional<ZQrCodeExportOptions> options =
        co_await QRExportPreviewPage::open(router, std::move(arguments), std::move(shown));
    outcome->options = options;
    // Set last, so whoever sees done finds the options already in place.
    outcome->done = true;
}

class QrExportPreviewPageTest : public test_support::OwnerFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the rows below go into its backend, and they are
        // inserted before the app starts and signs in.
        OwnerFixture::SetUp();
        const QString owner = createOwner(QStringLiteral("designer@example.test"));
        restaurantA = insertRestaurant(owner, QStringLiteral("Bistro A"));
        restaurantB = insertRestaurant(owner, QStringLiteral("Bistro B"));
        backend.insertRows(QStringLiteral("restaurant_tables"),
                           Json::array({Json{{"restaurant_id", restaurantA.toStdString()}, {"label", "Terrace 1"}},
                                        Json{{"restaurant_id", restaurantA.toStdString()}, {"label", "Terrace 2"}}}));
        app = &start();
        signIn(*app, QStringLiteral("designer@example.test"));
        select(restaurantA);
        // The tables are read back from the backend instead of being built by hand, so their ids
        // and tokens are those of the stored rows. There are two of them, which the bulk note and
        // the card counts in the tests rely on.
        for (const Json &row :
             rows(QStringLiteral("/rest/v1/restaurant_tables?order=created_at.asc&restaurant_id=eq.") + restaurantA))
            tables.append(TableModel::fromJson(row));
        ASSERT_EQ(tables.size(), 2);
        // A single home route lies beneath the designer, so a stack of size one later shows that
        // the designer has gone.
        ZRouterConfig config;
        config.routes.emplace_back(
            ZRoute{QStringLiteral("/"), [](const ZRouterState &) { return new QLabel("home"); }});
        router = new ZRouterEngine(std::move(config), &window);
        router->go(QStringLiteral("/"));
        view = new ZRouterView(router, &window);
        // The size is set before a designer is opened: at this width it takes the wide layout, and
        // the panel width expected in the first test follows from it.
        window.resize(1280, 860);
        view->resize(window.size());
        window.show();
    }

    void select(const QString &restaurantId)
    {
        runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(restaurantId));
        // Having data is not enough, because it may still belong to the restaurant selected
        // before; the id has to match too. A failed assertion here leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(waitUntil([&] {
            const auto designs = app->container().read(qrCodeDesignNotifierProvider);
            return designs.isData() && designs.valueOrNull()->restaurantId() == restaurantId;
        }));
    }

    // The table page's part: the designer bound to the restaurant active when it opened and to its saved designs,
    // with the actions only while that restaurant is active and its designs are loaded.
    QRExportPreviewPage::Arguments arguments(const QString &captured)
    {
        QRExportPreviewPage::Arguments a;
        a.tables = tables;
        a.restaurantName = QStringLiteral("Bistro A");
        a.title = [] { return QStringLiteral("Save all as PDF"); };
        a.actionLabel = [] { return QStringLiteral("Save"); };
        a.actionIcon = QStringLiteral("save");
        a.allowCopies = true;
        a.format = QRExportPreviewFormat::pdf;
        // Each designer starts from the same template, so what a test finds changed in the preview
        // comes from its own steps.
        a.initialOptions = ZQrCodeExportOptions().copyWith(ZQrCodeTemplate::classicSafe().toDesign());
        const auto designs = app->container().read(qrCodeDesignNotifierProvider);
        // When another restaurant is active or its designs are not loaded, the lists and both
        // callbacks stay unset. The page then offers no saved designs and disables its save
        // button.
        if (designs.isData() && designs.valueOrNull()->restaurantId() == captured) {
            a.savedDesigns = designs.valueOrNull()->records();
            a.skippedSavedDesigns = designs.valueOrNull()->skippedRecords();
            // The callbacks hold the container and not the fixture, so the container has to
            // outlive the page that keeps them.
            ZProviderContainer *container = &app->container();
            // The id is dropped before saving, so a design that began as a saved one becomes a new
            // row. Garden, saved while Terrace is selected, leaves the row of Terrace as it was.
            a.onSaveDesign = [container](ZQrCodeDesign design) {
                return container->readNotifier(qrCodeDesignNotifierProvider)
                    ->saveDesign(design.copyWith({.clearId = true}));
            };
            a.onDeleteDesign = [container](ZQrCodeDesignRecord record) {
                return container->readNotifier(qrCodeDesignNotifierProvider)->deleteDesign(record.id());
            };
        }
        return a;
    }

    QRExportPreviewPage *open(std::shared_ptr<Outcome> outcome)
    {
        // The coroutine runs at once up to its first suspension, which is why page can be checked
        // right after this statement.
        task =
            openAndWait(*router, arguments(restaurantA), outcome, [this](QRExportPreviewPage *built) { page = built; });
        EXPECT_TRUE(page);
        // The arguments stay bound to the first restaurant whichever one is active, so switching
        // away empties the open designer and switching back fills it again. The check on page
        // covers changes that arrive after the designer has closed.
        designsWatch = app->container().listen(qrCodeDesignNotifierProvider, [this](auto, auto) {
            if (page)
                page->setArguments(arguments(restaurantA));
        });
        return page;
    }

    // A missing widget is reported by its name without ending the test, and the null goes back to
    // the caller.
    template <typename W>
    W *find(const QString &name) const
    {
        W *widget = page ? page->findChild<W *>(name) : nullptr;
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // The chips of one group share an object name, so the text tells them apart. Null is an
    // ordinary answer here and reports no failure, because several tests wait for a chip to appear
    // or to vanish.
    ZQrDesignerChip *chip(const QString &name, const QString &text) const
    {
        for (ZQrDesignerChip *c : page->findChildren<ZQrDesignerChip *>(name)) {
            if (c->text() == text)
                return c;
        }
        return nullptr;
    }

    void expand(const QString &section)
    {
        auto *s = find<ZQrDesignerSection>(section);
        // A click on the header of an open section would close it again, so only a closed one is
        // clicked.
        if (!s->isExpanded())
            test_support::click(s->header(), Qt::LeftButton);
    }

    // Returns a copy, so a value read before a step does not change with the preview. The options
    // must hold a design.
    ZQrCodeDesign previewDesign() const { return *page->preview()->inputs().options.design(); }

    QString toastText() const
    {
        // With no toast showing, the text is empty, so this can be polled until the expected
        // message appears.
        QWidget *toast = ZMessageToast::current(page);
        auto *label = toast ? toast->findChild<QLabel *>(QStringLiteral("messageToastText")) : nullptr;
        return label ? label->text() : QString();
    }

    QString restaurantA, restaurantB;
    AppContainer *app = nullptr;
    QList<TableModel> tables;
    QWidget window;
    ZRouterEngine *router = nullptr;
    ZRouterView *view = nullptr;
    // Becomes null by itself when the page is deleted, which the listener and the lookups rely on.
    QPointer<QRExportPreviewPage> page;
    QCoro::Task<void> task;
    // Declared last and so destroyed first, while page and the window that its listener works with
    // still exist.
    ZSubscription designsWatch;
};

TEST_F(QrExportPreviewPageTest, ControlsChangeThePreviewAndTheOptionsTheDesignerClosesWith)
{
    auto outcome = std::make_shared<Outcome>();
    ASSERT_TRUE(open(outcome));
    EXPECT_EQ(view->currentPage(), page.data());
    EXPECT_TRUE(page->isWideLayout());
    // 0.36 x the 1232 pixels inside the content constraint's margins.
    EXPECT_EQ(find<QScrollArea>(QStringLiteral("qrDesignerPanelScroll"))->width(), 444);
    EXPECT_EQ(find<QLabel>(QStringLiteral("qrDesignerBulkNote"))->text(),
              QStringLiteral("These settings will be applied to all 2 QR codes."));

    expand(QStringLiteral("qrDesignerFrameSection"));
    find<QSlider>(QStringLiteral("qrDesignerFrameWidthSlider"))->setValue(100);
    EXPECT_DOUBLE_EQ(previewDesign().frameWidthMm(), 100);
    EXPECT_EQ(find<QLabel>(QStringLiteral("qrDesignerFrameWidthValue"))->text(), QStringLiteral("100 mm"));
    // A dark background brings the contrast warning and a white one takes it away. The panel is
    // hidden and not removed, so the same pointer serves for both checks.
    test_support::click(chip(QStringLiteral("qrDesignerBackgroundChip"), QStringLiteral("Ink")), Qt::LeftButton);
    auto *warnings = find<ZQrScanWarningsPanel>(QStringLiteral("qrDesignerScanWarnings"));
    EXPECT_TRUE(warnings->isVisible());
    EXPECT_EQ(warnings->lines(), QStringList{"QR contrast may be too low for reliable scanning."});
    test_support::click(chip(QStringLiteral("qrDesignerBackgroundChip"), QStringLiteral("White")), Qt::LeftButton);
    EXPECT_FALSE(warnings->isVisible());

    expand(QStringLiteral("qrDesignerQrCodeSection"));
    // The frame stood at 100 mm, yet a code of 96 mm needs at least 112, so enlarging the code
    // also widens the frame.
    find<QSlider>(QStringLiteral("qrDesignerQrSizeSlider"))->setValue(96);
    EXPECT_DOUBLE_EQ(previewDesign().qrSizeMm(), 96);
    EXPECT_GE(previewDesign().frameWidthMm(), 112);
    test_support::click(chip(QStringLiteral("qrDesignerShapeChip"), QStringLiteral("Dots")), Qt::LeftButton);
    EXPECT_EQ(previewDesign().qrStyle().shape(), ZQrShapeKind::dots);
    // Density applies to separate dots but not to the flowing shape, so the slider comes and goes
    // with the chosen shape.
    auto *density = find<ZQrSliderWithLabel>(QStringLiteral("qrDesignerModuleDensity"));
    EXPECT_TRUE(density->isVisible());
    test_support::click(chip(QStringLiteral("qrDesignerShapeChip"), QStringLiteral("Flowing")), Qt::LeftButton);
    EXPECT_FALSE(density->isVisible());

    expand(QStringLiteral("qrDesignerTextSection"));
    auto *headline = find<QPlainTextEdit>(QStringLiteral("qrDesignerHeadline"));
    headline->setFocus();
    // Typed keys take the same way through the editor as the owner's own typing; the seven letters
    // then show in both the preview and the counter.
    QTest::keyClicks(headline, QStringLiteral("Welcome"));
    EXPECT_EQ(page->preview()->inputs().options.text(), QStringLiteral("Welcome"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("qrDesignerHeadlineCounter"))->text(), QStringLiteral("7/120"));
    find<QSlider>(QStringLiteral("qrDesignerFontSizeSlider"))->setValue(20);
    // The design is kept in a variable because a loop over the blocks of a temporary could outlive
    // the design they belong to.
    const ZQrCodeDesign sized = previewDesign();
    for (const ZQrTextBlock &block : sized.textBlocks())
        EXPECT_EQ(block.fontSizePt(), 20);

    // Copies are counted per table: two tables with five copies each make ten cards. The page
    // count is taken from the state of the designer, so the label is checked against the layout
    // and not against a fixed number.
    find<QSlider>(QStringLiteral("qrDesignerCopiesSlider"))->setValue(5);
    EXPECT_EQ(page->preview()->inputs().cardCount, 10);
    const int pages = page->designerState().pageCount();
    EXPECT_EQ(find<QLabel>(QStringLiteral("qrDesignerPageCount"))->text(),
              QStringLiteral("%1 pages will be created.").arg(pages));

    // Copied before the click, because closing takes the preview away. The outcome must equal what
    // was last shown.
    const ZQrCodeExportOptions shown = page->preview()->inputs().options;
    test_support::click(find<QPushButton>(QStringLiteral("qrDesignerActionButton")), Qt::LeftButton);
    ASSERT_TRUE(outcome->done);
    ASSERT_TRUE(outcome->options);
    EXPECT_EQ(*outcome->options, shown);
    EXPECT_EQ(outcome->options->copyCount(), 5);
    EXPECT_DOUBLE_EQ(outcome->options->design()->frameWidthMm(), shown.design()->frameWidthMm());
    EXPECT_EQ(router->stack().size(), 1u);
}

// The copies slider's value and the page count are counts: each takes the plural form of its number, in every
// language (the label above the slider names the copies with a colon).
TEST_F(QrExportPreviewPageTest, TheCopiesAndPagesReadAsTheLanguageCountsThem)
{
    // The locale is shared by the whole process. Restoring it in a destructor also covers an
    // assertion that leaves the test early, so later tests still find English.
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    auto outcome = std::make_shared<Outcome>();
    ASSERT_TRUE(open(outcome));
    struct Case {
        const char *language;
        int copies;
        const char *value;
        const char *label;
    };
    // The numbers are picked for the plural rules: in Russian 21 takes the form of 1, while 2 and
    // 5 each have their own; in Polish 22 and 25 differ. The label with the colon keeps one form
    // per language, and the French one has a narrow no-break space before the colon.
    const Case cases[] = {
        {"ru", 1, "1 копия", "Копии: 1"},         {"ru", 2, "2 копии", "Копии: 2"},
        {"ru", 5, "5 копий", "Копии: 5"},         {"ru", 21, "21 копия", "Копии: 21"},
        {"cs", 1, "1 kopie", "Kopie: 1"},         {"cs", 5, "5 kopií", "Kopie: 5"},
        {"pl", 1, "1 kopia", "Kopie: 1"},         {"pl", 22, "22 kopie", "Kopie: 22"},
        {"pl", 25, "25 kopii", "Kopie: 25"},      {"de", 1, "1 Kopie", "Kopien: 1"},
        {"fr", 2, "2 copies", "Copies\u202f: 2"}, {"en", 1, "1 copies", "Copies: 1"},
    };
    // The widgets are looked up once and used across all the languages, so a switch has to change
    // their texts and not replace them.
    auto *slider = find<QSlider>(QStringLiteral("qrDesignerCopiesSlider"));
    auto *value = find<QLabel>(QStringLiteral("qrDesignerCopiesValue"));
    auto *copies = find<ZQrSliderWithLabel>(QStringLiteral("qrDesignerCopies"));
    for (const Case &c : cases) {
        ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QString::fromLatin1(c.language)));
        slider->setValue(c.copies);
        EXPECT_EQ(value->text(), QString::fromUtf8(c.value)) << c.language << " " << c.copies;
        // The caption is searched for among all labels inside the control, since it is known here
        // only by its text.
        QStringList texts;
        for (const QLabel *label : copies->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.label))) << c.language << " " << texts.join(u'/').toStdString();
    }
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("ru")));
    // The slider already stands at 1 from the last case, so setValue signals no change and the
    // Russian texts below come from the language switch alone.
    slider->setValue(1);
    const int pages = page->designerState().pageCount();
    // The sentence below is the singular one, so it holds only if both cards fit on one page.
    ASSERT_EQ(pages, 1);
    EXPECT_EQ(find<QLabel>(QStringLiteral("qrDesignerPageCount"))->text(), QStringLiteral("Будет создана 1 страница."));
    EXPECT_EQ(find<QLabel>(QStringLiteral("qrDesignerBulkNote"))->text(),
              QStringLiteral("Эти настройки будут применены ко всем 2 QR-кодам."));
}

TEST_F(QrExportPreviewPageTest, CancelAndTheBackKeyCloseWithoutAResultAndBackFirstLeavesFullScreen)
{
    auto outcome = std::make_shared<Outcome>();
    ASSERT_TRUE(open(outcome));
    // The signal is sent directly, standing in for the button that asks for full screen.
    Q_EMIT page->preview()->fullScreenToggleRequested();
    EXPECT_TRUE(page->isPreviewFullscreen());
    // The first Escape only leaves full screen and the second closes the page; the unfinished
    // outcome between them tells the two apart.
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(page->isPreviewFullscreen());
    EXPECT_FALSE(outcome->done);
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->options, std::nullopt);

    // A fresh outcome is needed, because the first one is already done and would hide a Cancel
    // that did nothing.
    auto second = std::make_shared<Outcome>();
    ASSERT_TRUE(open(second));
    test_support::click(find<QPushButton>(QStringLiteral("qrDesignerCancelButton")), Qt::LeftButton);
    ASSERT_TRUE(second->done);
    EXPECT_EQ(second->options, std::nullopt);
}

// A saved design whose row cannot be read is left out of the restaurant's designs; the others are offered and the
// designer says how many could not be shown.
TEST_F(QrExportPreviewPageTest, ASavedDesignThatCannotBeReadIsLeftOutAndCounted)
{
    // Builds rows that differ only in id, name and update time, so the date alone can decide
    // whether one is readable.
    const auto design = [&](const char *id, const char *name, const char *updatedAt) {
        return Json{{"id", id},
                    {"restaurant_id", restaurantB.toStdString()},
                    {"name", name},
                    {"design", Json::object()},
                    {"is_default", false},
                    {"created_at", "2026-03-01T10:00:00Z"},
                    {"updated_at", updatedAt}};
    };
    // Garden carries a date in the year 0000, and that is what makes its row unreadable.
    const Json rows =
        Json::array({design("d1", "Terrace", "2026-03-01T10:00:00Z"), design("d2", "Garden", "0000-06-15T00:00:00Z")});
    // The reply has to be in place before the restaurant is selected, since selecting it is what
    // loads the designs.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_qr_designs"),
                    .method = QStringLiteral("GET"),
                    .status = 200,
                    .body = QByteArray::fromStdString(rows.dump())});
    // A failed assertion inside select would not stop this test by itself, and the checks below
    // need the designs to be loaded.
    ASSERT_NO_FATAL_FAILURE(select(restaurantB));
    const auto designs = app->container().read(qrCodeDesignNotifierProvider);
    ASSERT_TRUE(designs.isData());
    ASSERT_EQ(designs.valueOrNull()->records().size(), 1);
    EXPECT_EQ(designs.valueOrNull()->skippedRecords(), 1);

    const std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    // Opened without the helper of the fixture, which binds the designer to the first restaurant
    // and would replace these arguments on the next change.
    task = openAndWait(*router, arguments(restaurantB), outcome, [this](QRExportPreviewPage *built) { page = built; });
    ASSERT_TRUE(page);
    EXPECT_NE(chip(QStringLiteral("qrDesignerSavedDesignChip"), QStringLiteral("Terrace")), nullptr);
    EXPECT_EQ(chip(QStringLiteral("qrDesignerSavedDesignChip"), QStringLiteral("Garden")), nullptr);
    // isVisible also requires every ancestor to be visible, so the section is opened before the
    // labels in it are judged.
    expand(QStringLiteral("qrDesignerTemplatesSection"));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("qrDesignerNoSavedDesigns"))->isVisible());
    auto *notice = find<QLabel>(QStringLiteral("qrDesignerSkippedSavedDesigns"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Entries that could not be shown: 1"));
}

TEST_F(QrExportPreviewPageTest, NamedDesignsAreSavedKeptPerRestaurantAndDeleted)
{
    auto outcome = std::make_shared<Outcome>();
    ASSERT_TRUE(open(outcome));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("qrDesignerNoSavedDesigns"))->isVisible());
    test_support::click(chip(QStringLiteral("qrDesignerTemplateChip"), QStringLiteral("Dots Bistro")), Qt::LeftButton);

    // A blank name keeps the dialog open; the entered name is saved without its blanks.
    test_support::click(find<QPushButton>(QStringLiteral("qrDesignerSaveDesignButton")), Qt::LeftButton);
    ZQrDesignNameDialog *dialog = nullptr;
    // The dialog is waited for and picked up in the same condition, so the pointer is set only
    // once there is a dialog to use.
    ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<ZQrDesignNameDialog *>()) && dialog->isVisible(); }));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Design 1"));
    dialog->nameField()->lineEdit()->setText(QStringLiteral("   "));
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("qrDesignNameSaveButton")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    dialog->nameField()->lineEdit()->setText(QStringLiteral("  Terrace  "));
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("qrDesignNameSaveButton")), Qt::LeftButton);
    // The chip does not come from the dialog: the save changes the designs provider, the
    // subscription passes new arguments to the page, and the panel adds the chip. That is why it
    // is waited for.
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace") != nullptr; }));
    EXPECT_TRUE(chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace")->isSelected());
    EXPECT_FALSE(chip(QStringLiteral("qrDesignerTemplateChip"), "Dots Bistro")->isSelected());
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Design saved."); }));
    // In the colour of every success notice, above the bar of the designer's actions (never over it).
    QWidget *notice = ZMessageToast::current(&window);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->property("toastKind").toString(), QStringLiteral("success"));
    const QWidget *bottomBar = find<QWidget>(QStringLiteral("qrDesignerBottomBar"));
    ASSERT_NE(bottomBar, nullptr);
    EXPECT_LT(notice->geometry().bottom(), bottomBar->mapTo(&window, QPoint(0, 0)).y());
    // Read from the backend directly, so the trimmed name and the chosen template are known to be
    // stored and not just shown.
    const Json stored =
        rows(QStringLiteral("/rest/v1/restaurant_qr_designs?select=name,design&restaurant_id=eq.") + restaurantA);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["name"], "Terrace");
    EXPECT_EQ(stored[0]["design"]["templateId"], "dots-bistro");
    // A guarded pointer, so that a chip that was rebuilt later can be told from one that was kept.
    const QPointer<ZQrDesignerChip> terraceChip = chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace");

    // A save from the designer and one made elsewhere right behind it end in the order they were made.
    backend.clearRequestLog();
    // Only the first save is held up, by 300 ms. If saves ran side by side, the later and faster
    // one could overtake it, which is what the order below would reveal.
    backend.inject({.path = kUpsertDesign, .method = QStringLiteral("POST"), .delayMs = 300, .times = 1});
    test_support::click(find<QPushButton>(QStringLiteral("qrDesignerSaveDesignButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<ZQrDesignNameDialog *>()) && dialog->isVisible(); }));
    // Terrace is not a numbered name, so the suggestion is still the first number.
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Design 1"));
    dialog->nameField()->lineEdit()->setText(QStringLiteral("Garden"));
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("qrDesignNameSaveButton")), Qt::LeftButton);
    // The designer's save is on its way (and its button disabled) when the other one is asked for.
    ASSERT_TRUE(
        waitUntil([&] { return !find<QPushButton>(QStringLiteral("qrDesignerSaveDesignButton"))->isEnabled(); }));
    // The first save must have reached the backend before the second starts, so that the delay
    // falls on Garden. This count works because the log was cleared after Terrace was saved.
    ASSERT_TRUE(waitUntil([&] { return backend.requestLog(kUpsertDesign).size() == 1; }));
    // Goes straight to the notifier, past the disabled button of the designer, as a save from
    // another part of the app would.
    auto exportSave =
        app->container()
            .readNotifier(qrCodeDesignNotifierProvider)
            ->saveDesign(ZQrCodeTemplate::minimalSticker().toDesign().copyWith({.name = QStringLiteral("Export")}));
    EXPECT_TRUE(runTask(std::move(exportSave)).has_value());
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("qrDesignerSavedDesignChip"), "Export") != nullptr; }));
    // The designs saved meanwhile join the chips there are.
    EXPECT_EQ(chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace"), terraceChip.data());
    ASSERT_TRUE(
        waitUntil([&] { return find<QPushButton>(QStringLiteral("qrDesignerSaveDesignButton"))->isEnabled(); }));
    QStringList order;
    // The request log shows the order in which the saves were sent, which the stored rows alone
    // would not.
    for (const Json &body : bodiesOf(kUpsertDesign, QStringLiteral("POST")))
        order << QString::fromStdString(body["p_name"].get<std::string>());
    EXPECT_EQ(order, (QStringList{"Garden", "Export"}));

    // Another restaurant: no saved designs and no actions; back at the first, its designs are there again.
    select(restaurantB);
    // The subscription asks for the arguments of the first restaurant while the second is active;
    // the ids differ, so the designs and the callbacks are left out together.
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace") == nullptr; }));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("qrDesignerSaveDesignButton"))->isEnabled());
    select(restaurantA);
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace") != nullptr; }));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("qrDesignerSaveDesignButton"))->isEnabled());

    // Deleting asks first; the selected design then gives way to the default one.
    ZQrDesignerChip *terrace = chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace");
    test_support::click(terrace, Qt::LeftButton);
    EXPECT_TRUE(terrace->isSelected());
    // The test selects the chip before using its delete button, and the confirmation that follows
    // names the design.
    ASSERT_TRUE(terrace->deleteButton()->isVisible());
    EXPECT_EQ(terrace->deleteButton()->toolTip(), QStringLiteral("Delete design"));
    test_support::click(terrace->deleteButton(), Qt::LeftButton);
    ZConfirmDialog *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = window.findChild<ZConfirmDialog *>()) && confirm->isVisible(); }));
    EXPECT_EQ(confirm->findChild<QLabel *>(QStringLiteral("confirmDialogMessage"))->text(),
              QStringLiteral("Delete \"Terrace\"? This cannot be undone."));
    test_support::click(confirm->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("qrDesignerSavedDesignChip"), "Terrace") == nullptr; }));
    // Garden and Export remain, so exactly the confirmed design was deleted.
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurant_qr_designs?select=name&restaurant_id=eq.") + restaurantA).size(),
              2u);
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("qrDesignerSavedDesignChip"), "Export")->isSelected(); }));
    // Export was made from the minimal sticker, so its template id shows that the state of the
    // designer followed the chip and not just its highlight.
    EXPECT_EQ(page->designerState().selectedDesign().templateId(), QStringLiteral("minimal-sticker"));
}

// The designer is open, with a saved design and a typed headline, when the language changes: its title, its
// buttons and its panel read in the new language, and nothing the owner works with is built anew.
TEST_F(QrExportPreviewPageTest, ALanguageSwitchRetextsTheOpenDesignerAndKeepsItsState)
{
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    // Saved before the designer opens, so its chip is there from the start and needs no waiting.
    auto saving =
        app->container()
            .readNotifier(qrCodeDesignNotifierProvider)
            ->saveDesign(ZQrCodeTemplate::minimalSticker().toDesign().copyWith({.name = QStringLiteral("Terrace")}));
    ASSERT_TRUE(runTask(std::move(saving)).has_value());
    auto outcome = std::make_shared<Outcome>();
    // The title and the action label are functions that look their text up on each call, so the
    // page can ask again after a switch. The fixed English strings of the fixture would stay as
    // they are. The page is opened without the subscription, which would bring those strings back.
    QRExportPreviewPage::Arguments withCatalogueTexts = arguments(restaurantA);
    withCatalogueTexts.title = [] { return tr(ZQrCodesStrings::exportPreviewSaveAllPdfTitle); };
    withCatalogueTexts.actionLabel = [] { return tr(ZGeneralStrings::save); };
    task = openAndWait(*router, std::move(withCatalogueTexts), outcome,
                       [this](QRExportPreviewPage *built) { page = built; });
    ASSERT_TRUE(page);
    QPointer<ZQrDesignerChip> saved = chip(QStringLiteral("qrDesignerSavedDesignChip"), QStringLiteral("Terrace"));
    ASSERT_TRUE(saved);
    // Looked up by its English text while English is active; the pointer then follows the same
    // chip into German.
    QPointer<ZQrDesignerChip> sticker =
        chip(QStringLiteral("qrDesignerTemplateChip"), tr(ZQrCodesStrings::qrDesignerTemplateMinimalSticker));
    ASSERT_TRUE(sticker);
    expand(QStringLiteral("qrDesignerTextSection"));
    QPointer<QPlainTextEdit> headline = find<QPlainTextEdit>(QStringLiteral("qrDesignerHeadline"));
    headline->setFocus();
    QTest::keyClicks(headline, QStringLiteral("Welcome"));
    auto *title = find<QLabel>(QStringLiteral("qrDesignerTitle"));
    auto *action = find<QPushButton>(QStringLiteral("qrDesignerActionButton"));
    EXPECT_EQ(title->text(), QStringLiteral("Save all as PDF"));
    EXPECT_EQ(action->text(), QStringLiteral("Save"));

    // The checks follow with no waiting, so the new texts must be in place when setLocale returns.
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    EXPECT_EQ(title->text(), QStringLiteral("Alle als PDF speichern"));
    EXPECT_EQ(action->text(), QStringLiteral("Speichern"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("qrDesignerCancelButton"))->text(), QStringLiteral("Abbrechen"));
    // A null pointer here would mean that the chip was rebuilt instead of given a new text. The
    // same holds for the saved chip and the headline below.
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->text(), QStringLiteral("Minimal-Sticker"));
    ASSERT_TRUE(saved);
    // The owner's own name for a design is not translated, while the tooltip of its delete button
    // is.
    EXPECT_EQ(saved->text(), QStringLiteral("Terrace"));
    EXPECT_EQ(saved->deleteButton()->toolTip(), QStringLiteral("Design löschen"));
    ASSERT_TRUE(headline);
    EXPECT_EQ(headline->toPlainText(), QStringLiteral("Welcome"));
    // Keeping the focus matters as much as keeping the text, since the owner may be in the middle
    // of typing.
    EXPECT_TRUE(headline->hasFocus());
}

TEST(QrExportPreviewPageLayoutTest, PanelWidthAndNarrowPreviewHeightFollowTheContentWidth)
{
    // At 900 the share of 0.36 would be only 324, so the panel is held at 360. At 1100 it is
    // exactly 396, and 1240 gives 446.4, which is rounded to 446.
    EXPECT_EQ(QRExportPreviewPage::panelWidthFor(900), 360);
    EXPECT_EQ(QRExportPreviewPage::panelWidthFor(1100), 396);
    EXPECT_EQ(QRExportPreviewPage::panelWidthFor(1240), 446);
    EXPECT_EQ(QRExportPreviewPage::narrowPreviewHeightFor(899), 560);
    EXPECT_EQ(QRExportPreviewPage::narrowPreviewHeightFor(300), 338);
}

} // namespace
