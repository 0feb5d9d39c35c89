/*
 * Tests the updater's building blocks one by one: version comparison, feed reading, signature
 * checking, the address rule and the built-in key. They work on values in memory, so neither
 * network nor files are involved. The pieces build on each other: the reader keeps the feed items
 * that suit a machine, and the newest of them is chosen by numeric version order. Expected values
 * mostly come from small tables.
 */
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "platform/updater/appcast_reader.h"
#include "platform/updater/update_signature_verifier.h"
#include "platform/updater/update_url_policy.h"
#include "platform/updater/version_comparison.h"

#include "support/update_signing_key.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionComparison, comparesRunsOfDigits)
{
    struct Case {
        const char *a;
        const char *b;
        int expected;
    };
    // Only runs of digits count, and missing ones are zero: 1.2 equals 1.2.0, 1.10.3-beta2 reads
    // as 1, 10, 3, 2, and abc has no number at all, so it loses to 1.0.0. Runs compare as numbers,
    // so 10 beats 9 and 007 equals 7. The last row straddles 2 to the power of 64, so a run may
    // not be squeezed into a 64-bit integer.
    const Case cases[] = {
        {"1.2", "1.2.0", 0},
        {"1.10.0", "1.9.9", 1},
        {"1.2.0", "1.3.0", -1},
        {"1.10.3-beta2", "1.10.3.2", 0},
        {"v2", "1.99", 1},
        {"", "0.0", 0},
        {"abc", "1.0.0", -1},
        {"1.0.007", "1.0.7", 0},
        {"1.99999999999999999999999", "1.99999999999999999999998", 1},
        {"1.18446744073709551616", "1.18446744073709551615", 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZVersionComparison::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected)
            << c.a << " vs " << c.b;
        // Swapping the sides must flip the sign, which also covers the unequal cases from the
        // other direction.
        EXPECT_EQ(ZVersionComparison::compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.expected);
    }
    EXPECT_EQ(ZVersionComparison::extractParts(QStringLiteral("1.10.3-beta2")), (QStringList{"1", "10", "3", "2"}));
    EXPECT_TRUE(ZVersionComparison::extractParts(QStringLiteral("beta")).isEmpty());
}

// Each item tests one choice. The arm enclosure stands before the x64 one, so taking the first
// would be wrong on x64. The macOS item has the highest version, so letting it through would
// change the newest result on Windows. One item keeps its version on the enclosure, one has none
// and is dropped, and the last names no system and so suits every machine.
const QByteArray kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Quenlar</title>
    <item>
      <title>Version 1.3.0</title>
      <sparkle:version>1.3.0.7</sparkle:version>
      <sparkle:shortVersionString>1.3.0</sparkle:shortVersionString>
      <enclosure url="https://cdn.example/Quenlar-1.3.0-arm.exe" sparkle:os="windows-arm64" length="10" sparkle:edSignature="ARM"/>
      <enclosure url="https://cdn.example/Quenlar-1.3.0-x64.exe" sparkle:os="windows-x64" length="12" sparkle:edSignature="X64" sparkle:installerArguments="/SILENT"/>
    </item>
    <item>
      <title>Version 1.10.0 for macOS only</title>
      <sparkle:version>1.10.0.20</sparkle:version>
      <enclosure url="https://cdn.example/Quenlar-1.10.0.dmg" sparkle:os="macos" length="5"/>
    </item>
    <item>
      <title>Version 1.4.0, older style</title>
      <enclosure url="https://cdn.example/Quenlar-1.4.0.exe" sparkle:os="windows" sparkle:version="1.4.0.9"
                 sparkle:shortVersionString="1.4.0" length="7"/>
    </item>
    <item>
      <title>No version</title>
      <enclosure url="https://cdn.example/unknown.exe" sparkle:os="windows"/>
    </item>
    <item>
      <title>Any system</title>
      <sparkle:version>1.2.0.5</sparkle:version>
      <enclosure url="https://cdn.example/Quenlar-1.2.0.zip"/>
    </item>
  </channel>
</rss>)";

