/*
 * Gives the HTTP tests a running backend and ready-made accounts. One LocalBackend lives in a
 * static pointer from the start to the end of a test suite, and SetUp resets it before each test,
 * so tests share the process but not their data. The helpers build on each other: newOwner yields
 * the session that createRestaurant needs.
 */
#pragma once

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QUrl>

// Shared arrangement for the server's HTTP tests: one server per test suite, reset before each test.
namespace backend_tests {

using test_support::BackendResponse;
using test_support::BackendSession;
using test_support::Json;
using test_support::LocalBackend;

class BackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _server = new LocalBackend(); }
    static void TearDownTestSuite()
    {
        delete _server;
        _server = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test talks to a
        // server that did not start.
        ASSERT_TRUE(_server->isRunning()) << _server->errorText().toStdString();
        _server->reset();
    }

    LocalBackend &server() { return *_server; }

    // A confirmed user, signed in.
    BackendSession newOwner(const QString &email)
    {
        server().createUser(email, "secret-pass-1");
        BackendSession session = server().signIn(email, "secret-pass-1");
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_FALSE(session.accessToken.isEmpty()) << email.toStdString();
        return session;
    }

    QString createRestaurant(const BackendSession &owner, const QString &name)
    {
        // The two headers ask for the created row as a single object, not an array, which is why
        // the id can be read directly below.
        const BackendResponse reply = server().rest(
            "POST", "/rest/v1/restaurants?select=*",
            Json{{"owner_id", owner.userId.toStdString()}, {"name", name.toStdString()}}, owner.accessToken,
            {{"Prefer", "return=representation"}, {"Accept", "application/vnd.pgrst.object+json"}});
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return QString::fromStdString(reply.json().value("id", ""));
    }

    static QString enc(const QString &value) { return QString::fromUtf8(QUrl::toPercentEncoding(value)); }

private:
    static inline LocalBackend *_server = nullptr;
};

// Two signed-in owners, Alice and Bob, with a restaurant each.
class TwoOwnersTest : public BackendTest {
protected:
    void SetUp() override
    {
        // Must run first: it resets the server, which would otherwise wipe the owners arranged
        // next.
        BackendTest::SetUp();
        arrangeOwners();
    }
    void arrangeOwners()
    {
        alice = newOwner("alice@example.test");
        bob = newOwner("bob@example.test");
        aliceRestaurant = createRestaurant(alice, "Alice's");
        bobRestaurant = createRestaurant(bob, "Bob's");
    }

    BackendSession alice;
    BackendSession bob;
    QString aliceRestaurant;
    QString bobRestaurant;
};

} // namespace backend_tests
