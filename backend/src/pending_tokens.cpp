/*
 * Stamps the user's unused one-time tokens with the given time, leaving earlier stamps alone, then
 * deletes their other flow states.
 */
#include "pending_tokens.h"

#include "database.h"

namespace backend {

void voidPendingTokens(Database &db, const std::string &userId, std::int64_t nowMicros,
                       const std::string &keptFlowState)
{
    db.run("UPDATE one_time_tokens SET used_at = ? WHERE user_id = ? AND used_at IS NULL", {nowMicros, userId});
    db.run("DELETE FROM flow_states WHERE user_id = ? AND id <> ?", {userId, keptFlowState});
}

} // namespace backend