TEST(AppcastReader, readsItemsForThisMachineAcrossPlatformsAndVersions)
{
    const auto items = ZAppcastReader::read(kFeed, {QStringLiteral("windows-x64"), QStringLiteral("windows")});
    // Five items shrink to three: the macOS one does not match and the one without a version is
    // left out. The rest keep the order of the feed.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].version, QStringLiteral("1.3.0.7"));
    EXPECT_EQ(items[0].displayVersion(), QStringLiteral("1.3.0"));
    EXPECT_EQ(items[0].installerUrl, QUrl(QStringLiteral("https://cdn.example/Quenlar-1.3.0-x64.exe")));
    EXPECT_EQ(items[0].length, 12);
    EXPECT_EQ(items[0].edSignature, QByteArray("X64"));
    EXPECT_EQ(items[1].version, QStringLiteral("1.4.0.9"));
    EXPECT_EQ(items[1].shortVersion, QStringLiteral("1.4.0"));
    EXPECT_EQ(items[2].os, QString());

    const auto newest = ZAppcastReader::newest(items);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->version, QStringLiteral("1.4.0.9"));

    // On an arm machine the arm enclosure of the same item is chosen; the macOS build stays out everywhere.
    const auto arm = ZAppcastReader::read(kFeed, {QStringLiteral("windows-arm64"), QStringLiteral("windows")});
    ASSERT_EQ(arm.size(), 3u);
    EXPECT_EQ(arm[0].installerUrl, QUrl(QStringLiteral("https://cdn.example/Quenlar-1.3.0-arm.exe")));
    const auto mac = ZAppcastReader::read(kFeed, {QStringLiteral("macos")});
    // Its own item and the one for any system.
    ASSERT_EQ(mac.size(), 2u);
    EXPECT_EQ(ZAppcastReader::newest(mac)->version, QStringLiteral("1.10.0.20"));
    EXPECT_FALSE(ZAppcastReader::newest({}));
}

TEST(AppcastReader, refusesWhatIsNotAFeed)
{
    // Broken XML, JSON, well-formed XML with another root and an rss without a channel. All must
    // throw, because an empty list would look like a feed with nothing new.
    for (const QByteArray &feed : {QByteArray("<rss><channel><item>"), QByteArray("{\"json\":true}"),
                                   QByteArray("<html><body/></html>"), QByteArray("<rss version=\"2.0\"/>")})
        EXPECT_THROW(ZAppcastReader::read(feed, {QStringLiteral("windows")}), ZFormatException) << feed.constData();
}

TEST(UpdateSignatureVerifier, acceptsOnlyTheUntouchedFileSignedByTheKey)
{
    const UpdateSigningKey key;
    const UpdateSigningKey otherKey;
    const QByteArray installer("MZ installer bytes");
    const QByteArray signature = key.signBase64(installer);
    EXPECT_TRUE(ZUpdateSignatureVerifier::verify(installer, signature, key.publicKeyBase64()));

    QByteArray tampered = installer;
    // Changes one letter and keeps the length, so only the signature can tell the difference.
    tampered[3] = 'X';
    EXPECT_FALSE(ZUpdateSignatureVerifier::verify(tampered, signature, key.publicKeyBase64()));
    // The pair must match from both sides: a good signature fails under another key, and another
    // key's signature fails under this one.
    EXPECT_FALSE(ZUpdateSignatureVerifier::verify(installer, signature, otherKey.publicKeyBase64()));
    EXPECT_FALSE(ZUpdateSignatureVerifier::verify(installer, otherKey.signBase64(installer), key.publicKeyBase64()));
    // Missing or malformed input gives false, not an exception. The last key is valid base64 but
    // holds 31 bytes, one short of an Ed25519 public key.
    EXPECT_FALSE(ZUpdateSignatureVerifier::verify(installer, "", key.publicKeyBase64()));
    EXPECT_FALSE(ZUpdateSignatureVerifier::verify(installer, "not base64!", key.publicKeyBase64()));
    EXPECT_FALSE(ZUpdateSignatureVerifier::verify(installer, signature, ""));
    EXPECT_FALSE(ZUpdateSignatureVerifier::verify(installer, signature, QByteArray(31, 'k').toBase64()));
}

TEST(UpdateUrlPolicy, httpsOnlyExceptForLoopbackHosts)
{
    const std::pair<const char *, bool> cases[] = {
        {"https://backend.example/storage/v1/object/public/x.xml", true},
        {"http://127.0.0.1:54321/storage/x.xml", true},
        {"http://127.5.0.1/x", true},
        {"http://[::1]:8080/x", true},
        {"http://localhost/x", true},
        {"http://backend.example/x.xml", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///tmp/x.xml", false},
        {"", false},
    };
    for (const auto &[url, allowed] : cases)
        EXPECT_EQ(ZUpdateUrlPolicy::isAllowed(QUrl(QString::fromUtf8(url))), allowed) << url;
}

TEST(UpdateSigningKeySetting, theEnvironmentCannotReplaceTheBuiltInKey)
{
    // Read before the variable is set, to have something to compare with.
    const QString builtIn = ZBuildSettings::updatePublicKey();
    qputenv("QUENLAR_UPDATE_PUBLIC_KEY", UpdateSigningKey().publicKeyBase64());
    EXPECT_EQ(ZBuildSettings::updatePublicKey(), builtIn);
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    qunsetenv("QUENLAR_UPDATE_PUBLIC_KEY");
}

} // namespace
