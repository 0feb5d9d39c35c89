#pragma once

#include <cstdint>
#include <string>

namespace backend {

class Database;

// Spends every one-time token of the user not used yet (the links of sign-up, recovery, e-mail changes, account
// deletion) and drops the user's unfinished code flows but `keptFlowState`: after a new password, a recovery, a
// sign-out everywhere or a change of address, no link mailed before opens anything. Runs inside the caller's
// transaction.
void voidPendingTokens(Database &db, const std::string &userId, std::int64_t nowMicros,
                       const std::string &keptFlowState = {});

} // namespace backend
