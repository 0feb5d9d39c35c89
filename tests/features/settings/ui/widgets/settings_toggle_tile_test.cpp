#include "features/settings/ui/widgets/settings_toggle_tile.h"
#include "support/click.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include <memory>

namespace {

// What the running action sees once it has replaced itself. Kept outside the action: its own captures are exactly
// what must not die while it runs.
struct ReplacedActionProbe {
    SettingsToggleTile *tile = nullptr;
    std::weak_ptr<int> capture;
    bool captureAliveAfterReplacing = false;
    int calls = 0;
};
ReplacedActionProbe toggleTileProbe;

// A section's change action raises the pending flag, whose refresh gives the tile a new action (or none) while the
// first one still runs: the running one must stay whole until it returns.
TEST(SettingsToggleTile, AnActionThatReplacesItselfRunsToItsEnd)
{
    SettingsToggleTile tile(QStringLiteral("probeSwitch"));
    tile.setValue(false);
    toggleTileProbe = {};
    toggleTileProbe.tile = &tile;
    auto capture = std::make_shared<int>(7);
    toggleTileProbe.capture = capture;
    tile.setChange([capture = std::move(capture)](bool value) {
        ++toggleTileProbe.calls;
        EXPECT_TRUE(value);
        toggleTileProbe.tile->setChange({});
        toggleTileProbe.captureAliveAfterReplacing = !toggleTileProbe.capture.expired();
    });
    tile.show();
    QCheckBox *box = tile.toggle();
    ASSERT_TRUE(box->isEnabled());
    test_support::click(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(toggleTileProbe.calls, 1);
    EXPECT_TRUE(toggleTileProbe.captureAliveAfterReplacing);
    // Once it returned, the replaced action is gone, the switch disabled and still showing the stored value.
    EXPECT_TRUE(toggleTileProbe.capture.expired());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
}

} // namespace
