#pragma once

#include <string>
#include <vector>

namespace backend {

// Start-up settings from the command line, the environment and the settings file.
struct Settings {
    int port = 54321;
    std::string dataDir;
    std::string dbPath;
    std::string storageDir;
    std::string settingsPath;
    std::string siteUrl; // the web portal; mailed links and redirects default to it
    // Further addresses that mailed links may lead to ("scheme://host[:port]", or ":*" for any port); none given:
    // this machine on any port.
    std::vector<std::string> allowedRedirects;
    std::string jwtSecret;
    std::string anonKey;
    std::string serviceKey;
    std::string crashKey; // the one project key that crash reports must name
    std::string demoEmail = "owner@demo.quenlar.test";
    // Empty until resolveSettings: then from the environment, --demo-password, the settings file, or made at random
    // on the first start and kept in the settings file.
    std::string demoPassword;
    bool seedDemo = false;
    // --seed bench:N: the demo owner with one restaurant of N feedbacks, for the benchmarks (0: not asked for).
    int benchFeedbacks = 0;
    // --confirmations: a new account waits for the link of its confirmation e-mail; without it, it is confirmed at
    // once.
    bool confirmations = false;
    bool reset = false;
    bool testControls = false;
    int passwordIterations = 120000;
    // How long the headers and body of one request may take to arrive, and a connection may wait for its next one.
    int readTimeoutMs = 10000;
    // How many connections are held at once; past it, a new one takes the slot of the one that waited longest.
    int maxConnections = 1024;
};

// Parses the command line; prints usage and returns false on a bad argument.
bool parseArguments(const std::vector<std::string> &args, Settings &settings, std::string &error);
// Fills the folders' defaults and reads or creates the secrets (environment first, then the settings file;
// missing ones are generated and written to the file with mode 0600).
void resolveSettings(Settings &settings);

} // namespace backend
